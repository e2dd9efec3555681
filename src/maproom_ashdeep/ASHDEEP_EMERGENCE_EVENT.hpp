#pragma once
// The portal's emergence in the main yard, as far as the buildings need it so far: whether
// its attack is running. Stand-in until the realm's event is built.
#include "shell/GameContext.hpp"

namespace qf {

class ASHDEEP_EMERGENCE_EVENT {
 public:
  ASHDEEP_EMERGENCE_EVENT() = delete;
  struct State {
    bool attackActive = false;
  };
  static State& state() { return GameContext::current().service<State>(); }
  // True while the emergence attack runs.
  static bool& isAttackActive() { return state().attackActive; }
  // Whether the portal emergence should run in the main yard (scheduled raids wait then).
  // Stand-in until the realm's event is built: never.
  static bool ShouldRunEvent() { return false; }
};

}  // namespace qf
