#pragma once
// The fang: powered up, its blows poison the monsters they strike.
#include <string>

#include "monsters/CreepBase.hpp"

namespace qf {

class Fang : public CreepBase {
  QF_REGISTRY_CLASS(Fang, CreepBase)

 public:
  explicit Fang(const CreepArgs& args);

 protected:
  std::string textForm() const override { return "[object Fang]"; }
};

}  // namespace qf
