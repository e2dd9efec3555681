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
  };
  static State& state() { return GameContext::current().service<State>(); }
  // True once the player has reached the last descent level.
  static bool DescentPassed() { return state().passed; }
  // True while the player has not yet reached the last descent level.
  static bool InDescent() { return !DescentPassed(); }
};

}  // namespace qf
