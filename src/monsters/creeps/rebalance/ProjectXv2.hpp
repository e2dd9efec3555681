#pragma once
// The rebalanced Project X: every blow makes it one point stronger, and when it dies it
// bursts with that strength and leaves a pool of acid behind.
#include <memory>
#include <string>

#include "monsters/CreepBase.hpp"
#include "monsters/components/modifiers/PropertyModifiers.hpp"

namespace qf {

class ProjectXv2 : public CreepBase {
  QF_REGISTRY_CLASS(ProjectXv2, CreepBase)

 public:
  explicit ProjectXv2(const CreepArgs& args);
  // One more point of damage before the attack components hear of the blow.
  void attacked(ITargetable* target, double amount, ITargetable* projectile = nullptr) override;

  // The damage its blows have added so far.
  double damageGrowth() const { return growth_->value; }

 protected:
  std::string textForm() const override { return "[object ProjectXv2]"; }

 private:
  std::shared_ptr<AdditionPropertyModifier> growth_ = std::make_shared<AdditionPropertyModifier>(0);
};

}  // namespace qf
