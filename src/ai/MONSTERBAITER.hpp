#pragma once
// The monster baiter, as far as the clocks need it so far: its per-second step.
#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class MONSTERBAITER {
 public:
  MONSTERBAITER() = delete;
  static void Tick() { CallTrace::note("MONSTERBAITER.Tick"); }
  struct State {
    bool scaredAway = false;
    value::Json data = value::Json::object();  // {queue, attackDir, musk}
  };
  static State& state() { return GameContext::current().service<State>(); }
  static bool& _scaredAway() { return state().scaredAway; }
  static value::Json Export() { return state().data; }
};

}  // namespace qf
