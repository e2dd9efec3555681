/*
 * Places the realm's bases on a 90-pixel grid and puts off building their art until it is about to
 * be drawn. Tribe entries come from the yard's own list and neighbours from the server's; both
 * become deferred markers that setMapCoords gives a cell. A render hook then calls buildWithin
 * before each draw. Tribes have fixed slots, while neighbours search for a free cell around a
 * start worked out from their id and seed, so the same base starts from the same place.
 */
#include "maproom_ashdeep/PlayerLayer.hpp"

#include <algorithm>
#include <exception>
#include <functional>

#include "ai/WMBASE.hpp"
#include "maproom_ashdeep/BaseMarkers.hpp"
#include "maproom_ashdeep/BaseObject.hpp"
#include "maproom_ashdeep/Obstruction.hpp"
#include "maproom_ashdeep/PlayerHandler.hpp"
#include "platform/display/render.hpp"
#include "shell/GLOBAL.hpp"
#include "yard/BASE.hpp"

namespace qf::maproom_ashdeep {

namespace {

// Keeps the remainder from going negative, as % does for a negative id: -3 by 10 gives 7. A
// modulus of zero or less gives 0 instead of dividing by it.
std::int64_t positiveMod(std::int64_t a, std::int64_t m) { return m <= 0 ? 0 : ((a % m) + m) % m; }

// Builds the markers coming into the drawn area before the board is drawn: a full board holds
// far more markers than its view shows, and their trees are most of what making one costs.
class BuildInView : public RenderHook {
 public:
  explicit BuildInView(PlayerLayer& board) : board_(board) {}
  void render(const DisplayObject&, RenderContext& ctx, const std::function<void(RenderContext&)>& draw) override {
    Matrix toBoard = ctx.matrix;
    // The clip is in the target's pixels and is taken back to board coordinates. A matrix that
    // cannot be inverted skips the building, but the board is still drawn.
    if (toBoard.invert()) {
      const IntRect& c = ctx.clip;
      board_.buildWithin(toBoard.transformRect(
          {static_cast<double>(c.x), static_cast<double>(c.y), static_cast<double>(c.width), static_cast<double>(c.height)}));
    }
    draw(ctx);
  }

