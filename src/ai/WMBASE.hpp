#pragma once
// The wild-monster yard, as far as the clocks need it so far: its per-second step.
#include "shell/debug/CallTrace.hpp"

namespace qf {

class WMBASE {
 public:
  WMBASE() = delete;
  static void Tick() { CallTrace::note("WMBASE.Tick"); }
};

}  // namespace qf
