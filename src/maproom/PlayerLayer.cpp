/*
 * Keeps the neighbour board's records and markers in step with the replies it fetches. A timed
 * fetch leads to Fetched, which adds the yard's own tribes to the reply and hands it to Create;
 * tribes are merged first, then neighbours, and both get their cell from setMapCoords before a
 * marker is built. The occupied cells, the records and the markers by base id outlive a single
 * reply, so a later one adds to the board instead of rebuilding it. init must run before the first
 * merge so that the player's own marker claims its cell first. Clear empties all these collections
 * together.
 */
#include "maproom/PlayerLayer.hpp"

#include <cmath>
#include <cctype>
#include <exception>
#include <stdexcept>
#include <utility>

#include "ai/WMBASE.hpp"
#include "maproom/MapRoom.hpp"
#include "maproom/MapRoomBridge.hpp"
#include "maproom/Obstruction.hpp"
#include "maproom/views/BaseMarkers.hpp"
#include "maproom/views/MapView.hpp"
#include "platform/core/random.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/URLLoaderApi.hpp"
#include "yard/BASE.hpp"

namespace qf::maproom {

namespace {

// A tribe is listed down to this many levels under the yard, inclusive: with a yard at level 25, a
// tribe at 15 stays and one at 14 is skipped.
constexpr std::int64_t kTribeLevelsBelow = 10;

// The reserved slot a tribe's yard stands in, by the first letter of its name.
int tribeSlot(const std::string& basename) {
  // The cast to unsigned char matters because tolower is undefined for negative char values. An
  // empty name becomes '\0' and so falls to slot 0, like any letter not listed.
  const char first = basename.empty() ? '\0' : static_cast<char>(std::tolower(static_cast<unsigned char>(basename[0])));
  switch (first) {
    case 'k': return 1;
    case 'a': return 2;
    case 'd': return 3;
    default: return 0;
  }
}

// The % operator keeps the sign of its left operand, so a negative id would give a negative cell.
// For a = -7 and m = 15 the steps are -7, then 8, then 8. m must be above zero.
std::int64_t positiveMod(std::int64_t a, std::int64_t m) { return ((a % m) + m) % m; }

}  // namespace

// One source shared by all layers. While it is empty, Fetched draws the wait from cosmeticRandom
// instead.
std::function<int()>& PlayerLayer::jitterSource() {
  static std::function<int()> source;
  return source;
}

PlayerLayer::PlayerLayer(std::int64_t playerBaseID, std::int64_t playerBaseSeed, const std::string& playerPic)
    : PlayerLayer(PlayerBase::create(playerBaseID, playerBaseSeed, playerPic)) {}

PlayerLayer::PlayerLayer(std::shared_ptr<PlayerBase> own) : player(std::move(own)) { setName("players"); }

std::shared_ptr<MapRoomBridge> PlayerLayer::bridge() const { return MapRoom::BRIDGE(); }

model::BaseObjectPtr PlayerLayer::makeRecord(const Json& entry) const { return std::make_shared<model::BaseObject>(entry); }
std::shared_ptr<ServedMarker> PlayerLayer::makeTribeMarker() const { return WildMonsterBase::create(); }
std::shared_ptr<ServedMarker> PlayerLayer::makeNeighbourMarker() const { return ForeignBase::create(); }

PlayerLayer::~PlayerLayer() {
  if (loader_) loader_->Clear();
}

// Both captures are weak because the player's marker stores this listener: a strong pointer to the
// marker would keep it alive through itself. The parent check is needed since the marker may have
// left the layer by the time the mouse moves over it.
void PlayerLayer::init() {
  std::weak_ptr<PlayerBase> weak = player;
  std::weak_ptr<PlayerLayer> self = std::static_pointer_cast<PlayerLayer>(shared_from_this());
  player->addEventListener(events::kMouseMove, [weak, self](Event&) {
    auto marker = weak.lock();
    auto layer = self.lock();
    if (marker && layer && marker->parent() == layer.get()) layer->setChildIndex(marker.get(), layer->numChildren() - 1);
  });
  basesAll.push_back(player);
  addChild(player);
  setMapCoords(player);
}

// Drops the message when there is no bridge or it has no Log, so it can be called from a catch
// block without a check.
void PlayerLayer::log(const std::string& message) const {
  if (auto b = bridge(); b && b->Log) b->Log("err", message);
}

model::BaseObjectPtr PlayerLayer::recordFor(std::int64_t baseid) const {
  auto it = records_.find(baseid);
  return it == records_.end() ? nullptr : it->second;
}

PlayerLayer::MarkerPtr PlayerLayer::markerFor(std::int64_t baseid) const {
  auto it = markers_.find(baseid);
  return it == markers_.end() ? nullptr : it->second;
}

// --- the fetch ---

void PlayerLayer::Get() {
  // Without a bridge or a loader factory nothing starts and fetching_ keeps its value. An earlier
  // loader is cleared before it is replaced, and the callbacks hold the layer weakly, so a reply
  // that comes after the layer is gone does nothing.
  auto b = bridge();
  if (!b || !b->URLLoaderApi) return;
  fetching_ = true;
  if (loader_) loader_->Clear();
  loader_ = b->URLLoaderApi();
  std::weak_ptr<PlayerLayer> weak = std::static_pointer_cast<PlayerLayer>(shared_from_this());
  loader_->load(
      b->GLOBAL._apiURL() + "qf/neighbours/get", requestForm(),
      [weak](const Json& reply) {
        if (auto self = weak.lock()) self->Fetched(reply);
      },
      [weak](const std::string& why) {
        if (auto self = weak.lock()) self->Failed(why);
      });
}

void PlayerLayer::Fetched(const Json& reply) {
  try {
    GLOBAL::WaitHide();
    if (!bridge()) throw std::runtime_error("the map has closed");
    // A reply counts as good only when it has an error field that compares loosely equal to zero;
    // a missing field is treated as a failure.
    const bool good = reply.is_object() && reply.contains("error") && value::looseEqualsZero(reply["error"]);
    if (good) {
      // The reply is const, so the tribes go into a copy. They replace any wmbases the reply
      // brought.
      Json merged = reply;
      merged["wmbases"] = tribeEntries();
      bool done = false;
      // A merge that throws is caught here and not by the outer handler, so the mini map below is
      // still updated with what was merged up to then.
      try {
        Create(merged);
        done = true;
      } catch (const std::exception& e) {
        log(std::string("PlayerLayer Create: ") + e.what());
      }
      if (done) {
        fetching_ = false;
        const int jitter = jitterSource() ? jitterSource()() : static_cast<int>(cosmeticRandom().nextDouble() * kMergeJitter);
        // The stamp is set ahead by the jitter, which Tick then adds to its own wait. A merge at
        // 1000 with jitter 3 stores 1003, and Tick fetches once the time passes 1018.
        lastMerge_ = GLOBAL::Timestamp() + jitter;
        Event complete(kComplete);
        dispatchEvent(complete);
      }
    } else {
      const Json why = reply.is_object() && reply.contains("error") ? reply["error"] : reply;
      log("MAPROOMPOPUP.Get: " + (why.is_string() ? why.get<std::string>() : why.dump()));
      GLOBAL::ErrorMessage("MAPROOMPOPUP.Get 1");
    }
    updateMiniMap();
  } catch (const std::exception& e) {
    // A reply after the close finds no bridge: the logger is reached directly.
    LOGGER::Log("err", std::string("PlayerLayer: ") + e.what());
  }
}

void PlayerLayer::Failed(const std::string& why) {
  GLOBAL::WaitHide();
  log("MAPROOMPOPUP.Get HTTP " + why);
  GLOBAL::ErrorMessage("MAPROOMPOPUP.Get 2");
}

void PlayerLayer::updateMiniMap() {
  if (auto mini = miniMap.lock()) mini->Update(basesForeign, basesWM);
}

void PlayerLayer::Tick() {
  // The stamp is zero until a first merge succeeds, so the first fetch has to come from a direct
  // call to Get. The fetching_ test keeps a slow request from being cleared and started again.
  if (lastMerge_ > 0 && !fetching_ && GLOBAL::Timestamp() > lastMerge_ + kRefetchAfter) Get();
}

// --- the tribes ---

PlayerLayer::Json PlayerLayer::tribeEntries() const {
  // If reading the tribes throws, the entries gathered before that are still returned and the
  // neighbours are merged as usual.
  Json entries = Json::array();
  try {
    const std::int64_t lowest = static_cast<std::int64_t>(BASE::_baseLevel()) - kTribeLevelsBelow;
    for (const WMBASE::WildBaseRecord& b : WMBASE::_bases()) {
      if (!b.tribe || !*b.tribe || b.destroyed != 0) continue;
      if (b.level < lowest) continue;
      entries.push_back(Json{{"baseid", b.baseid},
                             {"level", b.level},
                             {"type", b.tribe->type},
                             {"description", b.tribe->description},
                             {"wm", 1},
                             {"friend", 0},
                             {"pic", b.tribe->profilepic},
                             {"basename", KEYS::Get("ai_tribe", Json{{"v1", b.tribe->name}})}});
    }
  } catch (const std::exception& e) {
    log(std::string("PlayerLayer WM: ") + e.what());
  }
  return entries;
}

// Adds the same handler for over, off and down and keeps the three ids, which Clear needs to
// remove them. Marker and layer are both captured weakly, so the listener keeps neither alive.
void PlayerLayer::listen(const MarkerPtr& marker) {
  marker->setButtonMode(true);
  marker->setUseHandCursor(true);
  std::weak_ptr<PlayerLayer> self = std::static_pointer_cast<PlayerLayer>(shared_from_this());
  std::weak_ptr<BoardMarker> weak = marker;
  auto on = [self, weak](Event& e) {
    auto layer = self.lock();
    auto m = weak.lock();
    if (layer && m) layer->stateChanged(m, e);
  };
  listeners_.push_back({marker, marker->addEventListener(BoardMarker::kOver, on),
                        marker->addEventListener(BoardMarker::kOff, on),
                        marker->addEventListener(BoardMarker::kDown, on)});
}

void PlayerLayer::stateChanged(const MarkerPtr& marker, Event& e) {
  // Only a neighbour's marker is remembered here. When another marker changes state, the
  // remembered one is set back to off, so two neighbours do not stay open together; a tribe's
  // marker closes it and leaves nothing remembered.
  auto last = lastOpened.lock();
  if (last && last->state() != BoardMarker::kOff && last != marker) last->setState(BoardMarker::kOff);
  if (marker->parent() == this) setChildIndex(marker.get(), numChildren() - 1);
  if (std::dynamic_pointer_cast<ForeignBase>(marker))
    lastOpened = marker;
  else
    lastOpened.reset();
  if (e.type() == BoardMarker::kDown) {
    // A press is passed on as an event of the layer itself with the marker as payload, so a
    // listener needs to watch only the layer.
    Event down(BoardMarker::kDown);
    down.payload = marker;
    dispatchEvent(down);
  }
}

namespace {

// Stands for a base while the board looks for its cell.
class PlacementProbe : public BoardMarker {
 public:
  PlacementProbe(model::BaseObjectPtr record, bool tribe) : tribe_(tribe) { data = std::move(record); }
  bool isTribe() const override { return tribe_; }

