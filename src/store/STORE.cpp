#include "store/STORE.hpp"

#include "shell/KEYS.hpp"
#include "shell/MESSAGE.hpp"
#include "store/STOREPOPUP.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"

namespace qf {

void STORE::Hide() {
  State& s = state();
  s.open = false;
  if (const auto window = s.mc) {
    s.mc.reset();
    window->removeFromParent();
  }
}

void STORE::SpeedUp(const std::string& item) {
  State& s = state();
  s.speedUps.push_back(item);
  if (GLOBAL::mode() != GLOBAL::e_BASE_MODE().BUILD || s.mc) return;
  s.mc = STOREPOPUP::create(STOREPOPUP::kSpeedUpTab);
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(s.mc);
  s.mc->Resize();
  s.open = true;
}

// The store window comes with the store's steps; until then an opening is recorded once the
// store's own refusals have been made.
void STORE::open(int tab, double page, const std::vector<std::string>& codes) {
  if (GLOBAL::mode() != "build") return;
  if (BASE::isMainYard() && !GLOBAL::_bStore()) {
    GLOBAL::Message(KEYS::Get("str_notbuilt"));
    return;
  }
  state().opened.push_back({tab, page, codes});
}

}  // namespace qf
