#pragma once
// The creature locker, as far as the clocks need it so far: its per-second step.
#include "shell/debug/CallTrace.hpp"

namespace qf {

class CREATURELOCKER {
 public:
  CREATURELOCKER() = delete;
  static void Tick() { CallTrace::note("CREATURELOCKER.Tick"); }
};

}  // namespace qf
