#pragma once
// The rebalanced pokey: powered up, it grows stronger in the company of other pokeys.
#include <string>

#include "monsters/CreepBase.hpp"

namespace qf {

class Pokeyv2 : public CreepBase {
  QF_REGISTRY_CLASS(Pokeyv2, CreepBase)

 public:
  explicit Pokeyv2(const CreepArgs& args);

 protected:
  std::string textForm() const override { return "[object Pokeyv2]"; }
};

}  // namespace qf
