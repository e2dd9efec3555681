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
};

}  // namespace qf
