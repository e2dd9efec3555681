#pragma once
// The strike blast of a burrower: repeated strikes on one target blast once; a strike on
// another target blasts again, and so does a later return to the first.
#include <cstdint>

#include "buildings/BuildingHandle.hpp"
#include "monsters/MonsterBase.hpp"
#include "monsters/components/abilities/AOEDamageOnAttack.hpp"

namespace qf {

class AOEDamageOnAttackOncePerTarget : public AOEDamageOnAttack {
 public:
  AOEDamageOnAttackOncePerTarget(std::uint32_t radius, std::int32_t flags, double damageMultiplier = 1,
                                 std::uint32_t maxTargets = kNoTargetLimit, std::int32_t recharge = 0);

  double onAttack(IAttackable* target, double amount, ITargetable* projectile = nullptr) override;

  // The last target blasted, by handle: one that has gone never matches a new one.
  struct LastTarget {
    MonsterHandle monster;
    BuildingHandle building;
    bool is(const IAttackable* target) const;
  };
  LastTarget m_lastTarget;
  double m_damageMultiplier;
};

}  // namespace qf
