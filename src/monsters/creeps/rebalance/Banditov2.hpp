#pragma once
// The rebalanced bandito: a plain brawler of its own class.
#include <string>

#include "monsters/CreepBase.hpp"

namespace qf {

class Banditov2 : public CreepBase {
  QF_REGISTRY_CLASS(Banditov2, CreepBase)

 public:
  explicit Banditov2(const CreepArgs& args);

 protected:
  std::string textForm() const override { return "[object Banditov2]"; }
};

}  // namespace qf
