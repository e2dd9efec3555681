#pragma once
// Where no base may stand on the realm's and the descent's boards: the obstacle areas of the
// map picture in view (the same register the first map's board reads, so the shared cell
// index sees them), the areas kept aside, and the ten fixed slots of the realm's tribes.
#include <array>
#include <vector>

#include "platform/display/geometry.hpp"

namespace qf::maproom_ashdeep {

class Obstruction {
 public:
  Obstruction() = delete;
  static constexpr double kSlotSide = 160;
  // A tribe base takes slot (base id mod 10); x and y are the slot's corner on the board.
  static const std::array<Point, 10> Slots;

  static const std::vector<Rect>& Obstructions();
  // The four areas kept aside, then those registered as reserved.
  static const std::vector<Rect>& Reserved();
  // Empties the obstacle areas; the reserved ones stay.
  static void Clear();
  static void Register(const Rect& area, bool reserved = false);
  // Strictly inside some obstacle area: a point on an edge is free.
  static bool pointIsBlocked(double x, double y);
};

}  // namespace qf::maproom_ashdeep
