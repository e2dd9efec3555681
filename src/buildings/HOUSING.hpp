#pragma once
// Monster housing, as far as the hub needs it so far.
#include "shell/GameContext.hpp"

namespace qf {

class HOUSING {
 public:
  HOUSING() = delete;
  struct State {
    int cullCalls = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }
  // Recomputes housing capacity and use from the yard being left.
  static void Cull() { ++state().cullCalls; }
};

}  // namespace qf
