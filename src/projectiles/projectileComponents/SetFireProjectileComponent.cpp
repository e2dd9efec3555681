/*
 * Adds a new FlameEffect with the stored damage over time to a struck monster. Other targets get
 * no effect, and the damage is returned unchanged.
 */
#include "projectiles/projectileComponents/SetFireProjectileComponent.hpp"

#include <memory>

#include "monsters/MonsterBase.hpp"
#include "monsters/components/statusEffects/CStatusEffect.hpp"

namespace qf {

double SetFireProjectileComponent::onAttack(IAttackable* target, double damage, ITargetable*) {
  if (auto* monster = dynamic_cast<MonsterBase*>(target))
    monster->addStatusEffect(std::make_shared<FlameEffect>(monster, static_cast<double>(m_DoT)));
  return damage;
}

}  // namespace qf
