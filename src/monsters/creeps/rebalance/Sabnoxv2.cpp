/*
 * Readies three projectiles at construction and answers each ranged attack with a fireball from
 * that pool, at a speed of 10 set here.
 */
#include "monsters/creeps/rebalance/Sabnoxv2.hpp"

#include "projectiles/ProjectileUtils.hpp"

namespace qf {

namespace {
constexpr double kSabnoxShotSpeed = 10;
}  // namespace

Sabnoxv2::Sabnoxv2(const CreepArgs& args) : ShootingCreep(args) { makeProjectilePool(3); }

ITargetable* Sabnoxv2::rangedAttack(ITargetable* target) {
  return shoot(target, ProjectileUtils::getFireballBitmapData(), x(), shotY(), kSabnoxShotSpeed, damage());
}

}  // namespace qf
