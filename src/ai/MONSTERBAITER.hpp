#pragma once
// The monster baiter, as far as the clocks need it so far: its per-second step.
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class MONSTERBAITER {
 public:
  MONSTERBAITER() = delete;
  static void Tick() { CallTrace::note("MONSTERBAITER.Tick"); }
  struct State {
    bool scaredAway = false;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static bool& _scaredAway() { return state().scaredAway; }
};

}  // namespace qf
