#pragma once
// The monster bunker's per-second step, which does nothing.
#include "shell/debug/CallTrace.hpp"

namespace qf {

class MONSTERBUNKER {
 public:
  MONSTERBUNKER() = delete;
  static void Tick() { CallTrace::note("MONSTERBUNKER.Tick"); }
};

}  // namespace qf
