#pragma once
// A ranged ability on its own clock: whenever its recharge allows, it fires a projectile at
// the first valid target within its range, whatever the monster is doing. The plain ability
// fires harmless fireballs; the Rezghul's resurrecting attack builds on it.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "monsters/components/Component.hpp"
#include "pathing/Targeting.hpp"
#include "platform/display/geometry.hpp"

namespace qf {

class Projectilev2;

class RangedAttack : public Component {
 public:
  static constexpr std::size_t k_projectilePoolSize = 2;

  // Only the template's class is used: the pool makes projectiles of that class.
  RangedAttack(std::uint32_t range, std::int32_t rechargeSeconds, std::int32_t flags,
               std::shared_ptr<Projectilev2> projectile);
  ~RangedAttack() override;

  std::uint32_t m_range;
  std::uint32_t m_rechargeDuration;
  std::uint32_t m_timeRechargeIsComplete = 0;  // game-clock time
  std::int32_t m_targetFlags;
  std::shared_ptr<Projectilev2> m_projectile;  // the template

  void onRegister() override;
  void onUnregister() override;
  void tick(std::int32_t n = 1) override;

  // Whether the pool is there (from registration to removal).
  bool hasProjectilePool() const { return m_projectilePool != nullptr; }

 protected:
  // The valid targets within the range of the point (a screen point), in the query's order;
  // false when the query found nothing at all.
  virtual bool getValidTargetsInRange(std::vector<ITargetable*>& out, double range, Point point, std::int32_t flags);
  virtual Projectilev2* fireAt(ITargetable* target);
  // A projectile from the pool (a new one when none is ready); never handed back.
  Projectilev2* lendProjectile();

  std::vector<ITargetable*> m_validTargets;  // reused by every look
  TargetsInRange m_found;                    // the query's records, reused

 private:
  struct ProjectilePool;
  std::unique_ptr<ProjectilePool> m_projectilePool;
};

}  // namespace qf
