#pragma once
// The player record, as far as the hub and the clocks need it so far.
#include "shell/debug/CallTrace.hpp"

namespace qf {

class Player {
 public:
  // True for the record of the player who attacks the loaded yard.
  bool isAttacking = false;
  // Ticks the record's tickable handlers.
  void tick() { CallTrace::note("Player.tick"); }
  // Drops the yard-level parts of the record (the yard teardown).
  void clear() { ++clears; }
  int clears = 0;
};

}  // namespace qf
