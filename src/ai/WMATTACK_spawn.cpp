#include "ai/WMATTACK.hpp"

namespace qf {

// Stand-ins until the raid spawning lands: nothing is spawned.
std::vector<SpawnGroup> WMATTACK::SpawnA(const std::vector<RaidSpawnRow>&) { return {}; }

SpawnGroup WMATTACK::SpawnB(const Point&, double, const std::string&, int, const std::string&) { return {}; }

SpawnGroup WMATTACK::SpawnCreep(const Point&, double, const std::string&, int, const std::string&, int) {
  return {};
}

std::vector<SpawnGroup> WMATTACK::SpawnWave(const WaveObj&, int) { return {}; }

}  // namespace qf