 private:
  bool tribe_;
};

}  // namespace

PlayerLayer::MarkerPtr PlayerLayer::placedMarker(const model::BaseObjectPtr& record, bool tribe) {
  // The cell is found before the marker is made: making its art is most of a board's cost, and
  // a base without room on the board keeps only its record.
  const auto probe = std::make_shared<PlacementProbe>(record, tribe);
  if (!setMapCoords(probe, tribe)) return nullptr;
  std::shared_ptr<ServedMarker> marker = tribe ? makeTribeMarker() : makeNeighbourMarker();
  marker->Setup(record);
  listen(marker);
  // The place is copied from the probe. Calling setMapCoords again would find the cell already
  // taken by the probe and move a neighbour elsewhere, or refuse it.
  marker->mapX = probe->mapX;
  marker->mapY = probe->mapY;
  marker->setPosition(probe->x(), probe->y());
  return marker;
}

void PlayerLayer::addToBoard(const MarkerPtr& marker) {
  addChild(marker);
  basesAll.push_back(marker);
  if (marker->data) markers_[marker->data->baseid.Get()] = marker;
}

// Known ids are skipped, so a tribe's record is not refreshed by later replies. A tribe without a
// free slot leaves no record and does not use up the limit, so it is tried again with the next
// reply.
void PlayerLayer::mergeTribes(const Json& entries) {
  if (!entries.is_array()) return;
  for (const Json& entry : entries) {
    if (wmBasesUsed >= _wmbToDisplay) break;
    const std::int64_t id = value::toInt64(entry.value("baseid", Json(0)));
    if (records_.count(id)) continue;
    auto record = makeRecord(entry);
    const MarkerPtr marker = placedMarker(record, true);
    if (!marker) continue;  // both dropped
    baseData.push_back(record);
    records_[id] = record;
    addToBoard(marker);
    basesWM.push_back(marker);
    ++wmBasesUsed;
  }
}

bool PlayerLayer::mergeNeighbours(const Json& bases) {
  // Runs over all known neighbours before the entries are read, so one that is absent from this
  // reply still has its online flag worked out anew.
  for (const model::BaseObjectPtr& r : baseData)
    if (!r->isWildMonster()) r->online = r->savedRecently(GLOBAL::Timestamp());
  if (!bases.is_array()) return true;
  // Every entry refreshes a known neighbour; only new records and markers are bounded by the
  // limit, so a full board still shows each neighbour's current state.
  for (const Json& entry : bases) {
    const std::int64_t id = value::toInt64(entry.value("baseid", Json(0)));
    if (auto known = recordFor(id)) {
      known->Update(entry);
      continue;
    }
    // The limit counts markers, not records: a neighbour that found no cell does not use up a
    // place.
    if (static_cast<int>(basesForeign.size()) >= _playersLimit) continue;
    addNeighbour(id, entry);
  }
  return true;
}

// The record is stored before a cell is looked for and stays when there is none. From then on the
// id is known, so later replies update the record without trying to place it again.
void PlayerLayer::addNeighbour(std::int64_t id, const Json& entry) {
  auto record = makeRecord(entry);
  record->online = record->savedRecently(GLOBAL::Timestamp());
  baseData.push_back(record);
  records_[id] = record;
  const MarkerPtr marker = placedMarker(record, false);
  if (!marker) return;
  addToBoard(marker);
  basesForeign.push_back(marker);
}

void PlayerLayer::Create(const Json& reply) {
  mergeTribes(reply.is_object() && reply.contains("wmbases") ? reply["wmbases"] : Json());
  if (!reply.is_object() || !reply.contains("bases")) return;
  if (!mergeNeighbours(reply["bases"])) return;
  // Newly added children lie on top, so the player's marker is raised again after each merge.
  if (player && player->parent() == this) setChildIndex(player.get(), numChildren() - 1);
}

// --- placement ---

int PlayerLayer::gridSide() const { return static_cast<int>(mapWidth / kGridStep - 2); }

Point PlayerLayer::boardPlace(const BoardMarker& marker) {
  // Shifts a neighbour by less than half a step, equally in x and y, so the board looks less
  // regular. Yard id 100 gives 100 mod 42.5 = 15, so column 5 lands at 130 + 425 + 15 = 570.
  const double offset = marker.isTribe() ? 0 : std::fmod(static_cast<double>(marker.yardId()), kGridStep / 2);
  return {kMargin + kGridStep * marker.mapX + offset, kMargin + kGridStep * marker.mapY + offset};
}

bool PlayerLayer::findFreeCell(int startX, int startY, int& outX, int& outY) {
  const auto inBox = [](int x, int y) { return x >= kBoxLow && x <= kBoxHigh && y >= kBoxLow && y <= kBoxHigh; };
  return cells_.findFree(startX, startY, kRings, inBox, static_cast<int>(kGridStep), outX, outY);
}

// A neighbour's start cell follows from its id and seed, so the same base begins its search at the
// same cell each time. A marker's place is changed and its cell claimed only on success; on false
// both are untouched.
bool PlayerLayer::setMapCoords(const MarkerPtr& marker, bool tribe) {
  if (!marker) return false;
  int x = 0, y = 0;
  if (tribe) {
    const Rect& slot = Obstruction::Reserved[static_cast<std::size_t>(tribeSlot(marker->data ? marker->data->basename : ""))];
    x = static_cast<int>(slot.x / kGridStep);
    y = static_cast<int>((slot.y - kMargin) / kGridStep);
    // A tribe is checked against placed tribes only, not against cells_. Its cell is still added
    // below, which makes neighbours look elsewhere.
    for (const MarkerPtr& placed : basesWM)
      if (placed->mapX == x && placed->mapY == y) return false;
  } else {
    const int side = gridSide();
    const std::int64_t id = marker->yardId(), seed = marker->yardSeed();
    const int startX = 1 + static_cast<int>(positiveMod(id, side));
    const int startY = 1 + static_cast<int>(positiveMod(seed, side));
    if (!findFreeCell(startX, startY, x, y)) return false;
  }
  marker->mapX = x;
  marker->mapY = y;
  cells_.add(x, y);
  const Point at = boardPlace(*marker);
  marker->setX(at.x);
  marker->setY(at.y);
  return true;
}

void PlayerLayer::Clear() {
  // Listeners go first, while the markers are still held by the lists below; a marker that is
  // already gone is skipped.
  for (StateListeners& l : listeners_) {
    if (auto m = l.marker.lock()) {
      m->removeEventListener(l.over);
      m->removeEventListener(l.off);
      m->removeEventListener(l.down);
    }
  }
  listeners_.clear();
  for (const MarkerPtr& m : basesAll) {
    if (auto foreign = std::dynamic_pointer_cast<ForeignBase>(m)) foreign->Clear();
    if (m->parent()) m->removeFromParent();
  }
  for (const model::BaseObjectPtr& r : baseData) r->Clear();
  basesForeign.clear();
  basesWM.clear();
  basesAll.clear();
  baseData.clear();
  records_.clear();
  markers_.clear();
  cells_.clear();
  wmBasesUsed = 0;
  player.reset();
  lastOpened.reset();
  if (loader_) loader_->Clear();
  loader_.reset();
}

}  // namespace qf::maproom
