#pragma once
// The sabnox: an Ashdeep walker that hurls magma from the ground.
#include <string>

#include "monsters/CreepBase.hpp"

namespace qf {

class Sabnox : public CreepBase {
  QF_REGISTRY_CLASS(Sabnox, CreepBase)

 public:
  explicit Sabnox(const CreepArgs& args);
  ITargetable* rangedAttack(ITargetable* target) override;

 protected:
  std::string textForm() const override { return "[object Sabnox]"; }
};

}  // namespace qf
