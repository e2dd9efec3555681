#pragma once
// The vorg: a small flying healer that mends the monster it follows, on either side.
#include <string>

#include "monsters/CreepBase.hpp"

namespace qf {

class Vorg : public CreepBase {
  QF_REGISTRY_CLASS(Vorg, CreepBase)

 public:
  explicit Vorg(const CreepArgs& args);
  // A healing ball at its target monster only; nothing without one.
  ITargetable* rangedAttack(ITargetable* target) override;

 protected:
  std::string textForm() const override { return "[object Vorg]"; }
};

}  // namespace qf
