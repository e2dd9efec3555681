#pragma once
// The bandito: powered up, it spins through its fights, blasting the monsters around it.
#include <string>

#include "monsters/CreepBase.hpp"

namespace qf {

class Bandito : public CreepBase {
  QF_REGISTRY_CLASS(Bandito, CreepBase)

 public:
  explicit Bandito(const CreepArgs& args);

 protected:
  std::string textForm() const override { return "[object Bandito]"; }
};

}  // namespace qf
