#pragma once
// Transient yard effects, as far as the clocks need them so far: their per-frame step.
#include "shell/debug/CallTrace.hpp"

namespace qf {

class EFFECTS {
 public:
  EFFECTS() = delete;
  static void Tick() { CallTrace::note("EFFECTS.Tick"); }
};

}  // namespace qf
