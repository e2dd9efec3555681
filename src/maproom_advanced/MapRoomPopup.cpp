/*
 * Finds the cells around a place on the map's hexagonal grid and lights those within reach of the
 * player's yards. Positions are listed ring by ring, and a position becomes a cell through an
 * index of the field. The index is a snapshot: GetCell, GetCellsInRange, ShowRange and UpdateRange
 * rebuild it before they search, while lookUp reads it as it stands.
 */
#include "maproom_advanced/MapRoomPopup.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "alliances/POWERUPS.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {

namespace {

// The order is that of the columns in both offset tables of step, which a direction indexes
// directly.
enum Direction { N, NE, SE, S, SW, NW };

// One step from a column of the given parity (odd columns sit half a cell lower).
Point step(Point p, Direction d) {
  // Compared with 0 rather than 1 because the remainder of a negative odd column is -1.
  const bool odd = static_cast<long long>(p.x) % 2 != 0;
  static constexpr int even[6][2] = {{0, -1}, {1, -1}, {1, 0}, {0, 1}, {-1, 0}, {-1, -1}};
  static constexpr int oddCol[6][2] = {{0, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
  const int(&o)[2] = odd ? oddCol[d] : even[d];
  return Point{p.x + o[0], p.y + o[1]};
}

// The ring walked from its top cell, k steps in each direction in turn.
void walk(int x, int y, int k, const Direction (&order)[6], std::vector<Point>& out) {
  Point p{static_cast<double>(x), static_cast<double>(y - k)};
  for (Direction d : order)
    for (int i = 0; i < k; ++i) {
      // Stored before the step, so the walk ends back on the top cell without listing it twice.
      // Around (0, 0) with k = 2 it gives (0,-2), (1,-2), (2,-1), (2,0) and so on to (-1,-2), 12
      // cells.
      out.push_back(p);
      p = step(p, d);
    }
}

}  // namespace

// A ring has 6k cells, none for k of 0 or less, and is not wrapped at the world's edge. The order
// depends on k: a fixed list for 1, clockwise from the top for 2 and 3, counter-clockwise for 4 to
// 6, side by side beyond.
void MapRoomPopup::RingPositions(int x, int y, int k, std::vector<Point>& out) {
  out.clear();
  const bool odd = x % 2 != 0;
  auto at = [&](double dx, double dy) { out.push_back(Point{x + dx, y + dy}); };
  if (k == 1) {
    if (odd) {
      for (const auto& [dx, dy] : {std::pair{-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {0, 1}, {1, 0}}) at(dx, dy);
    } else {
      for (const auto& [dx, dy] : {std::pair{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 1}, {1, 0}}) at(dx, dy);
    }
    return;
  }
  if (k <= 3) {
    static constexpr Direction clockwise[6] = {SE, S, SW, NW, N, NE};
    return walk(x, y, k, clockwise, out);
  }
  if (k <= 6) {
    static constexpr Direction counter[6] = {SW, S, SE, NE, N, NW};
    return walk(x, y, k, counter, out);
  }
  // Six sides of k cells, each from its corner to before the next one.
  auto h = [odd](double v) { return odd ? std::ceil(v) : std::floor(v); };
  const double kk = k;
  // Half rows round down from an even column and up from an odd one. With k = 7 this side covers
  // rows -4 to 2 from an even column, and -3 to 3 from an odd one.
  for (int j = 0; j < k; ++j) at(kk, h(-kk / 2) + j);
  for (int j = 0; j < k; ++j) at(-kk, h(kk / 2) - j);
  for (int j = 0; j < k; ++j) at(-kk + j, h(-(kk + j) / 2));
  for (int j = 0; j < k; ++j) at(j, -kk + h(j / 2.0));
  for (int j = 0; j < k; ++j) at(kk - j, h((kk + j) / 2));
  for (int j = 0; j < k; ++j) at(-j, kk + h(-j / 2.0));
}

std::vector<Point> MapRoomPopup::RingPositions(int x, int y, int k) {
  std::vector<Point> out;
  out.reserve(static_cast<std::size_t>(6 * std::max(k, 0)));
  RingPositions(x, y, k, out);
  return out;
}

// The field by world position: the first cell of the field at each place, so that a look-up
// answers as a search of the field in its order would. Built for each query (cells move only
// between queries).
void MapRoomPopup::buildIndex() const {
  const int w = MapRoom::_mapWidth(), h = MapRoom::_mapHeight();
  index_.assign(static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0)), -1);
  // Walked backwards so that the lowest index is written last and wins when two cells share a
  // place. Places without a cell keep -1.
  for (int i = static_cast<int>(_cells.size()) - 1; i >= 0; --i) {
    const MapRoomCell* c = _cells[static_cast<std::size_t>(i)].get();
    if (c && c->X >= 0 && c->X < w && c->Y >= 0 && c->Y < h)
      index_[static_cast<std::size_t>(c->X) * static_cast<std::size_t>(h) + static_cast<std::size_t>(c->Y)] = i;
  }
}

MapRoomCell* MapRoomPopup::lookUp(int x, int y) const {
  const int w = MapRoom::_mapWidth(), hgt = MapRoom::_mapHeight();
  // One wrap each way: in a world 100 wide, 103 becomes 3 and -3 becomes 97, but 250 becomes 150
  // and goes to the plain search below.
  if (x >= w) x -= w;
  if (x < 0) x += w;
  if (y >= hgt) y -= hgt;
  if (y < 0) y += hgt;
  if (x >= 0 && x < w && y >= 0 && y < hgt) {
    const int i = index_[static_cast<std::size_t>(x) * static_cast<std::size_t>(hgt) + static_cast<std::size_t>(y)];
    if (i >= 0) return _cells[static_cast<std::size_t>(i)].get();
  } else {
    // Still off the world after one wrap: only a cell not yet brought back can sit there.
    for (const auto& c : _cells)
      if (c && c->X == x && c->Y == y) return c.get();
  }
  // Reached when the field has no cell there; the home yard can still answer while it lies outside
  // the field.
  if (_fallbackHomeCell && _fallbackHomeCell->X == x && _fallbackHomeCell->Y == y) return _fallbackHomeCell.get();
  MapRoomCell* home = MapRoom::homeCell();
  if (home && home->X == x && home->Y == y) return home;
  return nullptr;
}

std::shared_ptr<MapRoomCell> MapRoomPopup::GetCell(int x, int y) const {
  buildIndex();
  MapRoomCell* c = lookUp(x, y);
  return c ? c->shared_from_this() : nullptr;
}

std::vector<CellData> MapRoomPopup::GetCellsInRange(int x, int y, int range) const {
  std::vector<CellData> out;
  if (range <= 0) return out;
  // The sum of 6k over the rings 1 to range: 18 for range 2, 330 for range 10.
  out.reserve(static_cast<std::size_t>(3 * range * (range + 1)));
  buildIndex();
  forEachInRange(x, y, range, [&out](MapRoomCell* c, int k) {
    // A place without a cell is kept as a null entry with its ring number, so callers must test
    // the pointer.
    out.push_back({c ? c->shared_from_this() : nullptr, k});
  });
  return out;
}

void MapRoomPopup::ShowRange(MapRoomCell& centre, int range) {
  buildIndex();
  showRange(centre, range);
}

void MapRoomPopup::showRange(MapRoomCell& centre, int range) {
  if (_dragged || centre.water()) return;
  if (!centre._over) centre._glowAlpha = 0.5;
  centre._inRange = true;
  forEachInRange(centre.X, centre.Y, range, [](MapRoomCell* c, int k) {
    if (!c || c->water()) return;
    // Beyond ring 10 the glow is weaker, but the maximum keeps a cell at 0.5 when a nearer yard
    // has already lit it. The cell under the mouse keeps its own glow.
    if (!c->_over) c->_glowAlpha = k <= 10 ? 0.5 : std::max(c->_glowAlpha, 0.35);
    c->_inRange = true;
  });
}

void MapRoomPopup::UpdateRange() {
  // During a drag nothing is cleared, and showRange returns at once too, so the glow stays as it
  // was.
  if (!_dragged)
    for (const auto& c : _cells) {
      c->_glowAlpha = c->_over ? 0.5 : 0;
      c->_inRange = false;
    }
  if (MapRoom::_viewOnly()) return;
  const Point home = GLOBAL::_mapHome();
  auto reach = [](const MapRoomCell& c) {
    // The cast drops any fraction of a cell: a reach of 7.8 lights 7 rings.
    return static_cast<int>(POWERUPS::Apply(POWERUPS::ALLIANCE_DECLAREWAR, {static_cast<double>(c.flingerRange())}));
  };
  bool homeOnField = false;
  buildIndex();
  for (const auto& c : _cells) {
    if (c->mine() == 0 || c->baseType() <= 0 || c->flingerRange() <= 0) continue;
    showRange(*c, reach(*c));
    if (c->X == home.x && c->Y == home.y) homeOnField = true;
  }
  // A home yard outside the field can still reach cells on it. It is added only when the loop has
  // not lit it already.
  const std::shared_ptr<MapRoomCell> fallback =
      _fallbackHomeCell ? _fallbackHomeCell : MapRoom::state().homeCell.lock();
  if (!homeOnField && fallback && fallback->mine() != 0 && fallback->baseType() > 0)
    showRange(*fallback, reach(*fallback));
}

}  // namespace qf
