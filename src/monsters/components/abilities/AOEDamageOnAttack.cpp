/*
 * Puts the inherited blast behind a recharge on the game clock: a strike that comes too early does
 * nothing, and each blast, with or without targets, sets the next time.
 */
#include "monsters/components/abilities/AOEDamageOnAttack.hpp"

#include <cmath>

#include "shell/GLOBAL.hpp"

namespace qf {

AOEDamageOnAttack::AOEDamageOnAttack(std::uint32_t radius, std::int32_t flags, std::uint32_t maxTargets,
                                     std::int32_t recharge)
    : AOEDamage(radius, flags, maxTargets), m_rechargeDuration(recharge) {}

bool AOEDamageOnAttack::recharged() const {
  return static_cast<double>(GLOBAL::Timestamp()) > m_timeAbilityIsRecharged;
}

double AOEDamageOnAttack::onAttack(IAttackable*, double amount, ITargetable*) {
  if (recharged()) dealAOEDamage(std::abs(amount));
  return 0;
}

void AOEDamageOnAttack::dealAOEDamage(double amount) {
  AOEDamage::dealAOEDamage(amount);
  // With a recharge of 3, a blast at second 100 stores 103, so the next can come at 104.
  m_timeAbilityIsRecharged = static_cast<double>(GLOBAL::Timestamp()) + m_rechargeDuration;
}

}  // namespace qf
