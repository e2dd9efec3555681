#pragma once
// The wild-monster raid scheduler, as far as the clocks need it so far: its per-frame step.
#include "shell/debug/CallTrace.hpp"

namespace qf {

class WMATTACK {
 public:
  WMATTACK() = delete;
  static void Tick() { CallTrace::note("WMATTACK.Tick"); }
};

}  // namespace qf
