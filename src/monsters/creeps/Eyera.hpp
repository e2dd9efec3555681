#pragma once
// The eyera: powered up, as a defender it also takes on flying attackers.
#include <string>

#include "monsters/CreepBase.hpp"

namespace qf {

class Eyera : public CreepBase {
  QF_REGISTRY_CLASS(Eyera, CreepBase)

 public:
  explicit Eyera(const CreepArgs& args);

 protected:
  std::string textForm() const override { return "[object Eyera]"; }
};

}  // namespace qf
