#pragma once
// The slimeattikus: it splits into smaller slimes when it dies.
#include <string>

#include "monsters/CreepBase.hpp"

namespace qf {

class Slimeattikus : public CreepBase {
  QF_REGISTRY_CLASS(Slimeattikus, CreepBase)

 public:
  explicit Slimeattikus(const CreepArgs& args);

 protected:
  std::string textForm() const override { return "[object Slimeattikus]"; }
};

}  // namespace qf
