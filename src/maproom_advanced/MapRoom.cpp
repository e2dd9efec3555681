/*
 * Keeps the map's cell records by zone and runs the window that shows them. GetCell queues a
 * request when its zone is due, but returns only what the store already holds. The answer comes
 * later through ZoneReply, which refills the zone and then either refreshes the open window or
 * finishes a yard's lookup of its current cell. The front of `pending` is the request on the wire:
 * both ZoneReply and ZoneFailed must take it off and post the next, or the queue stands still.
 * Opening and closing go through setOpen, and Tick rebuilds a window that has left the screen
 * while the map is open.
 */
#include "maproom_advanced/MapRoom.hpp"

#include "mailbox/Message.hpp"

#include "alliances/ALLIANCES.hpp"

#include "buildings/BFOUNDATION.hpp"
#include "chat/Chat.hpp"
#include "mailbox/Thread.hpp"
#include "maproom_advanced/MapRoomOverlays.hpp"
#include "maproom_advanced/Tutorial.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "missions/UI_MISSIONMENU.hpp"
#include "platform/core/random.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/debug/CallTrace.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "yard/BASE.hpp"
#include "yard/MapTakedown.hpp"

namespace qf {

using Json = value::Json;

namespace {

bool attackMode() { return GLOBAL::mode() == "attack" || GLOBAL::mode() == "wmattack"; }

// Replies name their zone's origin; the store keys columns and rows as numbers.
int keyNumber(const std::string& key) { return static_cast<int>(value::textToInt64(key)); }

// A reply without `error`, or with a null one, does not count as failed here; ZoneReply checks
// separately that there is data.
bool failed(const Json& reply) {
  if (!reply.is_object() || !reply.contains("error")) return false;
  const Json& e = reply["error"];
  return !e.is_null() && !value::looseEqualsZero(e);
}

void takeOffScreen(const std::shared_ptr<MapRoomPopup>& window) {
  if (window && window->mc->parent()) window->mc->parent()->removeChild(window->mc.get());
}

// The zone the pending current-cell lookup waits for.
bool lookupZone(std::int64_t zone) {
  // The location is tested before it is read, since a lookup may have none. A cell at (37, 142)
  // lies in the zone with origin (30, 140), so its id is 30 * 10000 + 140 = 300140.
  const auto& loc = BASE::_currentCellLoc();
  return BASE::_needCurrentCell() && loc &&
         MapRoom::zoneID(static_cast<int>(loc->x), static_cast<int>(loc->y)) == zone;
}

// A lookup that can get no record ends: nothing is loaded and the wait box goes.
void endLookup() {
  BASE::_needCurrentCell() = false;
  GLOBAL::WaitHide();
}

}  // namespace

MapRoom::State& MapRoom::state() { return GameContext::current().service<State>(); }

// The raw pointer keeps nothing alive, and it is null once the cell's last owner has let go. Use
// it at once and do not store it.
MapRoomCell* MapRoom::homeCell() { return state().homeCell.lock().get(); }

void MapRoom::setHomeCell(MapRoomCell* cell) {
  state().homeCell = cell ? cell->weak_from_this() : std::weak_ptr<MapRoomCell>();
}

// The open flag is held both here and in the manager; change it through this method so that the
// two agree.
void MapRoom::setOpen(bool open) {
  state().open = open;
  MapRoomManager::instance().isOpen = open;
}

// --- preparing, opening, closing ---

void MapRoom::_Setup(Point home, int worldID, std::int64_t inviteBaseID, bool viewOnly,
                     std::shared_ptr<Thread> thread) {
  State& s = state();
  s.homePoint = home;
  s.worldID = worldID;
  s.inviteBaseID = inviteBaseID;
  s.viewOnly = viewOnly;
  if (viewOnly) {
    s.inviteLocation = home;
    // In view-only mode a call without a thread keeps the one already held, so a repeated Setup
    // does not lose the conversation.
    if (thread) s.migrateThread = std::move(thread);
  } else {
    // A plain preparation forgets the invitation's conversation.
    s.migrateThread = std::move(thread);
  }
  // The old target leaves its parent before its pointer is replaced; afterwards this state could
  // no longer reach it to remove it.
  if (s.bubbleSelectTarget) s.bubbleSelectTarget->removeFromParent();
  s.bubbleSelectTarget = BubbleSelectTarget::Create();
  s.saveErrors = 0;
  s.showEnemyWait = s.showAttackWait = false;
  // The friends' list of an invitation is asked for afresh once per preparation.
  FriendPicker::ClearContacts();
}

// World, invitation and view-only flag are taken from the state again, so that preparing anew does
// not end a visit. No thread is passed: a view-only visit keeps its own, a plain preparation drops
// it.
void MapRoom::Setup() { _Setup(GLOBAL::_mapHome(), state().worldID, state().inviteBaseID, state().viewOnly); }

// Only builds the window around the home point; the caller puts it on a layer. `mc` is a reference
// into the state, so assigning to it replaces the shared window, and the old one must be cleaned
// up before that.
void MapRoom::buildWindow() {
  auto& mc = _mc();
  if (mc) mc->Cleanup();
  mc = std::make_shared<MapRoomPopup>();
  mc->Setup(state().homePoint);
}

// The map keeps the chat box and the missions button beside it, but not in full screen.
void MapRoom::showChatAndMissions(bool shown) {
  if (const auto& chat = Chat::_qfnChat()) shown ? chat->show() : chat->hide();
  if (const auto& missions = UI_BOTTOM::_missions()) missions->setVisible(shown);
}

void MapRoom::ShowDelayed(bool force) {
  State& s = state();
  const BuildingHandle& room = GLOBAL::_bMap();
  // A working map room is required only in the main yard and in "build" mode. If it is missing
  // there, nothing opens unless `force` or `reposition` is set, but the tutorial at the end is
  // still asked. In "help" mode the map may open again while it is already open.
  const bool canOpen = !BASE::isMainYard() || (room && room->_canFunction) || GLOBAL::mode() != "build";
  if (force || s.reposition || (canOpen && (GLOBAL::mode() == "help" || !s.open))) {
    SOUNDS::Play("click1");
    // The flag goes up before GetCell asks for a zone, because ZoneReply drops its data while the
    // map is closed and no lookup waits.
    setOpen(true);
    s.reposition = false;
    buildWindow();
    map_takedown::takeDown();
    if (GLOBAL::_layerUI()) GLOBAL::_layerUI()->addChild(s.mc->mc);
    UI2::SetupHUD();
    // The cast gives null for no current cell or for a cell of another kind, and the map then
    // stays at the home point.
    if (auto* cell = dynamic_cast<MapRoomCell*>(GLOBAL::_currentCell().get())) {
      GetCell(cell->cellX(), cell->cellY(), true);
      s.mc->JumpTo(Point{static_cast<double>(cell->cellX()), static_cast<double>(cell->cellY())});
      // One panel opens per showing and each flag is used up by it. With both set the enemy panel
      // wins, and the attack flag stays until a later showing or until _Setup clears it.
      if (s.showEnemyWait) {
        s.mc->ShowInfoEnemy(cell, true);
        s.showEnemyWait = false;
      } else if (s.showAttackWait) {
        s.mc->ShowAttack(cell);
        s.showAttackWait = false;
      }
    }
    if (s.empiredestroyed) {
      GLOBAL::Message(KEYS::Get("empiredestroyed_newbase"));
      s.empiredestroyed = false;
    }
    showChatAndMissions(!GLOBAL::isFullScreen());
    UI2::foldLowerPanels(true);  // the map's info panel and bottom cells stay in sight
  }
  CallTrace::note("Tutorial.ShowIfNeeded");
  Tutorial::ShowIfNeeded();
}

// The window's close: its sound, off screen, the store emptied and the window dropped.
void MapRoom::closeWindow() {
  SOUNDS::Play("close");
  takeOffScreen(_mc());
  ClearCells();
  if (_mc()) _mc()->Cleanup();
  _mc().reset();
}

// In the attack modes the window and the store stay as they are and only the flag goes down, which
// also stops Tick from working on the window.
void MapRoom::Hide() {
  if (_open() && !attackMode()) {
    closeWindow();
  }
  setOpen(false);
}

void MapRoom::HideFromViewOnly() {
  if (_open() && !attackMode()) {
    State& s = state();
    s.worldID = 0;
    s.inviteBaseID = 0;
    s.viewOnly = false;
    GLOBAL::_currentCell() = nullptr;
    // Called with its defaults, _Setup is no longer view-only, so it also lets go of the
    // invitation's thread and takes the player's own home as the home point.
    _Setup(GLOBAL::_mapHome());
    closeWindow();
  }
  setOpen(false);
}

void MapRoom::Tick() {
  const auto& mc = _mc();
  if (!_open()) return;
  if (mc && mc->onScreen()) {
    // An open map whose window is missing or off screen is built again, but only once the two save
    // counters are equal. Until then each tick simply tries again.
    mc->Tick();
  } else if (BASE::_saveCounterA() == BASE::_saveCounterB()) {
    GLOBAL::WaitHide();
    buildWindow();
    map_takedown::takeDown();
    if (GLOBAL::_layerWindows()) GLOBAL::_layerWindows()->addChild(_mc()->mc);
  }
}

// The window is closed and built anew. Outside the attack modes a view-only visit ends here, so
// the map that comes back is centred on the player's own home.
void MapRoom::ResizeHandler() {
  if (!_viewOnly()) {
    MapRoomManager::instance().Hide();
  } else {
    HideFromViewOnly();
  }
  MapRoomManager::instance().ShowDelayed(true);
}

void MapRoom::JumpTo(Point p) {
  if (_mc() && _mc()->onScreen()) _mc()->JumpTo(p);
}

void MapRoom::ShowInfoEnemy(IMapRoomCell* cell, bool flingerInRange) {
  if (_mc()) _mc()->ShowInfoEnemy(cell, flingerInRange);
}

void MapRoom::HideInfoMine() {
  if (_mc()) _mc()->HideInfoMine();
}

void MapRoom::SetPendingInvitation() {
  if (_mc()) _mc()->PendingInvite();
}

// --- the cell store ---

MapRoom::Record MapRoom::GetCell(int x, int y, bool force) {
  const int ox = static_cast<int>(zoneOrigin(x)), oy = static_cast<int>(zoneOrigin(y));
  // The request comes first and its result is not awaited: the first call for a zone normally
  // returns null, and a later call finds the record.
  requestZone(ox, oy, force);
  const auto zone = _zones().find(zoneID(x, y));
  // requestZone creates the zone's entry when it stamps the time, so an entry alone does not mean
  // that data has arrived; `hasData` does.
  if (zone == _zones().end() || !zone->second.hasData) return nullptr;
  const auto column = zone->second.data.find(x);
  if (column == zone->second.data.end()) return nullptr;
  const auto row = column->second.find(y);
  return row == column->second.end() ? nullptr : row->second;
}

void MapRoom::ClearCells() { _zones().clear(); }

void MapRoom::requestZone(int originX, int originY, bool force) {
  State& s = state();
  const std::int64_t now = GLOBAL::Timestamp();
  int sendresources = 0;
  // Resources are asked for when more than 20 seconds have passed since the last time, and such a
  // request goes out even for a fresh zone. With the counter at 1000, a call at 1020 does not ask
  // and one at 1021 does.
  if (force || now > s.resourceCounter + 20) {
    sendresources = 1;
    s.resourceCounter = now;
    force = true;
  }
  // The key must equal zoneID for the same zone, which holds because both origins are already
  // rounded down to tens.
  Zone& zone = s.zones[static_cast<std::int64_t>(originX) * 10000 + originY];
  // With `updated` at 1004, unforced calls up to 1034 return here and one at 1035 asks again. The
  // stamp is set when the request is queued, not when it is answered, so repeated calls in the
  // meantime add no duplicates. The random part spreads the refreshes of zones asked for together.
  if (!force && now <= zone.updated + 30) return;
  zone.updated = now + simulationRandom().range(0, 10);
  // `x` and `y` must stay the first two fields, because ZoneFailed reads them by position.
  URLLoaderApi::Pairs fields{{"x", originX}, {"y", originY}, {"width", s.zoneWidth}, {"height", s.zoneHeight},
                             {"sendresources", sendresources}};
  if (s.viewOnly) fields.emplace_back("worldid", s.worldID);
  // Each queued request restarts the count, so the error message needs three failures with no new
  // request between them.
  s.saveErrors = 0;
  s.pending.push_back({GLOBAL::_mapURL() + "getarea", std::move(fields)});
  // A size of one means that nothing was on the wire. Otherwise the request waits until the reply
  // or failure before it posts it.
  if (s.pending.size() == 1) post(s.pending.front());
}

void MapRoom::post(const Request& request) {
  URLLoaderApi().load(request.url, request.loadvars, [](const Json& reply) { ZoneReply(reply); },
                      [](const std::string&) { ZoneFailed(); });
}

void MapRoom::ZoneReply(const Json& reply) {
  State& s = state();
  // The queue moves on before anything else is decided, so a reply that is dropped below still
  // frees its place.
  if (!s.pending.empty()) s.pending.pop_front();
  if (!s.pending.empty()) post(s.pending.front());
  if (!s.open && !BASE::_needCurrentCell()) return;

  const bool hasData = reply.is_object() && reply.contains("data") && reply["data"].is_object();
  const int x = reply.is_object() ? value::toInt32(reply.value("x", Json(0))) : 0;
  const int y = reply.is_object() ? value::toInt32(reply.value("y", Json(0))) : 0;
  // The zone is taken from the reply's own `x` and `y`, not from the request; a missing coordinate
  // counts as 0.
  const std::int64_t id = zoneID(x, y);
  if (!failed(reply) && hasData) {
    if (reply.contains("alliancedata")) ALLIANCES::ProcessAlliances(reply["alliancedata"]);
    Zone& zone = s.zones[id];
    // A reply replaces the whole zone. Each record gets a new shared object, so a cell still
    // holding an old record keeps it intact.
    zone.data.clear();
    zone.hasData = true;
    for (const auto& [cx, column] : reply["data"].items()) {
      if (!column.is_object()) continue;
      auto& rows = zone.data[keyNumber(cx)];
      for (const auto& [cy, record] : column.items()) rows[keyNumber(cy)] = std::make_shared<Json>(record);
    }
    if (reply.contains("resources") && reply["resources"].is_object()) {
      const Json& res = reply["resources"];
      for (const char* k : {"r1", "r2", "r3", "r4", "r1max", "r2max", "r3max", "r4max"}) {
        // Only the keys that came are written; the others keep their present amounts.
        if (!res.contains(k)) continue;
        const double v = value::toNumber(res[k]);
        (*GLOBAL::_resources())[k].Set(v);
        GLOBAL::_hpResources()[k] = res[k];
      }
    }
    if (s.open) {
      if (s.mc) s.mc->Update(true);
    } else if (lookupZone(id)) {
      currentCellLookup(zone);
    }
    return;
  }
  if (!hasData) {
    LOGGER::Log("err", "MapRoom.Data NO DATA");
  } else {
    LOGGER::Log("err", "MapRoom.Data", true);
  }
  if (!s.open && lookupZone(id)) endLookup();
}

// The yard of the next outpost waits for its cell: built from the record at the looked-up
// position only (a record, not merely its column), then the store is emptied.
void MapRoom::currentCellLookup(const Zone& zone) {
  // The location must be set: ZoneReply comes here only after lookupZone has found it.
  const Point loc = *BASE::_currentCellLoc();
  const int x = static_cast<int>(loc.x), y = static_cast<int>(loc.y);
  const auto column = zone.data.find(x);
  const Record record = column == zone.data.end() ? nullptr
                        : column->second.count(y) ? column->second.at(y)
                                                  : nullptr;
  if (!record) {
    endLookup();
    return;
  }
  auto cell = std::make_shared<MapRoomCell>();
  cell->Setup(record);
  cell->setCellXY(x, y);
  GLOBAL::_currentCell() = CellRef(std::static_pointer_cast<IMapRoomCell>(cell));
  // The cell shares ownership of its record, so that outlives the clearing. `zone` refers into the
  // store and must not be used after this.
  ClearCells();
}

void MapRoom::ZoneFailed() {
  State& s = state();
  // Zone ids are multiples of ten, so -1 matches no lookup when the queue was empty.
  std::int64_t failedZone = -1;
  if (!s.pending.empty()) {
    const Request& r = s.pending.front();
    // A failure brings no reply, so the zone is read from the request itself. This must happen
    // before pop_front, which destroys what `r` refers to.
    failedZone = value::toInt64(r.loadvars[0].second) * 10000 + value::toInt64(r.loadvars[1].second);
    s.pending.pop_front();
  }
  if (!s.pending.empty()) post(s.pending.front());
  // From the third failure on, each further one reports again until the count is reset.
  if (++s.saveErrors >= 3) {
    LOGGER::Log("err", "MapRoom.RequestData HTTP");
    GLOBAL::ErrorMessage("WorldMapRoom.RequestData HTTP");
  }
  if (!s.open && lookupZone(failedZone)) endLookup();
}

}  // namespace qf
