/*
 * Rates buildings for the base planner and splits a raid's volume between one looter kind and one
 * tank kind.
 */
#include "ai/PROCESS7.hpp"

#include "buildings/BFOUNDATION.hpp"

namespace qf {

bool PROCESS7::isTarget(const BFOUNDATION& building) const { return isUnlootedStore(building); }

double PROCESS7::weight(const BFOUNDATION& building) const {
  const std::string& kind = building._class;
  if (kind != "special" && kind != "tower" && kind != "trap" && kind != "wall" && kind != "resource") return 0;
  return isTrapOrWallClass(building) ? 0.15 : 1;
}

void PROCESS7::composeRoles(Solution& solution, const Frame& frame) const {
  double looters = frame.volume, tanks = 0;
  // Without fire the looters take the whole volume; with it a volume of 100 becomes 50 looters and
  // 50 tanks.
  if (frame.withFire) {
    looters = frame.volume / 2;
    tanks = frame.volume - looters;
  }
  const std::string& looter = pick(RaidRoleLists::_looters, frame.levelFactor + 1);
  const std::string& tank = byLevel(RaidRoleLists::_tanks, frame.levelFactor);
  std::vector<Role> roles = {{tank, tanks, 0}, {looter, looters, 0}};
  // Distances are set while the counts are still the full ones; the two special kinds are cut down
  // only afterwards.
  const auto travel = setDistances(solution, roles, frame.distance);
  if (tank == "C12") roles[0].count = tanks = halvedUp(tanks, 2);
  if (looter == "C14") roles[1].count = looters = halvedUp(looters, 2.5);
  fillMissingDistances(solution, roles, frame.distance, travel);
  setCount(solution, looter, looters);
  setCount(solution, tank, tanks);
}

}  // namespace qf
