#pragma once
// The rebalanced teratorn: a flier whose fireballs set monsters on fire and, powered up, bounce
// on between buildings.
#include <string>

#include "monsters/creeps/rebalance/ShootingCreep.hpp"

namespace qf {

class Teratornv2 : public ShootingCreep {
  QF_REGISTRY_CLASS(Teratornv2, ShootingCreep)

 public:
  explicit Teratornv2(const CreepArgs& args);
  ITargetable* rangedAttack(ITargetable* target) override;

 protected:
  std::string textForm() const override { return "[object Teratornv2]"; }
};

}  // namespace qf
