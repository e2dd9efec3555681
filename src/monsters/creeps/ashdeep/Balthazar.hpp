#pragma once
// Balthazar: powered up, as a defender it also takes on flying attackers.
#include <string>

#include "monsters/CreepBase.hpp"

namespace qf {

class Balthazar : public CreepBase {
  QF_REGISTRY_CLASS(Balthazar, CreepBase)

 public:
  explicit Balthazar(const CreepArgs& args);

 protected:
  std::string textForm() const override { return "[object Balthazar]"; }
};

}  // namespace qf
