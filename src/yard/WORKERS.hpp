#pragma once
// The workers, as far as the clocks need them so far: their per-frame step.
#include "shell/debug/CallTrace.hpp"

namespace qf {

class WORKERS {
 public:
  WORKERS() = delete;
  static void Tick() { CallTrace::note("WORKERS.Tick"); }
};

}  // namespace qf
