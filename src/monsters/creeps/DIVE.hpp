#pragma once
// The DIVE: a melee brute until powered up, when its rockets make it a ranged attacker that
// fires two missiles at a time.
#include <string>

#include "monsters/CreepBase.hpp"

namespace qf {

class DIVE : public CreepBase {
  QF_REGISTRY_CLASS(DIVE, CreepBase)

 public:
  explicit DIVE(const CreepArgs& args);
  // Two missiles of half the damage each, from points within 10 px of it; answers the second.
  ITargetable* rangedAttack(ITargetable* target) override;
  // It lands with a thud: no splat, no decal.
  void deathSplat() override;

 protected:
  std::string textForm() const override { return "[object DIVE]"; }
};

}  // namespace qf
