#include "maproom3/MapRoom3AttackFinishedPopup.hpp"

#include "maproom/PopupAttackEnd.hpp"
#include "shell/GLOBAL.hpp"
#include "ui/POPUPS.hpp"

namespace qf {

void MapRoom3AttackFinishedPopup::Show(bool victory) {
  POPUPS::Push(PopupAttackEnd::Build("popup_attackfinished_mr3", victory, [] { GLOBAL::ShowMap(); }));
}

}  // namespace qf
