#include "maproom_ashdeep/ASHDEEP_EMERGENCE_POPUPS.hpp"

#include "ai/ASHDEEP_EMERGENCE_ATTACKPOPUP.hpp"
#include "ai/ASHDEEP_PORTAL_ATTACK.hpp"
#include "shell/GLOBAL.hpp"
#include "yard/BASE.hpp"

namespace qf {

void ASHDEEP_EMERGENCE_POPUPS::ShowWarning(int /*level*/) {
  State& s = state();
  if (s.warning) return;
  s.warning = ASHDEEP_EMERGENCE_ATTACKPOPUP::create(ASHDEEP_PORTAL_ATTACK::GetVariableCreeps());
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(s.warning);
  BASE::Save();
}

void ASHDEEP_EMERGENCE_POPUPS::HideWarning() {
  State& s = state();
  if (!s.warning) return;
  if (auto* parent = s.warning->parent()) parent->removeChild(s.warning);
  s.warning = nullptr;
}

}  // namespace qf
