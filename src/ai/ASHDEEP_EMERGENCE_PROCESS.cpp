/*
 * Supplies the two steps in which this planner differs from its base: the weight of a building and
 * the mix of monsters sent. composeRoles turns the frame's volume into three role counts, picks a
 * kind for each through LevelFactor, and writes distances before counts into the solution.
 */
#include "ai/ASHDEEP_EMERGENCE_PROCESS.hpp"

#include <algorithm>

#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"
#include "yard/BASE.hpp"

namespace qf {

// Yard level 30 with emergence level 3 gives 30 x 0.2 x 3 / 40 = 0.45; yard level 40 with
// emergence level 5 reaches the cap of 1.
double ASHDEEP_EMERGENCE_PROCESS::LevelFactor(int yardLevel, int emergenceLevel) {
  return std::clamp(yardLevel * 0.2 * emergenceLevel / 40, 0.0, 1.0);
}

double ASHDEEP_EMERGENCE_PROCESS::weight(const BFOUNDATION& building) const {
  return isTrapOrWallClass(building) ? 0.15 : 1;
}

void ASHDEEP_EMERGENCE_PROCESS::composeRoles(Solution& solution, const Frame& frame) const {
  // A volume of 100 gives 40 looters, 20 tanks and 10 dealers.
  double looters = 0.4 * frame.volume;
  const double tanks = (frame.volume - looters) / 3, dealers = tanks / 2;
  const double level = LevelFactor(BASE::BaseLevel().level, ASHDEEP_EMERGENCE_EVENT::Lvl());
  const std::string& looter = byLevel(RaidRoleLists::_ashdeepLooters, level);
  const std::string& tank = byLevel(RaidRoleLists::_ashdeepTanks, level);
  const std::string& dealer = byLevel(RaidRoleLists::_ashdeepDps, level);
  std::vector<Role> roles = {{tank, tanks, 0}, {dealer, dealers, 0}, {looter, looters, 0}};
  const auto travel = setDistances(solution, roles, frame.distance);
  // Index 2 is the looter's place in the list above, so reordering the roles breaks this line. The
  // local count changes too, because setCount reads it below.
  if (looter == "IC6") roles[2].count = looters = halvedUp(looters, 2);
  fillMissingDistances(solution, roles, frame.distance, travel);
  // A later role of the same kind takes the kind's count.
  setCount(solution, looter, looters);
  setCount(solution, tank, tanks);
  setCount(solution, dealer, dealers);
}

}  // namespace qf
