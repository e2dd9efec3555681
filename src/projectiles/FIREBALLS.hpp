#pragma once
// Homing fireballs and missiles, as far as the clocks need them so far: one simulation step.
#include "shell/debug/CallTrace.hpp"

namespace qf {

class FIREBALLS {
 public:
  FIREBALLS() = delete;
  static void Tick() { CallTrace::note("FIREBALLS.Tick"); }
};

}  // namespace qf
