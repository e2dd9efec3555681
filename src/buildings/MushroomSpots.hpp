#pragma once
// Whether a mushroom's place makes it a golden one, worth Radud: a rule of the place alone, so
// the server that pays a golden pick judges it by the same rule.
#include <cmath>
#include <cstdint>

#include "platform/core/random.hpp"

namespace qf::mushrooms {

inline bool isRadudSpot(double x, double y) {
  Random seeded(static_cast<std::uint64_t>(static_cast<std::int64_t>(std::trunc(x * y))));
  return static_cast<int>(std::floor(seeded.nextDouble() * 4)) == 0;
}

}  // namespace qf::mushrooms
