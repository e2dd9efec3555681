#pragma once
// The rebalanced sabnox: an Ashdeep walker that hurls fireballs from the ground.
#include <string>

#include "monsters/creeps/rebalance/ShootingCreep.hpp"

namespace qf {

class Sabnoxv2 : public ShootingCreep {
  QF_REGISTRY_CLASS(Sabnoxv2, ShootingCreep)

 public:
  explicit Sabnoxv2(const CreepArgs& args);
  ITargetable* rangedAttack(ITargetable* target) override;

 protected:
  std::string textForm() const override { return "[object Sabnoxv2]"; }
};

}  // namespace qf
