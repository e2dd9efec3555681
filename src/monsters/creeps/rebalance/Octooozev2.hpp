#pragma once
// The rebalanced octo-ooze: powered up, it soaks up tower shells and spits them back out when it dies.
#include <string>

#include "monsters/CreepBase.hpp"

namespace qf {

class Octooozev2 : public CreepBase {
  QF_REGISTRY_CLASS(Octooozev2, CreepBase)

 public:
  explicit Octooozev2(const CreepArgs& args);

 protected:
  std::string textForm() const override { return "[object Octooozev2]"; }
};

}  // namespace qf
