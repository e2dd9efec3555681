#pragma once
// The hatchery and its control centre, as far as the clocks need them so far: the refresh
// of their windows each second.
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
};

}  // namespace qf
