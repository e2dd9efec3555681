#pragma once
// The brain: powered up, it walks unseen and stays unseen a while at its target.
#include <string>

#include "monsters/CreepBase.hpp"

namespace qf {

class Brain : public CreepBase {
  QF_REGISTRY_CLASS(Brain, CreepBase)

 public:
  explicit Brain(const CreepArgs& args);

 protected:
  std::string textForm() const override { return "[object Brain]"; }
};

}  // namespace qf
