#pragma once
// The king wormzer: its first blow on each new target always blasts around it.
#include <string>

#include "monsters/CreepBase.hpp"

namespace qf {

class KingWormzer : public CreepBase {
  QF_REGISTRY_CLASS(KingWormzer, CreepBase)

 public:
  explicit KingWormzer(const CreepArgs& args);

 protected:
  std::string textForm() const override { return "[object KingWormzer]"; }
};

}  // namespace qf
