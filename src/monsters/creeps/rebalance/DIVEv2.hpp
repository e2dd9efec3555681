#pragma once
// The rebalanced DIVE: a melee brute until powered up, when it turns rocketeer: a longer
// reach that grows with its power level, fliers among its targets when defending, and two
// rockets of half its damage each blow.
#include <string>

#include "monsters/creeps/rebalance/ShootingCreep.hpp"

namespace qf {

class DIVEv2 : public ShootingCreep {
  QF_REGISTRY_CLASS(DIVEv2, ShootingCreep)

 public:
  static constexpr const char* k_ROCKET_SPRITE = "rocket";
  static constexpr int k_ROCKET_FRAMES = 11;
  static constexpr double k_ROCKET_SPEED = 8;
  static constexpr double k_ROCKET_SPREAD = 10;

  explicit DIVEv2(const CreepArgs& args);
  // Two rockets in rocket mode (answers the second); nothing otherwise.
  ITargetable* rangedAttack(ITargetable* target) override;
  // It lands with a thud: no splat, no decal.
  void deathSplat() override;
  bool rocketMode() const { return rocketMode_; }

 protected:
  std::string textForm() const override { return "[object DIVEv2]"; }

 private:
  bool rocketMode_ = false;
};

}  // namespace qf
