#pragma once
// The fink: powered up, each blow blasts the nearest few around it, as many as its power level.
#include <string>

#include "monsters/CreepBase.hpp"

namespace qf {

class Fink : public CreepBase {
  QF_REGISTRY_CLASS(Fink, CreepBase)

 public:
  explicit Fink(const CreepArgs& args);

 protected:
  std::string textForm() const override { return "[object Fink]"; }
};

}  // namespace qf
