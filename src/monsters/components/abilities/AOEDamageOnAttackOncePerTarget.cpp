/*
 * Adds a memory of the last target to the recharge check, so a strike blasts only when the clock
 * allows it and the target differs from the remembered one.
 */
#include "monsters/components/abilities/AOEDamageOnAttackOncePerTarget.hpp"

#include <cmath>

#include "buildings/BFOUNDATION.hpp"

namespace qf {

AOEDamageOnAttackOncePerTarget::AOEDamageOnAttackOncePerTarget(std::uint32_t radius, std::int32_t flags,
                                                               double damageMultiplier, std::uint32_t maxTargets,
                                                               std::int32_t recharge)
    : AOEDamageOnAttack(radius, flags, maxTargets, recharge), m_damageMultiplier(damageMultiplier) {}

bool AOEDamageOnAttackOncePerTarget::LastTarget::is(const IAttackable* target) const {
  // A null target matches while both handles are empty, as they are before the first blast.
  if (!target) return !monster && !building;
  const MonsterBase* m = monster.get();
  const BFOUNDATION* b = building.get();
  return (m && static_cast<const IAttackable*>(m) == target) || (b && static_cast<const IAttackable*>(b) == target);
}

double AOEDamageOnAttackOncePerTarget::onAttack(IAttackable* target, double amount, ITargetable*) {
  if (!recharged() || m_lastTarget.is(target)) return 0;
  dealAOEDamage(std::abs(amount) * m_damageMultiplier);
  // Recorded only after a blast, so a strike refused by the recharge does not use up its target. A
  // failed cast gives null for the other kind.
  m_lastTarget.monster = dynamic_cast<MonsterBase*>(target);
  m_lastTarget.building = dynamic_cast<BFOUNDATION*>(target);
  return 0;
}

}  // namespace qf
