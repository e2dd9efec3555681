/*
 * Fires from tick through two virtual steps, getValidTargetsInRange and fireAt, so a derived
 * ability can change what is targeted or what a shot does and keep the timing. The projectile pool
 * exists only between onRegister and onUnregister, and shots are lent from it.
 */
#include "monsters/components/abilities/RangedAttack.hpp"

#include "monsters/MonsterBase.hpp"
#include "projectiles/ProjectileUtils.hpp"
#include "projectiles/Projectilev2.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/YardArena.hpp"

namespace qf {

// Shots of the template's class, made in the yard's arena.
struct RangedAttack::ProjectilePool {
  explicit ProjectilePool(std::shared_ptr<Projectilev2> projectile)
      : shots(YardArena::instance(), k_projectilePoolSize, [projectile = std::move(projectile)] {
          // The template itself is never fired; it only makes others of its kind. Without one,
          // plain projectiles are made.
          return projectile ? projectile->makeSameKind() : std::make_unique<Projectilev2>();
        }) {}
  Projectilev2::Pool shots;
};

RangedAttack::RangedAttack(std::uint32_t range, std::int32_t rechargeSeconds, std::int32_t flags,
                           std::shared_ptr<Projectilev2> projectile)
    : m_range(range),
      m_rechargeDuration(static_cast<std::uint32_t>(rechargeSeconds)),
      m_targetFlags(flags),
      m_projectile(std::move(projectile)) {}

RangedAttack::~RangedAttack() = default;

void RangedAttack::onRegister() { m_projectilePool = std::make_unique<ProjectilePool>(m_projectile); }

// Shots in flight fly on: they live in the yard's arena, not in the pool.
void RangedAttack::onUnregister() {
  if (m_projectilePool) m_projectilePool->shots.release();
  m_projectilePool.reset();
}

void RangedAttack::tick(std::int32_t n) {
  (void)n;
  if (!owner) return;
  const std::int64_t now = GLOBAL::Timestamp();
  // The recharge time starts at 0, so the first shot needs no wait. After a shot at time 100 with
  // a recharge of 5, the next may come from 105.
  if (now < static_cast<std::int64_t>(m_timeRechargeIsComplete)) return;
  if (!getValidTargetsInRange(m_validTargets, m_range, {owner->x(), owner->y()}, m_targetFlags)) return;
  // An override may return true with an empty list, when all that was found was ruled out; front()
  // would then be undefined. No recharge starts, so the next tick looks again.
  if (m_validTargets.empty()) return;
  fireAt(m_validTargets.front());
  m_timeRechargeIsComplete = static_cast<std::uint32_t>(now + m_rechargeDuration);
}

bool RangedAttack::getValidTargetsInRange(std::vector<ITargetable*>& out, double range, Point point,
                                          std::int32_t flags) {
  out.clear();
  Targeting::getTargetsInRange(m_found, range, point, flags);
  for (const TargetInRange& r : m_found) out.push_back(r.creep);
  return !out.empty();
}

// Null while unregistered, so callers must check.
Projectilev2* RangedAttack::lendProjectile() {
  return m_projectilePool ? Projectilev2::lendFrom(m_projectilePool->shots) : nullptr;
}

Projectilev2* RangedAttack::fireAt(ITargetable* target) {
  Projectilev2* shot = lendProjectile();
  if (!shot) return nullptr;
  // The shot starts at the display height, while the target search measures from y().
  shot->setup(ProjectileUtils::getFireballBitmapData(), owner->x(), owner->getDisplayY(), target,
              ProjectileUtils::k_fireballSpeed, 0, owner);
  return shot;
}

}  // namespace qf
