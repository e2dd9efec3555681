/*
 * Aims at unlooted stores and fills the raid with three equal shares of neighbouring fodder
 * entries, spaced to arrive together.
 */
#include "ai/PROCESS4.hpp"

#include <algorithm>
#include <cmath>

namespace qf {

bool PROCESS4::isTarget(const BFOUNDATION& building) const { return isUnlootedStore(building); }

double PROCESS4::weight(const BFOUNDATION& building) const {
  if (!isSpecialOrDefenceOrHarvester(building)) return 0;
  return isTrapOrWall(building) ? 0.2 : 1.4;
}

void PROCESS4::composeRoles(Solution& solution, const Frame& frame) const {
  const std::vector<std::string>& fodder = RaidRoleLists::_fodder;
  const int last = static_cast<int>(fodder.size()) - 1;
  // A level factor of 0.5 gives 2.5, cut to 2, so entries 1, 2 and 3 are picked: C1, C1 and C3. At
  // either end of the list the neighbour index is held inside it.
  const int middle = std::clamp(static_cast<int>(std::trunc(last * frame.levelFactor)), 0, last);
  const std::string picks[] = {pick(fodder, std::max(middle - 1, 0)), pick(fodder, middle),
                               pick(fodder, std::min(middle + 1, last))};
  // Every pick walks as long as the slowest-listed (lower) pick, whatever the counts.
  const double lowerSpeed = levelOneSpeed(picks[0]);
  const double travel = lowerSpeed > 0 ? frame.distance / lowerSpeed : 0;
  for (const std::string& kind : picks) solution.distances[kind] = travel * levelOneSpeed(kind);
  const double share = std::trunc(0.33 * frame.volume);
  // The picks can repeat, so the shares are added: volume 10 gives shares of 3, hence 6 C1 and 3
  // C3 in that case.
  for (const std::string& kind : picks) addCount(solution, kind, share);
}

}  // namespace qf
