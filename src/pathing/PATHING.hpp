#pragma once
// Path finding, as far as the clocks need it so far: its per-frame step.
#include "shell/debug/CallTrace.hpp"

namespace qf {

class PATHING {
 public:
  PATHING() = delete;
  static void Tick() { CallTrace::note("PATHING.Tick"); }
  // Drops the pending path requests (the yard teardown).
  static void Cleanup() { CallTrace::note("PATHING.Cleanup"); }
};

}  // namespace qf
