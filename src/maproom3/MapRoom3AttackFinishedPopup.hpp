#pragma once
// The third-generation map's attack-end window: once the save is done, its button opens the map.
#include "shell/GameContext.hpp"

namespace qf {

class MapRoom3AttackFinishedPopup {
 public:
  static MapRoom3AttackFinishedPopup& instance() { return GameContext::current().service<MapRoom3AttackFinishedPopup>(); }
  void Show(bool victory);
};

}  // namespace qf
