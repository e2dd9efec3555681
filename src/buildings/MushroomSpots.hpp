#pragma once
// Whether a mushroom's place makes it a golden one, worth Radud: a rule of the place alone, so
// the server that pays a golden pick judges it by the same rule. `isRadudSpot` takes the place on
// the screen's isometric plane, as the client holds it.
#include <cmath>
#include <cstdint>

#include "platform/core/random.hpp"

namespace qf::mushrooms {

inline bool isRadudSpot(double x, double y) {
  Random seeded(static_cast<std::uint64_t>(static_cast<std::int64_t>(std::trunc(x * y))));
  return static_cast<int>(std::floor(seeded.nextDouble() * 4)) == 0;
}

// The same for a mushroom named by its yard point, as a save records it ("X", "Y"): the rule
// is of its place on the screen's isometric plane (GRID::ToISO at height 0).
inline bool isRadudYardPoint(double x, double y) {
  return isRadudSpot(std::floor(x - y), std::floor((x + y) / 2));
}

}  // namespace qf::mushrooms
