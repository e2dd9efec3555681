#include "monsters/components/abilities/BanditoAOEDamageSpin.hpp"

#include "monsters/MonsterBase.hpp"
#include "pathing/Targeting.hpp"

namespace qf {

BanditoAOEDamageSpin::BanditoAOEDamageSpin(std::uint32_t radius, std::int32_t flags, std::uint32_t maxTargets,
                                           std::int32_t recharge)
    : AOEDamageOnAttack(radius, flags & ~Targeting::k_TARGETS_BUILDINGS, maxTargets, recharge) {}

void BanditoAOEDamageSpin::onRegister() {
  // The raw delay, not the value read: that one holds the speed overdrive's divisor, which
  // the chain would then apply a second time.
  CModifiableProperty& delay = *owner->attackDelayProperty;
  delay.setValue(delay.rawValue() / (1 + owner->powerUpLevel() * 0.5));
}

void BanditoAOEDamageSpin::tick(std::int32_t) {
  // The turn only changes the facing aimed at; the drawing faces the way the monster moves.
  if (!owner || !owner->_targetCreep || !owner->_atTarget) return;
  owner->_targetRotation += owner->attackCooldown * 6 * (0.5 + owner->powerUpLevel() * 0.5);
}

}  // namespace qf
