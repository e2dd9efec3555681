#pragma once
// Flames of burning buildings, as far as the clocks need them so far: their per-frame step.
#include "shell/debug/CallTrace.hpp"

namespace qf {

class Fire {
 public:
  Fire() = delete;
  static void Tick() { CallTrace::note("Fire.Tick"); }
};

}  // namespace qf
