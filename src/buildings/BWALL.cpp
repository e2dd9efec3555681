/*
 * Keeps walls on two grids, the placement grid through the base and the path grid through PATHING.
 * GridCost sets or clears both together, and RecycleC takes the wall off the path grid.
 * Description adds the health an upgrade brings.
 */
#include "buildings/BWALL.hpp"

#include <cmath>

#include "catalogue/building_props.hpp"
#include "pathing/PATHING.hpp"
#include "progression/ACHIEVEMENTS.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"

namespace qf {

BWALL::BWALL() {
  _footprint = {Rect{0, 0, kSide, kSide}};
  // A little dear around the block, very dear on it.
  _gridCost = {{Rect{-10, -10, 40, 40}, 20}, {Rect{0, 0, kSide, kSide}, 200}};
}

void BWALL::registerWithPathing(bool add) { PATHING::RegisterBuilding(Rect{x(), y(), kSide, kSide}, this, add); }

void BWALL::GridCost(bool block) {
  BFOUNDATION::GridCost(block);
  registerWithPathing(block);
}

void BWALL::RecycleC() {
  // The square is found from x() and y(), so it is removed before the base recycles the building.
  registerWithPathing(false);
  BFOUNDATION::RecycleC();
}

void BWALL::Description() {
  BFOUNDATION::Description();
  const std::int64_t level = _lvl.Get();
  if (!_buildingProps || level >= _buildingProps->levelCount()) return;
  const double current = recordMaxHealth(level), next = recordMaxHealth(level + 1);
  // A level without health (one still being built) has no gain to tell.
  if (!(current > 0)) return;
  // Whole percent, cut down: from 1000 to 1555 health gives 155.5, then 155, so a gain of 55.
  const double gain = std::trunc(100 / current * next) - 100;
  _upgradeDescription = KEYS::Get("building_wall_upgrade", value::Json{{"v1", GLOBAL::FormatNumber(current)},
                                                                       {"v2", GLOBAL::FormatNumber(next)},
                                                                       {"v3", gain}});
}

void BUILDING17::Constructed() {
  ACHIEVEMENTS::Increment("blocksbuilt");
  BWALL::Constructed();
}

}  // namespace qf
