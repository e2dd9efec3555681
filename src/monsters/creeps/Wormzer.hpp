#pragma once
// The wormzer: powered up, its first blow on each new target blasts around it.
#include <string>

#include "monsters/CreepBase.hpp"

namespace qf {

class Wormzer : public CreepBase {
  QF_REGISTRY_CLASS(Wormzer, CreepBase)

 public:
  explicit Wormzer(const CreepArgs& args);

 protected:
  std::string textForm() const override { return "[object Wormzer]"; }
};

}  // namespace qf
