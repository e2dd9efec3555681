#pragma once
// The player record, as far as the hub, the clocks and the stat lookup need it so far.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/core/value.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

// One monster type's academy state.
struct AcademyRecord {
  int level = 1;
  std::optional<std::int64_t> time;  // game-clock second the running training ends
  std::optional<int> duration;     // that training's length in seconds
  std::optional<int> powerup;      // the monster lab's power-up level
};

class Player {
 public:
  // True for the record of the player who attacks the loaded yard.
  bool isAttacking = false;
  // Ticks the record's tickable handlers.
  void tick() { CallTrace::note("Player.tick"); }
  // Drops the yard-level parts of the record (the yard teardown).
  void clear() { ++clears; }
  int clears = 0;

  // The academy records by monster id.
  std::map<std::string, AcademyRecord, std::less<>> m_upgrades;
  // Rebuilds the records from the yard save's "academy" object.
  void importAcademyData(const value::Json& academy);
  value::Json exportAcademyData() const;

  // The yard save's monster records (kept as data until the roster exists).
  value::Json monsterData = value::Json::object();
  value::Json exportMonsters() const { return monsterData; }
  // The town hall level the third-generation map reads for attack costs.
  int townHallLevel = 0;
};

}  // namespace qf
