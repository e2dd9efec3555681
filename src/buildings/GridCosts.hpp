#pragma once
// Path-cost shapes shared by several building classes.
#include <utility>
#include <vector>

#include "platform/display/geometry.hpp"

namespace qf {

using GridCosts = std::vector<std::pair<Rect, int>>;
// The usual path costs of a square building: 10 on the square, 200 more on its inner square
// from (10, 10), so walkers skirt its rim and never cut through its middle.
GridCosts squareGridCost(double side);
// The pens (housing, champion cage): 400 on the four fence walls, the gate open at the
// bottom between x 60 and 100.
GridCosts penGridCost();

}  // namespace qf
