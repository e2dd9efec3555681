#pragma once
// The monster baiter, as far as the clocks need it so far: its per-second step.
#include "shell/debug/CallTrace.hpp"

namespace qf {

class MONSTERBAITER {
 public:
  MONSTERBAITER() = delete;
  static void Tick() { CallTrace::note("MONSTERBAITER.Tick"); }
};

}  // namespace qf
