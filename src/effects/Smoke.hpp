#pragma once
// Smoke over damaged buildings, as far as the clocks need it so far: its per-frame step.
#include "shell/debug/CallTrace.hpp"

namespace qf {

class Smoke {
 public:
  Smoke() = delete;
  static void Tick() { CallTrace::note("Smoke.Tick"); }
};

}  // namespace qf
