#pragma once
// The invasion's 32 waves, each an ordered list of monster groups and waits in game seconds,
// and the hover text of each wave. The table is written in a short notation (one line per
// wave) and read once.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ai/WMATTACK.hpp"

namespace qf::invasion {

// A group of ordinary monsters (type CREEP, 0): one spawn row and what its kind gets.
struct WaveGroup {
  static constexpr int CREEP = 0;
  int type = CREEP;
  RaidSpawnRow wave;
  int powerup = 0;          // the wild-monster power-up level of the row's kind (0 or 3)
  int level = 1;            // the wild-monster level of the row's kind (1 to 6)
  std::optional<int> rage;  // seconds each monster of the group is enraged
  friend bool operator==(const WaveGroup&, const WaveGroup&) = default;
};

// A group, or a wait in whole game seconds before the next group.
using WaveEntry = std::variant<WaveGroup, int>;
using Wave = std::vector<WaveEntry>;

inline constexpr int kWaveCount = 32;

// Wave n is entry n - 1.
const std::vector<Wave>& waves();
// Wave n's hover text is entry n - 1.
const std::vector<std::string>& waveDescriptions();

// One wave line of the notation: entries split by "|", a group as
// "IC1x10 N L1 P3 R30 F" (id and count, direction letter, level, power-up 3, enrage seconds,
// camera focus), a wait as "+15". Throws std::invalid_argument on a malformed line.
Wave parseWave(const std::string& line);

}  // namespace qf::invasion