 private:
  PlayerLayer& board_;
};

// A tribe entry is left out when its flag is anything but false or 0; a missing flag too.
bool standing(const WMBASE::WildBaseRecord& b) { return b.destroyed == 0; }

}  // namespace

// init runs on the finished object, where virtual calls reach the overrides of this class.
std::shared_ptr<PlayerLayer> PlayerLayer::create() {
  auto layer = std::make_shared<PlayerLayer>();
  layer->init();
  return layer;
}

PlayerLayer::PlayerLayer()
    : maproom::PlayerLayer([] {
        // The base class is built before bridge_ exists, so the record is looked up here and once
        // more for the member. With no map open the own marker gets id and seed 0.
        const auto b = openBridge();
        return PlayerBase::create(b ? b->playerBaseID : 0, b ? b->playerBaseSeed : 0);
      }()),
      bridge_(openBridge()) {
  _playersLimit = kPlayersLimit;
  _wmbToDisplay = kTribesToDisplay;
  mapWidth = mapHeight = 1200;
  setRenderHook(std::make_shared<BuildInView>(*this));
}

// The cast relies on both lists holding nothing but the served markers made by the two factories
// below.
void PlayerLayer::buildWithin(const Rect& area) {
  for (const auto* list : {&basesWM, &basesForeign})
    for (const MarkerPtr& m : *list) {
      auto& marker = static_cast<maproom::ServedMarker&>(*m);
      if (marker.hasArt()) continue;
      // The reach is relative to the marker, so it is moved to the marker's place before it is
      // compared with the area.
      Rect r = marker.reach();
      r.x += marker.x();
      r.y += marker.y();
      if (!r.intersected(area).empty()) marker.ensureArt();
    }
}

std::shared_ptr<MapRoomBridge> PlayerLayer::bridge() const { return bridge_; }

maproom::model::BaseObjectPtr PlayerLayer::makeRecord(const Json& entry) const { return BaseObject::create(entry); }
std::shared_ptr<maproom::ServedMarker> PlayerLayer::makeTribeMarker() const { return WildMonsterBase::createDeferred(); }
std::shared_ptr<maproom::ServedMarker> PlayerLayer::makeNeighbourMarker() const {
  return ForeignBase::createDeferred();
}

PlayerLayer::Json PlayerLayer::tribeEntries() const {
  Json entries = Json::array();
  try {
    // The limit is inclusive: a yard of level 30 gets tribes from level 20 up.
    const std::int64_t lowest = static_cast<std::int64_t>(BASE::_baseLevel()) - kTribeLevelsBelow;
    for (const WMBASE::WildBaseRecord& b : WMBASE::_bases()) {
      if (!b.tribe || !standing(b) || b.level < lowest) continue;
      entries.push_back(Json{{"baseid", b.baseid},
                             {"level", b.level},
                             {"type", b.tribe->type},
                             {"description", b.tribe->description},
                             {"pic", b.tribe->profilepic},
                             {"basename", b.tribe->name},
                             {"wm", 1},
                             {"friend", 0}});
    }
  } catch (const std::exception& e) {
    // Entries gathered before the failure are still returned, so the board shows what it has.
    log(std::string("PlayerLayer WM: ") + e.what());
  }
  return entries;
}

bool PlayerLayer::mergeNeighbours(const Json& bases) {
  // With 170 neighbours held and a limit of 180, the first 10 records are read, however long the
  // list is. A full board reads none, so its known neighbours are not refreshed here.
  const int room = _playersLimit - static_cast<int>(basesForeign.size());
  if (room <= 0 || !bases.is_array()) return false;
  // Only the first records up to the room left are read, known ones included.
  const std::size_t n = std::min(bases.size(), static_cast<std::size_t>(room));
  for (std::size_t i = 0; i < n; ++i) {
    const Json& entry = bases[i];
    const std::int64_t id = value::toInt64(entry.is_object() ? entry.value("baseid", Json(0)) : Json(0));
    if (auto known = recordFor(id)) {
      // A known base is refreshed in place and keeps its marker and cell.
      known->Update(entry);
      known->online = known->savedRecently(GLOBAL::Timestamp());
      continue;
    }
    addNeighbour(id, entry);
  }
  return true;
}

// Id 23 takes slot (145, 890): 145 / 90 cuts to column 1 and (890 - 130) / 90 to row 8, which
// cellPixel puts at (120, 750).
PlayerLayer::Cell PlayerLayer::tribeCell(std::int64_t baseid) {
  const Point& slot = Obstruction::Slots[static_cast<std::size_t>(positiveMod(baseid, 10))];
  return {static_cast<int>(slot.x / divisor), static_cast<int>((slot.y - kTribeRowsFrom) / divisor)};
}

Point PlayerLayer::cellPixel(int x, int y, int jitter) {
  return {kOffset + divisor * x + jitter, kOffset + divisor * y + jitter};
}

// Returns false when no place is found, and then the marker's cell and position are left as they
// were.
bool PlayerLayer::setMapCoords(const MarkerPtr& marker, bool tribe) {
  if (!marker) return false;
  if (marker == player) {
    // The own yard keeps the cell (0, 0), which no search reaches, at its fixed place.
    marker->mapX = marker->mapY = 0;
    cells_.add(0, 0);
    marker->setPosition(kOwnBaseAt.x, kOwnBaseAt.y);
    return true;
  }
  Cell cell;
  int jitter = 0;
  if (tribe) {
    cell = tribeCell(marker->yardId());
    // Ids with the same last digit share a slot: after 203 is placed, 213 is refused and not moved
    // elsewhere.
    for (const MarkerPtr& placed : basesWM)
      if (placed->mapX == cell.x && placed->mapY == cell.y) return false;
  } else {
    // A side of 1200 gives 1200 / 90 - 2, cut to 11, so neighbours may take columns and rows 3 to
    // 10. Id 25 starts its search at column 1 + 25 mod 11 = 4.
    const int w = static_cast<int>(mapWidth / divisor - 2), h = static_cast<int>(mapHeight / divisor - 2);
    const int startX = 1 + static_cast<int>(positiveMod(marker->yardId(), w));
    const int startY = 1 + static_cast<int>(positiveMod(marker->yardSeed(), h));
    // Strictly inside the rectangle from (2, 2), w - 2 wide and h - 2 high.
    const auto inside = [w, h](int x, int y) { return x > 2 && x < w && y > 2 && y < h; };
    if (!cells_.findFree(startX, startY, kRadius, inside, static_cast<int>(divisor), cell.x, cell.y)) return false;
    // From 0 to 44, less than half a cell, and the same on both axes. It breaks up the grid's look
    // without carrying a marker into the next cell.
    jitter = static_cast<int>(positiveMod(marker->yardId(), kJitter));
  }
  marker->mapX = cell.x;
  marker->mapY = cell.y;
  // Tribes are recorded as well, so the search for later neighbours knows their cells.
  cells_.add(cell.x, cell.y);
  const Point at = cellPixel(cell.x, cell.y, jitter);
  marker->setPosition(at.x, at.y);
  return true;
}

}  // namespace qf::maproom_ashdeep
