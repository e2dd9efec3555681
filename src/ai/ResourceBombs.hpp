#pragma once
// The catapult bombs, as far as the yard save needs them so far.
#include "shell/GameContext.hpp"

namespace qf {

class ResourceBombs {
 public:
  ResourceBombs() = delete;
  struct State {
    bool launched = false;
  };
  // A bomb was launched in this attack.
  static bool& launchedBomb() { return GameContext::current().service<State>().launched; }
  // The chosen bomb is disarmed; a bomb drops where the mouse is (the bombs come with the
  // catapult; until then none is chosen).
  static void BombRemove() {}
  static void BombDrop() {}
};

}  // namespace qf
