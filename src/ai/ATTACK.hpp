#pragma once
// The attack, as far as the hub needs it so far.
#include <cstdint>

#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class ATTACK {
 public:
  ATTACK() = delete;
  struct State {
    std::int64_t countdown = 0;
  };
  // The attack's remaining seconds.
  static std::int64_t& _countdown() { return GameContext::current().service<State>().countdown; }
  // One second of the attack.
  static void Tick() { CallTrace::note("ATTACK.Tick"); }
};

}  // namespace qf
