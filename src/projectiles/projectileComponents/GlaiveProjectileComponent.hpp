#pragma once
// Bounces the projectile on to the nearest target in range it has not hit yet, at half the
// damage, until its bounces are used up or nothing is left to bounce to.
#include <cstdint>
#include <vector>

#include "pathing/Targeting.hpp"
#include "projectiles/projectileComponents/ProjectileComponent.hpp"

namespace qf {

class GlaiveProjectileComponent : public ProjectileComponent {
 public:
  GlaiveProjectileComponent(std::uint32_t targets, std::uint32_t range, std::int32_t flags = 0)
      : m_targetsLeft(targets), m_range(range), m_targetFlags(flags) {}
  double onAttack(IAttackable* target, double damage, ITargetable* projectile = nullptr) override;
  std::uint32_t targetsLeft() const { return m_targetsLeft; }

 private:
  std::uint32_t m_targetsLeft;
  std::uint32_t m_range;
  std::int32_t m_targetFlags;
  // Only compared, never followed.
  std::vector<const IAttackable*> m_targetsAlreadyHit;
  TargetsInRange m_found;  // reused between bounces
};

}  // namespace qf
