#pragma once
// The worker queue, as far as the clocks need it so far: its per-second step.
#include "shell/debug/CallTrace.hpp"

namespace qf {

class QUEUE {
 public:
  QUEUE() = delete;
  static void Tick() { CallTrace::note("QUEUE.Tick"); }
};

}  // namespace qf
