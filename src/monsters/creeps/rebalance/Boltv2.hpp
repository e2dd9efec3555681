#pragma once
// The rebalanced bolt: every third blow it blinks to another building near it.
#include <string>

#include "monsters/CreepBase.hpp"

namespace qf {

class Boltv2 : public CreepBase {
  QF_REGISTRY_CLASS(Boltv2, CreepBase)

 public:
  explicit Boltv2(const CreepArgs& args);

 protected:
  std::string textForm() const override { return "[object Boltv2]"; }
};

}  // namespace qf
