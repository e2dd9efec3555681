#include "maproom_advanced/MapRoomPopup.hpp"

#include <algorithm>
#include <cmath>

#include "alliances/POWERUPS.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/stage.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"

namespace qf {

namespace {

enum Direction { N, NE, SE, S, SW, NW };

// One step from a column of the given parity (odd columns sit half a cell lower).
Point step(Point p, Direction d) {
  const bool odd = static_cast<long long>(p.x) % 2 != 0;
  static constexpr int even[6][2] = {{0, -1}, {1, -1}, {1, 0}, {0, 1}, {-1, 0}, {-1, -1}};
  static constexpr int oddCol[6][2] = {{0, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
  const int(&o)[2] = odd ? oddCol[d] : even[d];
  return Point{p.x + o[0], p.y + o[1]};
}

// The ring walked from its top cell, k steps in each direction in turn.
std::vector<Point> walk(int x, int y, int k, const Direction (&order)[6]) {
  std::vector<Point> out;
  out.reserve(static_cast<std::size_t>(6 * k));
  Point p{static_cast<double>(x), static_cast<double>(y - k)};
  for (Direction d : order)
    for (int i = 0; i < k; ++i) {
      out.push_back(p);
      p = step(p, d);
    }
  return out;
}

}  // namespace

std::vector<Point> MapRoomPopup::RingPositions(int x, int y, int k) {
  const bool odd = x % 2 != 0;
  auto at = [&](double dx, double dy) { return Point{x + dx, y + dy}; };
  if (k == 1) {
    if (odd) return {at(-1, 0), at(0, -1), at(1, 1), at(-1, 1), at(0, 1), at(1, 0)};
    return {at(-1, -1), at(0, -1), at(1, -1), at(-1, 0), at(0, 1), at(1, 0)};
  }
  if (k <= 3) {
    static constexpr Direction clockwise[6] = {SE, S, SW, NW, N, NE};
    return walk(x, y, k, clockwise);
  }
  if (k <= 6) {
    static constexpr Direction counter[6] = {SW, S, SE, NE, N, NW};
    return walk(x, y, k, counter);
  }
  // Six sides of k cells, each from its corner to before the next one.
  auto h = [odd](double v) { return odd ? std::ceil(v) : std::floor(v); };
  const double kk = k;
  std::vector<Point> out;
  out.reserve(static_cast<std::size_t>(6 * k));
  for (int j = 0; j < k; ++j) out.push_back(at(kk, h(-kk / 2) + j));
  for (int j = 0; j < k; ++j) out.push_back(at(-kk, h(kk / 2) - j));
  for (int j = 0; j < k; ++j) out.push_back(at(-kk + j, h(-(kk + j) / 2)));
  for (int j = 0; j < k; ++j) out.push_back(at(j, -kk + h(j / 2.0)));
  for (int j = 0; j < k; ++j) out.push_back(at(kk - j, h((kk + j) / 2)));
  for (int j = 0; j < k; ++j) out.push_back(at(-j, kk + h(-j / 2.0)));
  return out;
}

std::shared_ptr<MapRoomCell> MapRoomPopup::GetCell(int x, int y) const {
  const int w = MapRoom::_mapWidth(), hgt = MapRoom::_mapHeight();
  if (x >= w) x -= w;
  if (x < 0) x += w;
  if (y >= hgt) y -= hgt;
  if (y < 0) y += hgt;
  for (const auto& c : _cells)
    if (c && c->X == x && c->Y == y) return c;
  std::shared_ptr<MapRoomCell> home = MapRoom::state().homeCell.lock();
  if (home && home->X == x && home->Y == y) return home;
  return nullptr;
}

std::vector<CellData> MapRoomPopup::GetCellsInRange(int x, int y, int range) const {
  std::vector<CellData> out;
  if (range <= 0) return out;
  out.reserve(static_cast<std::size_t>(3 * range * (range + 1)));
  for (int k = 1; k <= range; ++k)
    for (const Point& p : RingPositions(x, y, k))
      out.push_back({GetCell(static_cast<int>(p.x), static_cast<int>(p.y)), k});
  return out;
}

void MapRoomPopup::ShowRange(MapRoomCell& centre, int range) {
  if (_dragged || centre.water()) return;
  if (!centre._over) centre._glowAlpha = 0.5;
  centre._inRange = true;
  for (const CellData& entry : GetCellsInRange(centre.X, centre.Y, range)) {
    if (!entry.cell || entry.cell->water()) continue;
    MapRoomCell& c = *entry.cell;
    if (!c._over) c._glowAlpha = entry.range <= 10 ? 0.5 : std::max(c._glowAlpha, 0.35);
    c._inRange = true;
  }
}

void MapRoomPopup::UpdateRange() {
  if (!_dragged)
    for (const auto& c : _cells) {
      c->_glowAlpha = c->_over ? 0.5 : 0;
      c->_inRange = false;
    }
  if (MapRoom::_viewOnly()) return;
  const Point home = GLOBAL::_mapHome();
  auto reach = [](const MapRoomCell& c) {
    return static_cast<int>(POWERUPS::Apply(POWERUPS::ALLIANCE_DECLAREWAR, static_cast<double>(c.flingerRange())));
  };
  bool homeOnField = false;
  for (const auto& c : _cells) {
    if (c->mine() == 0 || c->baseType <= 0 || c->flingerRange() <= 0) continue;
    ShowRange(*c, reach(*c));
    if (c->X == home.x && c->Y == home.y) homeOnField = true;
  }
  const std::shared_ptr<MapRoomCell> fallback = MapRoom::state().homeCell.lock();
  if (!homeOnField && fallback && fallback->mine() != 0 && fallback->baseType > 0)
    ShowRange(*fallback, reach(*fallback));
}

}  // namespace qf

namespace qf {

namespace {

bool fullScreenStage() {
  const auto& stage = GLOBAL::stage();
  return stage && stage->displayState() != DisplayState::Normal;
}

int wrapInto(int v, int n) {
  if (v < 0) v += n;
  if (v >= n) v -= n;
  return v;
}

}  // namespace

void MapRoomPopup::Setup(Point home) {
  setUp = true;
  centre = home;
  _fullScreen = fullScreenStage();
  GenerateCells(static_cast<int>(home.x), static_cast<int>(home.y));
}

void MapRoomPopup::GenerateCells(int cx, int cy) {
  LOGGER::Log("log", "MapRoomPopup.GenerateCells " + std::to_string(cx) + "," + std::to_string(cy));
  _cells.clear();
  _sortArray.clear();
  _cellCountX = _fullScreen ? 18 : 16;
  _cellCountY = _fullScreen ? 15 : 14;
  const bool odd = cx % 2 != 0;
  const int dx = _fullScreen ? (odd ? -8 : -7) : (odd ? -4 : -5);
  const int dy = _fullScreen ? -8 : -7;
  _field = _fullScreen ? (odd ? Point{-125, 18} : Point{-9, 54}) : (odd ? Point{209, 7} : Point{101, 40});
  for (int i = 0; i < _cellCountX; ++i)
    for (int j = 0; j < _cellCountY; ++j) {
      auto c = std::make_shared<MapRoomCell>();
      c->posX = std::trunc(i * kColumnStep - 450);
      c->posY = std::trunc(j * kRowStep - 375) + (i % 2 == 0 ? kRowStep / 2 : 0);
      c->setCellXY(i + cx + dx, j + cy + dy);
      c->depth = static_cast<int>(c->posY * 1000 + c->posX);
      _sortArray.push_back(c.get());
      _cells.push_back(std::move(c));
    }
  std::stable_sort(_sortArray.begin(), _sortArray.end(),
                   [](const MapRoomCell* a, const MapRoomCell* b) { return a->depth < b->depth; });
  _fallbackHomeCell = std::make_shared<MapRoomCell>();
  const Point home = GLOBAL::_mapHome();
  _fallbackHomeCell->setCellXY(static_cast<int>(home.x), static_cast<int>(home.y));
}

void MapRoomPopup::refresh(MapRoomCell& cell, bool force) {
  if (cell._dataAge > 0 || (cell._updated && !force)) return;
  if (MapRoom::Record record = MapRoom::GetCell(cell.X, cell.Y)) cell.Setup(std::move(record));
}

void MapRoomPopup::Update(bool force) {
  ++updates;
  if (force) ++forcedUpdates;
  if (_fullScreen && !fullScreenStage()) {
    _fullScreen = false;
    MapRoomManager::instance().ResizeHandler();
    return;
  }
  if (_fallbackHomeCell) refresh(*_fallbackHomeCell, force);
  const int width = MapRoom::_mapWidth(), height = MapRoom::_mapHeight();
  const double w = _cellCountX * kColumnStep, h = _cellCountY * kRowStep;
  bool anyMoved = false;
  for (const auto& cell : _cells) {
    MapRoomCell& c = *cell;
    bool moved = false;
    int x = c.X, y = c.Y;
    if (_field.x + c.posX > w - 562.5) {
      c.posX -= w;
      x -= _cellCountX;
      if (x < 0) x += width;
      moved = true;
    }
    if (_field.y + c.posY > h - 375) {
      c.posY -= h;
      y -= _cellCountY;
      if (y < 0) y += height;
      moved = true;
    }
    if (_field.x + c.posX < -562.5) {
      c.posX += w;
      x += _cellCountX;
      if (x > width - 1) x -= width;
      moved = true;
    }
    if (_field.y + c.posY < -375) {
      c.posY += h;
      y += _cellCountY;
      if (y > height - 1) y -= height;
      moved = true;
    }
    x = wrapInto(x, width);
    y = wrapInto(y, height);
    if (x != c.X || y != c.Y) moved = true;
    c.setCellXY(x, y);
    if (moved) {
      c.Reset();
      anyMoved = true;
    }
    refresh(c, force);
    c.depth = static_cast<int>(c.posY * 1000 + c.posX);
  }
  if (anyMoved) {
    std::stable_sort(_sortArray.begin(), _sortArray.end(),
                     [](const MapRoomCell* a, const MapRoomCell* b) { return a->depth < b->depth; });
    ++resorts;
  }
  UpdateRange();
}

void MapRoomPopup::Tick() {
  ++ticks;
  for (const auto& c : _cells) c->Tick();
  Update();
}

void MapRoomPopup::JumpTo(Point p) {
  jumps.push_back(p);
  GenerateCells(static_cast<int>(p.x), static_cast<int>(p.y));
  Update();
}

void MapRoomPopup::ContainerClick(Point pointer) {
  _dragged = false;
  _pressed = true;
  _containerClickPoint = _containerStartPoint = _field;
  _mouseClickPoint = pointer;
}

void MapRoomPopup::ContainerMove(Point pointer) {
  if (!_pressed) return;
  const Point to{std::trunc(_containerClickPoint.x + pointer.x - _mouseClickPoint.x),
                 std::trunc(_containerClickPoint.y + pointer.y - _mouseClickPoint.y)};
  if (!(to == _field)) _field = to;
  if (std::hypot(to.x - _containerStartPoint.x, to.y - _containerStartPoint.y) > 10) _dragged = true;
  Update();
}

void MapRoomPopup::ContainerRelease() {
  _pressed = false;
  _dragged = false;
}

void MapRoomPopup::ShowAttack(IMapRoomCell* cell) {
  SOUNDS::Play("click1");
  if (auto* c = dynamic_cast<MapRoomCell*>(cell)) {
    if (c->isProtected) {
      GLOBAL::Message(KEYS::Get("newmap_dp"));
      return;
    }
    if (c->truce > GLOBAL::Timestamp()) {
      GLOBAL::Message(KEYS::Get("newmap_truce"));
      return;
    }
  }
  attackPopups.push_back(cell);
}

}  // namespace qf
