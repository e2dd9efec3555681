#pragma once
// The colour most of a box shows on a rendered frame, and a comparison with some give for
// the renderer's blending.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "platform/display/bitmap_data.hpp"
#include "platform/display/geometry.hpp"

namespace qf::test {

// The most frequent colour inside the box, its rim of `inset` pixels left out.
inline std::uint32_t mostDrawnColour(const BitmapData& drawn, const Rect& box, int inset = 2) {
  std::map<std::uint32_t, int> seen;
  for (int y = static_cast<int>(box.y) + inset; y < static_cast<int>(box.bottom()) - inset; ++y)
    for (int x = static_cast<int>(box.x) + inset; x < static_cast<int>(box.right()) - inset; ++x)
      ++seen[drawn.getPixel32(x, y) & 0xFFFFFF];
  if (seen.empty()) return 0;
  return std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

// Each channel within `give` of the other's.
inline bool nearColour(std::uint32_t a, std::uint32_t b, int give = 12) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > give) return false;
  return true;
}

}  // namespace qf::test
