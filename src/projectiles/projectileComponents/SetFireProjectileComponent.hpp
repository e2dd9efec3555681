#pragma once
// Sets a struck monster burning; a monster already burning has its fire renewed.
#include <cstdint>

#include "projectiles/projectileComponents/ProjectileComponent.hpp"

namespace qf {

class SetFireProjectileComponent : public ProjectileComponent {
 public:
  explicit SetFireProjectileComponent(std::uint32_t damageOverTime) : m_DoT(damageOverTime) {}
  double onAttack(IAttackable* target, double damage, ITargetable* projectile = nullptr) override;
  std::uint32_t damageOverTime() const { return m_DoT; }

 private:
  std::uint32_t m_DoT;
};

}  // namespace qf
