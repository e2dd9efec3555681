#pragma once
// The bolt: a fast raider; powered up, it blinks across the last stretch of its path.
#include <string>

#include "monsters/CreepBase.hpp"

namespace qf {

class Bolt : public CreepBase {
  QF_REGISTRY_CLASS(Bolt, CreepBase)

 public:
  explicit Bolt(const CreepArgs& args);

 protected:
  std::string textForm() const override { return "[object Bolt]"; }
};

}  // namespace qf
