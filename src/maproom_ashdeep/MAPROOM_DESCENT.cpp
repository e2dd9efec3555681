/*
 * Keeps the player's descent level and runs the descent window from loading to closing. In build
 * mode Setup resets the shared State, makes the bridge and requests the rows; the reply either
 * sends a player who has passed to the realm yard or, when asked, opens the window through Show.
 * The window reports back through the bridge's ready callback, which can place it on the windows
 * layer. Hide also clears the initialized flag, so another Setup and its reply must come before
 * the next Show.
 */
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"

#include <exception>

#include "ai/WMBASE.hpp"
#include "buildings/BuildingClasses.hpp"
#include "maproom/MAPROOM.hpp"
#include "maproom_ashdeep/ASHDEEPAPI.hpp"
#include "maproom_ashdeep/DescentMapRoom.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/debug/CallTrace.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using State = MAPROOM_DESCENT::State;

// The tests read and write the stat only while a yard is open to be built (the realm yard
// included); elsewhere they answer from the front's own level.
bool buildMode() { return GLOBAL::mode() == GLOBAL::e_BASE_MODE().BUILD; }

int levelStat() { return static_cast<int>(GLOBAL::StatGet(MAPROOM_DESCENT::kLevelStat)); }

void resetLoot() {
  HolderSet& loot = MAPROOM_DESCENT::_loot();
  for (const char* key : {"r1", "r2", "r3", "r4"}) loot[key].Set(0);
}

}  // namespace

const TRIBES::Tribe* MAPROOM_DESCENT::_descentTribe() {
  State& s = state();
  // The texts are looked up once and kept in State. Later calls return the same address, which
  // stays good as long as that State does.
  if (!s.tribeBuilt) {
    TRIBES::Tribe& t = s.descentTribe;
    t.id = 1;
    t.key = "d";
    t.name = KEYS::Get("ai_descenttribe_name");
    t.process = "PROCESS7";
    t.type = 7;  // the nerd raids
    t.taunt = KEYS::Get("ai_descenttribe_taunt");
    t.splash = "popups/portrait_zoviza.png";
    t.description = KEYS::Get("ai_descenttribe_description");
    t.succ = KEYS::Get("ai_descenttribe_succ");
    t.succ_stream = KEYS::Get("ai_descenttribe_succstream");
    t.fail = KEYS::Get("ai_descenttribe_fail");
    t.profilepic = "monsters/tribe_dideriver_50.v2.jpg";
    t.streampostpic = "tribe-dideriver.v2.png";
    s.tribeBuilt = true;
  }
  return &s.descentTribe;
}

// --- the level and its tests ---

int MAPROOM_DESCENT::DescentLevel() {
  // Outside build mode the front's level is the answer. In build mode with no rows the stat is
  // returned and the front is left alone; with rows the level is worked out from them and written
  // to both, so merely asking can change the stat.
  if (!buildMode()) return _descentLvl();
  if (WMBASE::_descentBases().empty()) return levelStat();
  SetDescentLevel(WMBASE::CheckDescentProgress());
  return _descentLvl();
}

bool MAPROOM_DESCENT::InDescent() {
  // The stat replaces the front's level here even when it is lower, while DescentPassed only
  // raises it.
  if (buildMode()) _descentLvl() = levelStat();
  return _descentLvl() < _descentLvlMax;
}

bool MAPROOM_DESCENT::DescentPassed() {
  if (buildMode()) {
    const int stat = levelStat();
    if (stat < 1) return false;
    // With 5 in the front and a stat of 14 the front becomes 14 and the test passes; a stat of 3
    // leaves it at 5.
    if (stat > _descentLvl()) _descentLvl() = stat;
  }
  return _descentLvl() >= _descentLvlMax;
}

void MAPROOM_DESCENT::SetDescentLevel(int level, bool save) {
  _descentLvl() = level;
  GLOBAL::StatSet(kLevelStat, level, save);
}

void MAPROOM_DESCENT::LoadedDescentLevel(int level) {
  if (!buildMode()) return;
  // The given level overwrites front and stat only when rows are loaded and put the player past
  // level 1. Otherwise it can only raise the front: with no rows and 5 there, a 3 is dropped.
  if (!WMBASE::_descentBases().empty() && DescentLevel() > 1)
    SetDescentLevel(level);
  else if (level > _descentLvl())
    _descentLvl() = level;
}

// --- opening and closing ---

void MAPROOM_DESCENT::Setup(bool showAfterLoad) {
  CallTrace::note("MAPROOM_DESCENT.Setup");
  State& s = state();
  s.mc.reset();
  s.loadState = 0;
  s.open = false;
  if (!buildMode()) return;
  s.visitingFriend = false;
  s.descentLvl = levelStat();
  s.inDescent = s.descentLvl < _descentLvlMax;
  resetLoot();
  s.bridge = makeBridge();
  s.initing = true;
  // Set before the request, as the reply's handler reads this flag and Show reads the bridge made
  // above.
  if (showAfterLoad) s.loadThenShow = true;
  ASHDEEPAPI::LoadAshdeepData(GLOBAL::_ashBaseURL(), 0, 0, ASHDEEPAPI::kDescentType);
  // One listener at a time: a second Setup before the reply adds none.
  if (!s.dataListener)
    s.dataListener =
        ASHDEEPAPI::addEventListener(ASHDEEPAPI::EVENT_DESCENTLOADED, [](Event&) { onDataProcessed(); }, false, 0, true);
}

