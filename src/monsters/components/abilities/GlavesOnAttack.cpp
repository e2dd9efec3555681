#include "monsters/components/abilities/GlavesOnAttack.hpp"

#include "monsters/components/AbilityTally.hpp"
#include "platform/core/value.hpp"
#include "projectiles/FIREBALL.hpp"

namespace qf {

GlavesOnAttack::GlavesOnAttack(std::uint32_t bounces) : m_amountOfGlaves(bounces) {}

double GlavesOnAttack::onAttack(IAttackable*, double, ITargetable* projectile) {
  // Only homing shots bounce; a melee blow or a shell launches none.
  if (auto* fireball = dynamic_cast<FIREBALL*>(projectile)) {
    fireball->_glaves = value::toInt32(m_amountOfGlaves);
    noteAbilityAct(*this);
  }
  return 0;
}

}  // namespace qf
