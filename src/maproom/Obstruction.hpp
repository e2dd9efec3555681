#pragma once
// The parts of the neighbour board where no yard may stand (filled by the map view from its
// background) and the four places kept for the tribes' yards.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/display/geometry.hpp"

namespace qf::maproom {

class Obstruction {
 public:
  Obstruction() = delete;
  static const std::array<Rect, 4> Reserved;

  static const std::vector<Rect>& Obstructions();
  static void Clear();
  static void Register(const Rect& area);
  // Strictly inside some blocked area: a point on an edge is free.
  static bool pointIsBlocked(double x, double y);
  // Changes with every Clear and Register, so a cache of blocked cells knows when to drop.
  static std::uint64_t version();
};

}  // namespace qf::maproom
