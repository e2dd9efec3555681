#include "monsters/components/abilities/RangedAttack.hpp"

#include "monsters/MonsterBase.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {

// Stands in until the projectile pools arrive: nothing is lent.
struct RangedAttack::ProjectilePool {};

RangedAttack::RangedAttack(std::uint32_t range, std::int32_t rechargeSeconds, std::int32_t flags,
                           std::shared_ptr<Projectilev2> projectile)
    : m_range(range),
      m_rechargeDuration(static_cast<std::uint32_t>(rechargeSeconds)),
      m_targetFlags(flags),
      m_projectile(std::move(projectile)) {}

RangedAttack::~RangedAttack() = default;

void RangedAttack::onRegister() { m_projectilePool = std::make_unique<ProjectilePool>(); }

// Shots in flight fly on: they live in the yard's arena, not in the pool.
void RangedAttack::onUnregister() { m_projectilePool.reset(); }

void RangedAttack::tick(std::int32_t n) {
  (void)n;
  if (!owner) return;
  const std::int64_t now = GLOBAL::Timestamp();
  if (now < static_cast<std::int64_t>(m_timeRechargeIsComplete)) return;
  if (!getValidTargetsInRange(m_validTargets, m_range, {owner->x(), owner->y()}, m_targetFlags)) return;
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

Projectilev2* RangedAttack::lendProjectile() { return nullptr; }

Projectilev2* RangedAttack::fireAt(ITargetable* target) {
  (void)target;
  return lendProjectile();
}

}  // namespace qf
