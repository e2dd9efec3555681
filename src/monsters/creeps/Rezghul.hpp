#pragma once
// The rezghul: a ranged brute that fires dudad balls at what it fights and, whether or not it
// is powered up, raises the corpses of its own side as zombies. It walks with a shadow of
// its own and shoots from a pool of four projectiles.
#include <cstddef>
#include <memory>
#include <string>

#include "monsters/CreepBase.hpp"
#include "platform/core/ObjectPool.hpp"

namespace qf {

class Projectilev2;

class Rezghul : public CreepBase {
  QF_REGISTRY_CLASS(Rezghul, CreepBase)

 public:
  static constexpr double k_projectileSpeed = 3;
  static constexpr std::size_t k_projectilePoolSize = 4;
  static constexpr const char* k_ZOMBIE_HEALTH_MULTIPLIER = "zombieHealthMultiplier";
  static constexpr const char* k_ZOMBIE_DAMAGE_MULTIPLIER = "zombieDamageMultiplier";
  static constexpr const char* k_ZOMBIE_SPEED_MULTIPLIER = "zombieSpeedMultiplier";
  static constexpr const char* k_RESSURECT_COOLDOWN = "resurrectCooldown";

  explicit Rezghul(const CreepArgs& args);
  ~Rezghul() override;

  // A dudad ball carrying minus its damage: it hurts monsters and buildings alike.
  ITargetable* rangedAttack(ITargetable* target) override;
  // Moving or idle, with its shadow drawn first.
  void getNextSprite() override;
  // The ordinary death; the pool goes, shots in flight fly on.
  void die() override;

  std::unique_ptr<ObjectPool<Projectilev2>> m_projectilePool;

 protected:
  std::string textForm() const override { return "[object Rezghul]"; }
};

}  // namespace qf
