/*
 * Converts between yard and screen coordinates and keeps one bit per 5-unit cell for ground that
 * is taken. Block writes the bits, Blocked reads one, FootprintBlocked tests a building's
 * rectangles through Blocked, and FindSpace scans the yard with that test. The cells belong to the
 * current game context.
 */
#include "rendering/GRID.hpp"

#include <cmath>

#include "platform/core/value.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/LOGGER.hpp"

namespace qf {

namespace {
struct GridState {
  std::vector<std::uint32_t> grid = std::vector<std::uint32_t>(GRID::kCells, 0);
};
GridState& grid() { return GameContext::current().service<GridState>(); }

// The cell of a yard point, cut toward zero like the runtime's int().
void cellOf(double x, double y, long long& cx, long long& cy) {
  // The clamp keeps the cast to an integer defined for huge coordinates. Cutting toward zero puts
  // x = -1303 (-0.6 cells) in cell 0, not -1.
  cx = static_cast<long long>(std::trunc(std::clamp((x + 1300) / GRID::kCellSize, -1e15, 1e15)));
  cy = static_cast<long long>(std::trunc(std::clamp((y + 1300) / GRID::kCellSize, -1e15, 1e15)));
}
bool inGrid(long long cx, long long cy) {
  return cx >= 0 && cy >= 0 && cx < GRID::_rowOffset && cy < GRID::kRows;
}
}  // namespace

Point GRID::ToISO(double x, double y, double z) { return {std::floor(x - y), std::floor((x + y) / 2 - z)}; }

// Rounding up undoes the floor in ToISO for whole yard points: (10, 5) projects to (5, 7), which
// gives 9.5 and 4.5 here and so (10, 5) again.
Point GRID::FromISO(double sx, double sy) { return {std::ceil(sx / 2 + sy), std::ceil(sy - sx / 2)}; }

Point GRID::GlobalLocal(Point p, int size) {
  return {std::trunc((p.x + 1300) / size), std::trunc((p.y + 1300) / size)};
}

// Returns the middle of the cell: cell 0 at size 5 gives -1297.5.
Point GRID::LocalGlobal(Point cell, int size) {
  return {std::trunc(cell.x * size - 1300) + size / 2.0, std::trunc(cell.y * size - 1300) + size / 2.0};
}

void GRID::CreateGrid() { grid().grid.assign(kCells, 0); }

const std::vector<std::uint32_t>& GRID::cells() { return grid().grid; }

void GRID::Block(const Rect& rect, bool blocked) {
  Point corner = FromISO(rect.x, rect.y);
  auto& g = grid().grid;
  // Steps from the corner in whole cells, so a width of 12 visits offsets 0, 5 and 10. Cells off
  // the grid are skipped.
  for (double dx = 0; dx < rect.width; dx += kCellSize) {
    for (double dy = 0; dy < rect.height; dy += kCellSize) {
      long long cx, cy;
      cellOf(corner.x + dx, corner.y + dy, cx, cy);
      if (!inGrid(cx, cy)) continue;
      std::uint32_t& w = g[static_cast<std::size_t>(cx + cy * _rowOffset)];
      w = blocked ? (w | 1u) : (w & ~1u);
    }
  }
  Clear();
}

int GRID::Blocked(Point p, bool bounded, bool ignoreBounds) {
  long long cx, cy;
  cellOf(p.x, p.y, cx, cy);
  if (!inGrid(cx, cy)) return OUTSIDE_GRID;
  // ignoreBounds lifts the yard limit but not the grid limit above. The far yard edges are
  // exclusive.
  if (bounded && !ignoreBounds) {
    double halfW = std::trunc(GLOBAL::_mapWidth() * 0.5), halfH = std::trunc(GLOBAL::_mapHeight() * 0.5);
    if (p.x < -halfW || p.x >= halfW || p.y < -halfH || p.y >= halfH) return OUTSIDE_YARD;
  }
  return static_cast<int>(grid().grid[static_cast<std::size_t>(cx + cy * _rowOffset)] & 1u);
}

// Any non-zero state counts as blocked, off-yard and off-grid included. An empty list is never
// blocked.
bool GRID::FootprintBlocked(const std::vector<Rect>& rects, Point screen, bool bounded, bool ignoreBounds) {
  Point a = FromISO(screen.x, screen.y);
  for (const Rect& r : rects)
    for (double dx = 0; dx < r.width; dx += kCellSize)
      for (double dy = 0; dy < r.height; dy += kCellSize)
        if (Blocked({dx + r.x + a.x, dy + r.y + a.y}, bounded, ignoreBounds) > 0) return true;
  return false;
}

bool GRID::FindSpace(IGridPlaceable& building) {
  double w = GLOBAL::_mapWidth(), h = GLOBAL::_mapHeight();
  // Candidates lie 10 yard units apart, starting at the yard's low corner, with y advancing
  // fastest.
  for (int c = 0; c < 120; ++c) {
    for (int r = 0; r < 100; ++r) {
      Point p = ToISO(-w / 2 + 10 * c, -h / 2 + 10 * r, 0);
      if (FootprintBlocked(building.gridFootprint(), p, true)) continue;
      LOGGER::Log("err", "GRID.FindSpace " + std::to_string(c) + ", " + std::to_string(r) + ", " +
                             value::numberToText(p.x) + ", " + value::numberToText(p.y));
      building.gridMoveTo(p);
      building.GridCost(true);
      return true;
    }
  }
  return false;
}

}  // namespace qf
