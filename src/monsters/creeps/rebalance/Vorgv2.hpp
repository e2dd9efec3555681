#pragma once
// The rebalanced vorg: a small flying healer whose balls mend the monster they reach.
#include <string>

#include "monsters/creeps/rebalance/ShootingCreep.hpp"

namespace qf {

class Vorgv2 : public ShootingCreep {
  QF_REGISTRY_CLASS(Vorgv2, ShootingCreep)

 public:
  explicit Vorgv2(const CreepArgs& args);
  ITargetable* rangedAttack(ITargetable* target) override;

 protected:
  std::string textForm() const override { return "[object Vorgv2]"; }
};

}  // namespace qf
