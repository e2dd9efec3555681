#pragma once
// The mailbox, as far as the clocks need it so far: its per-second refresh.
#include "shell/debug/CallTrace.hpp"

namespace qf {

class MAILBOX {
 public:
  MAILBOX() = delete;
  static void Tick() { CallTrace::note("MAILBOX.Tick"); }
};

}  // namespace qf
