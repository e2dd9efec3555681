/*
 * Registration puts the owner in target mode 1 with a range set by its level, 180 at level 2;
 * removal sets mode 0 and range 1, not remembered values.
 */
#include "monsters/components/abilities/DIVERockets.hpp"

#include "monsters/MonsterBase.hpp"
#include "rendering/SPRITES.hpp"

namespace qf {

void DIVERockets::onRegister() {
  owner->targetMode = 1;
  SPRITES::SetupSprite(k_ROCKET_SPRITE);
  owner->setRange(rangeAt(owner->powerUpLevel()));
}

void DIVERockets::onUnregister() {
  owner->targetMode = 0;
  owner->setRange(1);
}

double DIVERockets::onAttack(IAttackable* target, double damage, ITargetable* projectile) {
  (void)target;
  (void)damage;
  (void)projectile;
  return 0;
}

}  // namespace qf
