#pragma once
// Tower shells, as far as the clocks need them so far: one simulation step.
#include "shell/debug/CallTrace.hpp"

namespace qf {

class PROJECTILES {
 public:
  PROJECTILES() = delete;
  static void Tick() { CallTrace::note("PROJECTILES.Tick"); }
};

}  // namespace qf
