/*
 * Answers each ranged attack with a sound and a heal ball from a pool of three. The damage goes to
 * shoot with its own sign, which is reversed there.
 */
#include "monsters/creeps/rebalance/Vorgv2.hpp"

#include "pathing/Targeting.hpp"
#include "platform/core/random.hpp"
#include "projectiles/ProjectileUtils.hpp"
#include "rendering/SPRITES.hpp"
#include "shell/SOUNDS.hpp"

namespace qf {

Vorgv2::Vorgv2(const CreepArgs& args) : ShootingCreep(args) {
  SPRITES::SetupSprite("shadow");
  makeProjectilePool(3);
  setAttackFlags(Targeting::getOldStyleTargets(1));
}

ITargetable* Vorgv2::rangedAttack(ITargetable* target) {
  // The cosmetic stream feeds the sound, so playing it uses up none of the simulation's draws.
  SOUNDS::Play("hit4", cosmeticRandom().rangeReal(0.1, 0.2));
  return shoot(target, ProjectileUtils::getHealballBitmapData(), x(), shotY(), ProjectileUtils::k_healballSpeed,
               damage());
}

}  // namespace qf
