#pragma once
// Anti-aliased polygon coverage (signed-area accumulation).
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/display/bitmap_data.hpp"
#include "platform/display/geometry.hpp"

namespace qf {

using Polygon = std::vector<Point>;

enum class FillRule { EvenOdd, NonZero };

// Calls span(y, x0, coverage, n) for every row of the clip that the polygons touch.
void rasterize(const std::vector<Polygon>& polys, FillRule rule, const IntRect& clip,
               const std::function<void(int y, int x0, const std::uint8_t* cov, int n)>& span);

}  // namespace qf
