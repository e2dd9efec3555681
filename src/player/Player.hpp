#pragma once
// The player record, as far as the hub and the clocks need it so far.
#include "platform/core/value.hpp"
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
  // The yard save's academy and monster records (kept as data until the roster exists).
  value::Json academyData = value::Json::object();
  value::Json monsterData = value::Json::object();
  value::Json exportAcademyData() const { return academyData; }
  value::Json exportMonsters() const { return monsterData; }
  // The town hall level the third-generation map reads for attack costs.
  int townHallLevel = 0;
};

}  // namespace qf
