#pragma once
// The Ashdeep descent, as far as the hub needs it so far.
#include "shell/GameContext.hpp"

namespace qf {

class MAPROOM_DESCENT {
 public:
  MAPROOM_DESCENT() = delete;
  static constexpr int _descentLvlMax = 14;  // the deepest descent level
  struct State {
    bool passed = false;
    bool inDescent = false;
  };
  static State& state() { return GameContext::current().service<State>(); }
  // True once the player has reached the last descent level.
  static bool DescentPassed() { return state().passed; }
  // True while the user's descent into the realm is not finished (the descent map sets it).
  static bool& _inDescent() { return state().inDescent; }
};

}  // namespace qf
