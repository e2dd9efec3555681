#pragma once
// A reaction of a component projectile to its own flight and hit. Held by the projectile
// alone: never registered with a monster, so its owner stays unset.
#include <cstdint>

#include "monsters/components/Component.hpp"

namespace qf {

class ProjectileComponent : public Component, public IAttackingComponent {
 public:
  void tick(std::int32_t n = 1) override { (void)n; }
  // After the hit's health change; the answer becomes the projectile's damage.
  double onAttack(IAttackable* target, double damage, ITargetable* projectile = nullptr) override {
    (void)target, (void)damage, (void)projectile;
    return 0;
  }
};

}  // namespace qf
