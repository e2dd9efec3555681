#pragma once
// Project X: powered up, it bursts when it dies, hurting what stands around it.
#include <string>

#include "monsters/CreepBase.hpp"

namespace qf {

class ProjectX : public CreepBase {
  QF_REGISTRY_CLASS(ProjectX, CreepBase)

 public:
  explicit ProjectX(const CreepArgs& args);

 protected:
  std::string textForm() const override { return "[object ProjectX]"; }
};

}  // namespace qf
