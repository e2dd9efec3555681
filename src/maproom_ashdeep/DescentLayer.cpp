/*
 * Turns the descent's yard list into markers on a board and works out which yard comes next. Get
 * gathers the rows, hands them to Create, then announces kComplete and refreshes the mini map;
 * Tick repeats this once the last build is old enough. Create counts destroyed yards in targetLvl
 * while it walks the rows, so the order of the rows decides which marker becomes targetBase. Clear
 * takes the listeners and markers off again and also runs from the destructor.
 */
#include "maproom_ashdeep/DescentLayer.hpp"

#include <exception>
#include <utility>

#include "ai/WMBASE.hpp"
#include "maproom/views/BaseMarkers.hpp"
#include "maproom_ashdeep/BaseMarkers.hpp"
#include "maproom_ashdeep/BaseObject.hpp"
#include "maproom/views/MapView.hpp"
#include "maproom_ashdeep/DescentMonsterBase.hpp"
#include "maproom_ashdeep/DescentView.hpp"
#include "platform/core/random.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"

namespace qf {

using maproom::BoardMarker;

std::function<int()>& DescentLayer::jitterSource() {
  static std::function<int()> source;
  return source;
}

std::shared_ptr<DescentLayer> DescentLayer::create(std::shared_ptr<MapRoomBridge> record) {
  std::shared_ptr<DescentLayer> layer(new DescentLayer(std::move(record)));
  // init runs after construction because it calls shared_from_this, which needs a shared_ptr to
  // own the layer already.
  layer->init();
  return layer;
}

DescentLayer::DescentLayer(std::shared_ptr<MapRoomBridge> record) : _BRIDGE(std::move(record)) { setName("players"); }

DescentLayer::~DescentLayer() { Clear(); }

void DescentLayer::init() {
  player = maproom_ashdeep::PlayerBase::create(_BRIDGE ? _BRIDGE->playerBaseID : 0, _BRIDGE ? _BRIDGE->playerBaseSeed : 0);
  player->setPosition(kPlayerAt.x, kPlayerAt.y);
  player->setAlpha(0);
  // The listener is stored on the player itself, so a strong pointer in it would keep the player
  // alive for good. Adding the player again brings it to the front, and only while it still sits
  // on this layer.
  std::weak_ptr<maproom::PlayerBase> weak = player;
  std::weak_ptr<DescentLayer> layer = std::static_pointer_cast<DescentLayer>(shared_from_this());
  player->addEventListener(events::kMouseOver, [weak, layer](Event&) {
    auto self = layer.lock();
    if (auto p = weak.lock(); self && p && p->parent() == self.get()) self->addChild(p);
  });
  addChild(player);
  basesAll.push_back(player);
}

void DescentLayer::log(const std::string& message) const {
  if (_BRIDGE && _BRIDGE->Log)
    _BRIDGE->Log("err", message);
  else
    LOGGER::Log("err", message);
}

DescentLayer::Json DescentLayer::descentRows() {
  Json rows = Json::array();
  for (const WMBASE::WildBaseRecord& base : WMBASE::_descentBases()) {
    // The fields below are read through the tribe, so a yard without one gets no row.
    if (!base.tribe) continue;
    const TRIBES::Tribe& tribe = *base.tribe;
    rows.push_back(Json{{"baseid", base.baseid},
                        {"level", base.level},
                        {"type", tribe.type},
                        {"description", tribe.description},
                        {"wm", 1},
                        {"friend", 0},
                        {"pic", tribe.profilepic},
                        {"basename", KEYS::Get("ai_tribe", Json{{"v1", tribe.name}})},
                        {"destroyed", base.destroyed}});
  }
  return rows;
}

// Runs to the end in one call, so listeners of kComplete have been called when it returns. If
// building the rows or the markers throws, the error is logged, _getting is released, and neither
// the time stamp nor the event follows.
void DescentLayer::Get() {
  try {
    _getting = true;
    GLOBAL::WaitHide();
    Json data{{"bases", Json::array()}, {"time", GLOBAL::Timestamp()}};
    try {
      data["wmbases"] = descentRows();
    } catch (const std::exception& e) {
      log(std::string("DescentLayer WM: ") + e.what());
      _getting = false;
      return;
    }
    try {
      Create(data);
    } catch (const std::exception& e) {
      log(std::string("DescentLayer Create: ") + e.what());
      _getting = false;
      return;
    }
    _getting = false;
    const int jitter = jitterSource() ? jitterSource()() : static_cast<int>(cosmeticRandom().nextDouble() * kJitter);
    // The stamp lies up to the jitter in the future, which stretches the wait in Tick: with a
    // jitter of 4, the next build starts once more than 19 seconds have passed instead of 15.
    _lastUpdated = GLOBAL::Timestamp() + jitter;
    Event complete(kComplete);
    dispatchEvent(complete);
    if (auto mini = miniMap.lock()) mini->Update(basesForeign, basesWM);
  } catch (const std::exception& e) {
    _getting = false;
    log(std::string("DescentLayer: ") + e.what());
  }
}

void DescentLayer::Create(const Json& data) {
  const Json& rows = data.contains("wmbases") ? data["wmbases"] : Json::array();
  std::weak_ptr<DescentLayer> weak = std::static_pointer_cast<DescentLayer>(shared_from_this());
  for (const Json& row : rows) {
    // The limit counts yards already on the board, so a repeated build adds nothing beyond it.
    if (static_cast<int>(basesWM.size()) >= _wmbToDisplay) break;
    const std::int64_t id = row.value("baseid", std::int64_t{0});
    bool known = false;
    // A yard already on the board is skipped, so a repeated build neither places it twice nor
    // counts it again in targetLvl.
    for (const auto& record : baseData) known = known || record->baseid.Get() == id;
    if (known) continue;
    auto record = maproom_ashdeep::BaseObject::create(row);
    auto marker = DescentMonsterBase::create();
    marker->Setup(record, targetLvl);
    const bool destroyed = marker->destroyed();
    marker->setButtonMode(true);
    marker->setUseHandCursor(true);
    Listening l{marker, {}};
    for (const char* state : {BoardMarker::kOver, BoardMarker::kOff, BoardMarker::kDown}) {
      std::weak_ptr<DescentMonsterBase> m = marker;
      // All three states bring the marker to the front, but only a press is passed on as an event
      // of the layer itself. The weak pointers keep the listener from holding the layer or its own
      // marker alive.
      l.ids.push_back(marker->addEventListener(state, [weak, m](Event& e) {
        auto self = weak.lock();
        auto mk = m.lock();
        if (!self || !mk) return;
        self->markerEvent(mk);
        if (e.type() == BoardMarker::kDown) {
          Event down(BoardMarker::kDown);
          self->dispatchEvent(down);
        }
      }));
    }
    listening_.push_back(std::move(l));
    const int lv = marker->level();
    if (!setMapLinear(marker, lv)) continue;
    baseData.push_back(record);
    basesAll.push_back(marker);
    basesWM.push_back(marker);
    // With levels 1 and 2 destroyed, targetLvl reaches 2, so level 3 becomes the target because 2
    // + 1 equals 3, while level 4 does not match.
    if (destroyed) {
      ++targetLvl;
    } else if (targetLvl + 1 == lv) {
      targetBase = marker;
      // Needs the marker in basesWM and its mapY set, so it must follow both setMapLinear and the
      // push above.
      PositionShroud(marker);
    }
  }
  // Waits until all rows are counted, so the target is given the final targetLvl.
  if (targetBase) targetBase->InitTargetListener(targetLvl);
}

void DescentLayer::markerEvent(const std::shared_ptr<DescentMonsterBase>& marker) {
  if (marker->parent() == this) addChild(marker);
}

bool DescentLayer::setMapLinear(const std::shared_ptr<BoardMarker>& base, int level) {
  // Level 13 is valid because the table has kDescentBases + 1 places, with 0 for the player.
  if (level < 0 || level > kDescentBases) return false;
  const Point at = descentBaseProps[static_cast<std::size_t>(level)];
  base->mapX = static_cast<int>(at.x);
  base->mapY = static_cast<int>(at.y);
  base->setPosition(at.x, at.y);
  addChild(base);
  return true;
}

// Moves only the fog's height to the target; its x stays fixed. Nothing happens for a yard that is
// not on this board or while no view exists.
void DescentLayer::PositionShroud(const std::shared_ptr<DescentMonsterBase>& target) {
  if (!target || !target->data) return;
  bool ours = false;
  for (const auto& m : basesWM) ours = ours || (m->data && m->data->baseid.Get() == target->data->baseid.Get());
  if (!ours) return;
  if (auto view = DescentView::existing(); view && view->shroud)
    view->shroud->setPosition(DescentView::kShroudTargetX, target->mapY);
}

void DescentLayer::Tick() {
  // A _lastUpdated of 0 means no build has succeeded yet, so Tick never makes the first one.
  if (_lastUpdated > 0 && GLOBAL::Timestamp() - _lastUpdated > kRefetchAfter && !_getting) Get();
}

// Can run more than once, as the view, the window and the destructor each call it: the lists are
// empty the second time. basesAll holds the player as well as the yards, so one loop detaches them
// all.
void DescentLayer::Clear() {
  for (Listening& l : listening_)
    if (auto m = l.marker.lock())
      for (ListenerId id : l.ids) m->removeEventListener(id);
  listening_.clear();
  for (const auto& m : basesAll)
    if (m->parent()) m->removeFromParent();
  for (const auto& r : baseData) r->Clear();
  basesWM.clear();
  basesAll.clear();
  basesForeign.clear();
  baseData.clear();
  targetBase.reset();
}

}  // namespace qf
