#pragma once
// The wild-monster yard, as far as the clocks need it so far: its per-second step.
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class WMBASE {
 public:
  WMBASE() = delete;
  static void Tick() { CallTrace::note("WMBASE.Tick"); }
  // Set once the wild-monster yard's core falls in an attack.
  struct State {
    bool destroyed = false;
  };
  static bool& _destroyed() { return GameContext::current().service<State>().destroyed; }
};

}  // namespace qf
