#pragma once
// The rebalanced ichi: powered up, it draws the fire of the towers around it.
#include <string>

#include "monsters/CreepBase.hpp"

namespace qf {

class Ichiv2 : public CreepBase {
  QF_REGISTRY_CLASS(Ichiv2, CreepBase)

 public:
  explicit Ichiv2(const CreepArgs& args);

 protected:
  std::string textForm() const override { return "[object Ichiv2]"; }
};

}  // namespace qf
