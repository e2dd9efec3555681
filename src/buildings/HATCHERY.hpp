#pragma once
// The hatchery and its control centre, as far as the clocks and the creature lists need
// them so far: the refresh of their windows each second, the realm-kinds switch.
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class HATCHERY {
 public:
  HATCHERY() = delete;
  static void Tick() { CallTrace::note("HATCHERY.Tick"); }
};

class HATCHERYCC {
 public:
  HATCHERYCC() = delete;
  static void Tick() { CallTrace::note("HATCHERYCC.Tick"); }
  struct State {
    bool showAshdeepCreeps = false;
  };
  // The control centre also offers the Ashdeep kinds on a main yard (a reward sets it; it
  // outlasts yard loads).
  static bool& doesShowAshdeepCreeps() { return GameContext::current().service<State>().showAshdeepCreeps; }
};

}  // namespace qf
