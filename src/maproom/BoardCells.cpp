/*
 * Counts the markers in each cell and remembers which cells are blocked, so that findFree can test
 * many cells cheaply. Cells of the 17 by 17 board use flat arrays; the others use a map for their
 * counts and ask Obstruction each time.
 */
#include "maproom/BoardCells.hpp"

#include <algorithm>

#include "maproom/Obstruction.hpp"

namespace qf::maproom {

// Cell (3, 2) has index 2 * 17 + 3 = 37. An outside cell gets a zero entry on first use, which
// occupied avoids by calling find.
int& BoardCells::count(int x, int y) { return inside(x, y) ? counts_[y * kSide + x] : outside_[key(x, y)]; }

bool BoardCells::occupied(int x, int y) const {
  if (inside(x, y)) return counts_[y * kSide + x] > 0;
  auto it = outside_.find(key(x, y));
  return it != outside_.end() && it->second > 0;
}

bool BoardCells::blocked(int x, int y, int step) {
  if (!inside(x, y)) return Obstruction::pointIsBlocked(static_cast<double>(step) * x, static_cast<double>(step) * y);
  // One version covers the whole cache, so a change of obstructions resets all cells before one is
  // read. The cache does not record step, so callers must keep to one value.
  if (blockedVersion_ != Obstruction::version()) {
    std::fill(blocked_.begin(), blocked_.end(), -1);
    blockedVersion_ = Obstruction::version();
  }
  signed char& b = blocked_[y * kSide + x];
  if (b < 0) b = Obstruction::pointIsBlocked(static_cast<double>(step) * x, static_cast<double>(step) * y) ? 1 : 0;
  return b == 1;
}

bool BoardCells::findFree(int startX, int startY, int radius, const std::function<bool(int, int)>& inside, int step,
                          int& outX, int& outY) {
  // The start cell is tested without the caller's `inside`, which applies to the rings only.
  if (isFree(startX, startY, step)) {
    outX = startX, outY = startY;
    return true;
  }
  for (int r = 1; r <= radius; ++r) {
    for (int dx = -r; dx <= r; ++dx) {
      // Inside a column only the ring's two ends are new, except on its two edge columns:
      // the cells within were turned down by the nearer rings.
      const bool edge = dx == -r || dx == r;
      // At r = 2, column dx = 0 tests dy -2 and 2, while column dx = 2 tests all five rows from -2
      // to 2.
      for (int dy = -r; dy <= r; dy += edge ? 1 : 2 * r) {
        const int x = startX + dx, y = startY + dy;
        if (inside(x, y) && isFree(x, y, step)) {
          outX = x, outY = y;
          return true;
        }
      }
    }
  }
  return false;
}

void BoardCells::clear() {
  // The blocked answers stay, since they depend on the obstructions and not on the markers.
  std::fill(counts_.begin(), counts_.end(), 0);
  outside_.clear();
}

}  // namespace qf::maproom
