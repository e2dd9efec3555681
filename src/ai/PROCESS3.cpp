/*
 * Aims at living towers and gives a third of the volume to tanks and half as much to damage
 * dealers, who spawn 25 further out.
 */
#include "ai/PROCESS3.hpp"

#include "buildings/BTOWER.hpp"

namespace qf {

bool PROCESS3::isTarget(const BFOUNDATION& building) const {
  return building.health() > 0 && dynamic_cast<const BTOWER*>(&building);
}

double PROCESS3::weight(const BFOUNDATION& building) const {
  if (!isSpecialOrDefenceOrHarvester(building)) return 0;
  return isTrapOrWall(building) ? 0.13 : 1;
}

void PROCESS3::composeRoles(Solution& solution, const Frame& frame) const {
  double tanks = frame.volume / 3;
  const double dealers = tanks / 2;
  const std::vector<Role> roles = {{byLevel(RaidRoleLists::_tanks, frame.levelFactor), tanks, 0},
                                   {byLevel(RaidRoleLists::_dps, frame.levelFactor), dealers, 25}};
  const auto travel = setDistances(solution, roles, frame.distance);
  // C12 goes at half strength, after the distances and the dealers' count are fixed: volume 90
  // gives 30 tanks, halved to 15, and still 15 dealers. A volume of 2 gives 0.67, which becomes
  // one C12.
  if (roles[0].kind == "C12") tanks = halvedUp(tanks, 2);
  fillMissingDistances(solution, {{roles[0].kind, tanks, 0}, roles[1]}, frame.distance, travel);
  setCount(solution, roles[0].kind, tanks);
  setCount(solution, roles[1].kind, dealers);
}

}  // namespace qf
