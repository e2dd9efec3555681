#pragma once
// The answer of the build, upgrade and fortify checks.
#include <optional>
#include <string>

#include "catalogue/building_props.hpp"

namespace qf {

struct BuildCheckResult {
  bool error = false;
  std::string errorMessage;  // resolved text, "" when allowed
  // The step's cost (upgrade and fortify checks only): the record's entry once the state
  // checks passed, else all zero. Absent where the check answers "allowed" at once.
  std::optional<catalogue::CostLevel> costs;
  int needResource = 0;  // 1..4: the refusal is only about this resource
};

}  // namespace qf
