#pragma once
// A blast of the strike's magnitude around the striker, at most once per game-clock second
// when the recharge is 0: the clock must be strictly past the recharge time.
#include <cstdint>

#include "monsters/components/abilities/AOEDamage.hpp"

namespace qf {

class AOEDamageOnAttack : public AOEDamage, public IAttackingComponent {
 public:
  AOEDamageOnAttack(std::uint32_t radius, std::int32_t flags, std::uint32_t maxTargets = kNoTargetLimit,
                    std::int32_t recharge = 0);

  // The amount is what the struck target's health change answered (negative for a monster,
  // the damage for a building, 0 for a launched shot); the blast takes its magnitude.
  double onAttack(IAttackable* target, double amount, ITargetable* projectile = nullptr) override;

  std::int32_t m_rechargeDuration;
  double m_timeAbilityIsRecharged = 0;

 protected:
  bool recharged() const;
  // The blast, restarting the recharge.
  void dealAOEDamage(double amount) override;
};

}  // namespace qf
