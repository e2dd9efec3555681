#include "ai/PROCESS_ASHDEEP1.hpp"

#include <algorithm>
#include <cmath>

#include "buildings/BTOWER.hpp"
#include "buildings/BTRAP.hpp"

namespace qf {

namespace {
constexpr double kMostHitPointsNoted = 50000;
}  // namespace

bool PROCESS_ASHDEEP1::isTarget(const BFOUNDATION& building) const {
  return building.health() > 0 && !building._looted && !dynamic_cast<const BTOWER*>(&building) &&
         !dynamic_cast<const BTRAP*>(&building);
}

// The health the target has now: a worn building is the easier way in.
void PROCESS_ASHDEEP1::noteTarget(Solution& solution, const BFOUNDATION& target) const {
  solution.targetHP = std::min(std::trunc(double(target.health())), kMostHitPointsNoted);
}

double PROCESS_ASHDEEP1::weight(const BFOUNDATION& building) const { return isTrapOrWallClass(building) ? 0.15 : 1; }

void PROCESS_ASHDEEP1::composeRoles(Solution& solution, const Frame& frame) const {
  const double tanks = 0.25 * frame.volume, dealers = tanks / 2, hunters = frame.volume - (tanks + dealers);
  const std::string& tank = byLevel(RaidRoleLists::_ashdeepTanks, frame.levelFactor);
  const std::string& dealer = byLevel(RaidRoleLists::_ashdeepDps, frame.levelFactor);
  const std::string& hunter = byLevel(RaidRoleLists::_ashdeepHunters, frame.levelFactor);
  setDistances(solution, {{tank, tanks, 0}, {dealer, dealers, 0}, {hunter, hunters, 0}}, frame.distance);
  setCount(solution, tank, tanks);
  // A role of the tank's own kind joins the tanks; otherwise it takes its kind's count.
  for (const auto& [kind, count] : {std::pair{dealer, dealers}, std::pair{hunter, hunters}})
    if (kind == tank)
      addCount(solution, tank, count);
    else
      setCount(solution, kind, count);
}

}  // namespace qf
