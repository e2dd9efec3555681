#pragma once
// The DIVE's rockets: while attached they make the melee DIVE a ranged attacker whose reach
// grows with its power level, and let it engage fliers when defending.
#include "monsters/components/Component.hpp"

namespace qf {

class DIVERockets : public Component, public IAttackingComponent {
 public:
  static constexpr const char* k_ROCKET_SPRITE = "rocket";

  DIVERockets() = default;

  void onRegister() override;
  void onUnregister() override;
  // The rockets themselves are the DIVE's ranged attack; nothing more happens on a strike.
  double onAttack(IAttackable* target, double damage, ITargetable* projectile = nullptr) override;
  // Range of an owner at a power level.
  static double rangeAt(int powerLevel) { return 100 + 40.0 * powerLevel; }
};

}  // namespace qf
