#pragma once
// The isometric projection between yard and screen coordinates, and the placement grid: a
// 520 by 520 cell map (5 yard units a cell) of the ground that records which spots building
// footprints take.
#include <cstdint>
#include <vector>

#include "platform/display/geometry.hpp"

namespace qf {

// What FindSpace moves: a building's footprint, its clips and its grid cost.
class IGridPlaceable {
 public:
  virtual ~IGridPlaceable() = default;
  // Rectangles in yard units relative to the anchor.
  virtual const std::vector<Rect>& gridFootprint() const = 0;
  // Moves the body, base and footprint clips to a screen point.
  virtual void gridMoveTo(Point screen) = 0;
  virtual void GridCost(bool block) = 0;
};

enum GridBlockState : int { FREE = 0, BLOCKED = 1, OUTSIDE_YARD = 2, OUTSIDE_GRID = 3 };

class GRID {
 public:
  GRID() = delete;
  static constexpr int _mapWidth = 2600;
  static constexpr int _mapHeight = 2600;
  static constexpr int kCellSize = 5;
  static constexpr int _rowOffset = 520;  // ceil(2600 / 5)
  static constexpr int kRows = 520;
  static constexpr int kCells = _rowOffset * kRows;

  static Point ToISO(double x, double y, double z);
  static Point FromISO(double sx, double sy);
  static Point GlobalLocal(Point p, int size);
  static Point LocalGlobal(Point cell, int size);

  static void CreateGrid();
  static void Cleanup() { CreateGrid(); }
  static void Clear() {}
  // rect: corner in screen coordinates, width and height in yard units.
  static void Block(const Rect& rect, bool blocked = false);
  static int Blocked(Point p, bool bounded = false, bool ignoreBounds = false);
  static bool FootprintBlocked(const std::vector<Rect>& rects, Point screen, bool bounded = false,
                               bool ignoreBounds = false);
  // Moves the building to the first free spot of the yard and blocks its footprint; false
  // when there is none.
  static bool FindSpace(IGridPlaceable& building);

  // The cell words, 0 or 1 each (for tests and tools).
  static const std::vector<std::uint32_t>& cells();
};

}  // namespace qf
