#pragma once
// The wild-monster yard, as far as the clocks need it so far: its per-second step.
#include <vector>

#include "ai/TRIBES.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class WMBASE {
 public:
  WMBASE() = delete;
  static void Tick() { CallTrace::note("WMBASE.Tick"); }
  // One wild-monster base of the player's list. The tribe points into the tribes' tables.
  struct WildBaseRecord {
    int baseid = 0;
    const TRIBES::Tribe* tribe = nullptr;
    int level = 0;
    int destroyed = 0;
  };
  using Bases = std::vector<WildBaseRecord>;
  // Set once the wild-monster yard's core falls in an attack.
  struct State {
    bool destroyed = false;
    Bases bases;  // sorted by level, rising; empty until the server's list is read
  };
  static bool& _destroyed() { return GameContext::current().service<State>().destroyed; }
  static Bases& _bases() { return GameContext::current().service<State>().bases; }
};

}  // namespace qf
