#pragma once
// The zafreeti: the big flying healer, drawn on a taller canvas with a wide shadow.
#include <string>

#include "monsters/CreepBase.hpp"

namespace qf {

class Zafreeti : public CreepBase {
  QF_REGISTRY_CLASS(Zafreeti, CreepBase)

 public:
  static constexpr int kCanvasWidth = 56, kCanvasHeight = 70;

  explicit Zafreeti(const CreepArgs& args);
  // A healing ball at its target monster only; nothing without one.
  ITargetable* rangedAttack(ITargetable* target) override;

 protected:
  std::string textForm() const override { return "[object Zafreeti]"; }
};

}  // namespace qf
