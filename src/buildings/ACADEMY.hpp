#pragma once
// The academy, as far as the clocks need it so far: finishing due trainings.
#include "shell/debug/CallTrace.hpp"

namespace qf {

class ACADEMY {
 public:
  ACADEMY() = delete;
  static void Tick() { CallTrace::note("ACADEMY.Tick"); }
};

}  // namespace qf
