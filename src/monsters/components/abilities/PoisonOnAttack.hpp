#pragma once
// Venom on every strike at a monster: a tenth of the owner's damage per power level each
// period, stacking on a monster already poisoned. Buildings are not poisoned.
#include "monsters/components/Component.hpp"

namespace qf {

class PoisonOnAttack : public Component, public IAttackingComponent {
 public:
  PoisonOnAttack() = default;
  double onAttack(IAttackable* target, double amount, ITargetable* projectile = nullptr) override;
};

}  // namespace qf
