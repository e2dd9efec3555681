#pragma once
// Bouncing shots: a homing fireball the strike launched hops on from the building it hits to
// this many further buildings.
#include <cstdint>

#include "monsters/components/Component.hpp"

namespace qf {

class GlavesOnAttack : public Component, public IAttackingComponent {
 public:
  explicit GlavesOnAttack(std::uint32_t bounces);
  double onAttack(IAttackable* target, double amount, ITargetable* projectile = nullptr) override;

  std::uint32_t m_amountOfGlaves;
};

}  // namespace qf
