#pragma once
// The rebalanced zafreeti: the big flying healer, on a taller canvas; powered up, its death
// hurts everything around it.
#include <string>

#include "monsters/creeps/rebalance/ShootingCreep.hpp"

namespace qf {

class Zafreetiv2 : public ShootingCreep {
  QF_REGISTRY_CLASS(Zafreetiv2, ShootingCreep)

 public:
  explicit Zafreetiv2(const CreepArgs& args);
  static constexpr int kCanvasWidth = 56, kCanvasHeight = 70;
  ITargetable* rangedAttack(ITargetable* target) override;

 protected:
  std::string textForm() const override { return "[object Zafreetiv2]"; }
};

}  // namespace qf
