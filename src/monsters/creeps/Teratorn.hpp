#pragma once
// The teratorn: a flier that spits magma; powered up, its magma hops on between buildings.
#include <string>

#include "monsters/CreepBase.hpp"

namespace qf {

class Teratorn : public CreepBase {
  QF_REGISTRY_CLASS(Teratorn, CreepBase)

 public:
  explicit Teratorn(const CreepArgs& args);
  // Magma from the air at buildings, from its ground point at monsters.
  ITargetable* rangedAttack(ITargetable* target) override;

 protected:
  std::string textForm() const override { return "[object Teratorn]"; }
};

}  // namespace qf
