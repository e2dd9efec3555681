/*
 * Finds the targets around the owner, keeps the nearest up to the limit and hands them to the
 * damage routine.
 */
#include "monsters/components/abilities/AOEDamage.hpp"

#include <algorithm>

#include "monsters/MonsterBase.hpp"
#include "monsters/components/AbilityTally.hpp"
#include "pathing/KeptSort.hpp"
#include "pathing/Targeting.hpp"

namespace qf {

AOEDamage::AOEDamage(std::uint32_t radius, std::int32_t flags, std::uint32_t maxTargets)
    : m_radius(radius), m_maxTargets(maxTargets), m_targetFlags(flags) {}

void AOEDamage::dealAOEDamage(double amount) {
  if (!owner) return;
  const Point centre{owner->x(), owner->y()};
  TargetsInRange& targets = targets_;
  Targeting::getTargetsInRange(targets, m_radius, centre, m_targetFlags);
  // Sorting comes before the cut, so the resize drops the farthest; equally distant targets keep
  // the order the search gave them.
  keptStableSort(targets, [](const TargetInRange& a, const TargetInRange& b) { return a.dist < b.dist; });
  if (targets.size() > m_maxTargets) targets.resize(m_maxTargets);
  Targeting::DealLinearAEDamage(centre, m_radius, amount, targets, 0);
  // A blast that finds nobody is not counted as an act.
  if (!targets.empty()) noteAbilityAct(*this);
  targets.clear();
}

}  // namespace qf
