/*
 * Aims at unlooted stores, notes what each target would yield for the tie-break, and builds a raid
 * round a few kamikazes, the rest of their share becoming looters.
 */
#include "ai/PROCESS5.hpp"

#include <algorithm>
#include <cmath>

#include "buildings/BRESOURCE.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {
constexpr int kMostKamikazes = 5;
constexpr double kMostLootNoted = 10000;
}  // namespace

bool PROCESS5::isTarget(const BFOUNDATION& building) const { return isUnlootedStore(building); }

// The loot only decides between directions equal in fire and path points; the richer sorts later,
// where a higher intelligence picks. The cap makes large stores equal: 4% of 300000 is 12000,
// noted as 10000.
void PROCESS5::noteTarget(Solution& solution, const BFOUNDATION& target) const {
  const double loot = (target._type == 6 || target._type == 14) ? 0.04 * double(BASE::_resources().get(1))
                      : dynamic_cast<const BRESOURCE*>(&target) ? 0.1 * double(target._stored.Get())
                                                                  : 0;
  solution.resourcesGained = std::min(loot, kMostLootNoted);
}

double PROCESS5::weight(const BFOUNDATION& building) const {
  if (!isSpecialOrDefenceOrHarvester(building)) return 0;
  return isTrapOrWall(building) ? 0.01 : 0.3;
}

void PROCESS5::composeRoles(Solution& solution, const Frame& frame) const {
  const double volume = frame.volume;
  double looters = 0, tanks = 0, kamikazes = volume;
  if (frame.withFire) {
    looters = 0.2 * volume;
    tanks = (volume - looters) / 1.3;
    kamikazes = tanks / 0.3;
  } else if (volume == 0) {
    kamikazes = 1;
  }
  // Rounded up before the cap, so whole monsters move over: with no fire, volume 12 becomes 5
  // kamikazes and 7 looters.
  looters = std::ceil(looters), tanks = std::ceil(tanks), kamikazes = std::ceil(kamikazes);
  if (kamikazes > kMostKamikazes) {
    looters += kamikazes - kMostKamikazes;
    kamikazes = kMostKamikazes;
  }
  // The level factor itself is the index, giving C3 below level 40 and C9 from there on.
  const std::string& looter = pick(RaidRoleLists::_looters, frame.levelFactor);
  const std::string& tank = byLevel(RaidRoleLists::_tanks, frame.levelFactor);
  const std::string& kamikaze = RaidRoleLists::_kamikaze[0];
  std::vector<Role> roles = {{tank, tanks, 0}, {kamikaze, kamikazes, 40}, {looter, looters, 80}};
  const auto travel = setDistances(solution, roles, frame.distance);
  // The role's count is updated along with tanks, as fillMissingDistances reads it from the role.
  if (tank == "C12") roles[0].count = tanks = halvedUp(tanks, 2);
  fillMissingDistances(solution, roles, frame.distance, travel);
  setCount(solution, looter, looters);
  setCount(solution, tank, tanks);
  setCount(solution, kamikaze, kamikazes);
}

}  // namespace qf
