/*
 * Looks up the buildings around the owner on each step, picks out the towers and makes the owner
 * their target.
 */
#include "monsters/components/abilities/TowerTaunt.hpp"

#include "buildings/BTOWER.hpp"
#include "monsters/MonsterBase.hpp"

namespace qf {

void TowerTaunt::tick(std::int32_t n) {
  (void)n;
  if (!owner) return;
  Targeting::getBuildingsInRange(found_, m_radius, {owner->x(), owner->y()});
  for (const TargetInRange& r : found_)
    if (auto* tower = dynamic_cast<BTOWER*>(r.building.get())) tower->setTarget(owner);
  // Emptied so the reused list holds no buildings between steps.
  found_.clear();
}

}  // namespace qf
