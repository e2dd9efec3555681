/*
 * Keeps the projectile pool of the shooting kinds, which is there only from makeProjectilePool
 * until die.
 */
#include "monsters/creeps/rebalance/ShootingCreep.hpp"

#include "shell/YardArena.hpp"

namespace qf {

void ShootingCreep::makeProjectilePool(std::size_t ready) {
  m_projectilePool = std::make_unique<Projectilev2::Pool>(YardArena::instance(), ready);
}

Projectilev2* ShootingCreep::shoot(ITargetable* target, BitmapDataPtr picture, double fromX, double fromY,
                                   double speed, double damage, std::initializer_list<ComponentPtr> extra) {
  if (!m_projectilePool) return nullptr;
  Projectilev2* shot = Projectilev2::lendFrom(*m_projectilePool);
  // A damage of 30 goes out as -30, and a healer's -30 as 30.
  shot->setup(std::move(picture), fromX, fromY, target, speed, -damage, this, extra);
  return shot;
}

void ShootingCreep::die() {
  CreepBase::die();
  // A repeated death, or a kind that made no pool, ends here after the base death.
  if (!m_projectilePool) return;
  m_projectilePool->release();
  m_projectilePool.reset();
}

}  // namespace qf
