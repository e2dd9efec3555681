#pragma once
// The spurtz: an Ashdeep walker that leaves a burn mark where it falls.
#include <string>

#include "monsters/CreepBase.hpp"

namespace qf {

class Spurtz : public CreepBase {
  QF_REGISTRY_CLASS(Spurtz, CreepBase)

 public:
  explicit Spurtz(const CreepArgs& args);
  void deathSplat() override;

 protected:
  std::string textForm() const override { return "[object Spurtz]"; }
};

}  // namespace qf