void MAPROOM_DESCENT::onDataProcessed() {
  State& s = state();
  ASHDEEPAPI::removeEventListener(ASHDEEPAPI::EVENT_DESCENTLOADED, s.dataListener);
  s.dataListener = {};
  s.initialized = true;
  s.initing = false;
  // DescentLevel goes first because it can bring the stat up to date from the rows, and
  // DescentPassed then reads that stat. Level 14 leads to the realm yard, 13 does not.
  if (DescentLevel() >= _descentLvlMax && DescentPassed()) {
    // Passed: the realm yard loads in place of the window, and the player is out of the descent.
    s.inDescent = false;
    ASHDEEPPORTAL::ToggleYard();
    return;
  }
  if (s.loadThenShow) Show();
}

void MAPROOM_DESCENT::Show() {
  State& s = state();
  if (!s.initialized) return;
  if (s.bridge) {
    s.bridge->_lastView = s.lastView;
    s.bridge->_lastSort = s.lastSort;
    s.bridge->_lastSortReversed = s.lastSortReversed;
  }
  s.andShow = true;
  // Show may run again while the window is open; the flag keeps it to one blocker, which Hide
  // takes down.
  if (!s.blocked) {
    GLOBAL::BlockerAdd(GLOBAL::_layerWindows());
    s.blocked = true;
  }
  SOUNDS::Play("click1");
  s.open = true;
  EnterDescent();
  if (s.loadState == 0) {
    s.mc = DescentMapRoom::create();
    // With andShow set above, the ready callback runs placeWindow inside this call, so s.mc must
    // be assigned before it.
    s.mc->init(s.bridge);  // reports ready at once
    if (s.mc)
      if (const auto& top = GLOBAL::_layerTop()) top->addChild(s.mc);
  } else if (s.loadState == 2) {
    placeWindow();
  }
}

void MAPROOM_DESCENT::placeWindow() {
  State& s = state();
  // A later ready report leaves the window where it is until Show asks again.
  s.andShow = false;
  if (s.mc)
    if (const auto& windows = GLOBAL::_layerWindows()) windows->addChild(s.mc);
  GLOBAL::WaitHide();
}

void MAPROOM_DESCENT::Hide() {
  State& s = state();
  try {
    if (s.blocked) {
      GLOBAL::BlockerRemove();
      s.blocked = false;
    }
    SOUNDS::Play("close");
    if (s.mc) s.mc->removeFromParent();
    s.open = false;
    ExitDescent();
    s.mc.reset();
    s.loadState = 0;
    // The rows are reverted once for each loaded descent, however often Hide is called.
    if (s.initialized) {
      ASHDEEPAPI::RevertWmBases();
      s.initialized = false;
    }
  } catch (const std::exception&) {
    // Closing never fails outward; what is left is put right by the next Setup.
  }
}

void MAPROOM_DESCENT::Tick() {
  const std::shared_ptr<DescentMapRoom>& w = state().mc;
  if (w && w->parent()) w->Tick();
}

void MAPROOM_DESCENT::EnterDescent() { _inDescent() = true; }

// The way home from a descent attack keeps the flag: the next Setup recomputes it, and a
// passed descent clears it where the realm yard loads.
void MAPROOM_DESCENT::ExitDescent() {}

// --- truces and the remembered view ---

void MAPROOM_DESCENT::RequestTruce(const std::string& name, std::int64_t baseid) {
  MAPROOM::RequestTruce(name, baseid, [] {
    if (const auto& w = _mc()) w->Get();
  });
}

void MAPROOM_DESCENT::TruceSent(const std::string& name, const std::string& message) {
  MAPROOM::TruceSent(name, message);
}

void MAPROOM_DESCENT::setLastView(int view) {
  _lastView() = view;
  GLOBAL::StatSet(MAPROOM::kLastViewStat, view);
}

void MAPROOM_DESCENT::setLastSort(int column) {
  _lastSort() = column;
  GLOBAL::StatSet(MAPROOM::kLastSortStat, column);
}

void MAPROOM_DESCENT::setLastSortReversed(int flag) {
  _lastSortReversed() = flag;
  GLOBAL::StatSet(MAPROOM::kLastSortReversedStat, flag);
}

std::shared_ptr<MapRoomBridge> MAPROOM_DESCENT::makeBridge() {
  auto b = std::make_shared<MapRoomBridge>();
  MAPROOM::fillGameServices(*b);
  b->readyFunction = [] {
    State& s = state();
    s.loadState = 2;
    if (s.andShow) placeWindow();
  };
  fillFrontCallbacks<MAPROOM_DESCENT>(*b, "MAPROOM_DESCENT");
  b->MAPROOM._mc = []() -> std::shared_ptr<MapWindow> { return _mc(); };
  b->MAPROOM.DescentLevel = [] { return DescentLevel(); };
  // These are copies, which is why Show writes them again before opening.
  b->_lastView = _lastView();
  b->_lastSort = _lastSort();
  b->_lastSortReversed = _lastSortReversed();
  return b;
}

}  // namespace qf
