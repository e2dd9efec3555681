// The two clocks of the hub: the frame clock (TickFast), which banks simulation steps from
// the real time that has passed and runs the battle work step by step, and the one-second
// clock (Tick, driven by the Timekeeper), which runs the timed work of the yard, probes the
// server connection and carries out the yard switches that waited for a save. While a battle
// runs, its game seconds come from its steps (80 a second), not from the Timekeeper: a slow
// frame makes them late, never skipped, and a battle ends the same on any machine.
#include <algorithm>
#include <memory>

#include "ai/ATTACK.hpp"
#include "ai/MONSTERBAITER.hpp"
#include "ai/WMATTACK.hpp"
#include "ai/WMBASE.hpp"
#include "buildings/ACADEMY.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BTOWER.hpp"
#include "buildings/BTRAP.hpp"
#include "buildings/Bunker.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/HATCHERY.hpp"
#include "buildings/HOUSING.hpp"
#include "buildings/MONSTERBUNKER.hpp"
#include "effects/EFFECTS.hpp"
#include "effects/Fire.hpp"
#include "effects/LASERS.hpp"
#include "effects/Smoke.hpp"
#include "mailbox/MAILBOX.hpp"
#include "maproom/MAPROOM.hpp"
#include "maproom_ashdeep/MAPROOM_ASHDEEP.hpp"
#include "maproom_manager/IMapRoomCell.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "pathing/PATHING.hpp"
#include "platform/core/timers.hpp"
#include "platform/net/http.hpp"
#include "player/Player.hpp"
#include "progression/TUTORIAL.hpp"
#include "projectiles/FIREBALLS.hpp"
#include "shell/BattleClock.hpp"
#include "shell/StepClock.hpp"
#include "projectiles/PROJECTILES.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"

#include "buildings/BuildingClasses.hpp"
#include "shell/GameContext.hpp"
#include "shell/JSON.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/interfaces/ITickable.hpp"
#include "siege/SiegeWeapons.hpp"
#include "store/STORE.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "yard/BASE.hpp"
#include "yard/MapTakedown.hpp"
#include "yard/QUEUE.hpp"
#include "yard/UPDATES.hpp"
#include "yard/WORKERS.hpp"

namespace qf {

namespace {

struct ClockServices {
  Timers* external = nullptr;
  std::unique_ptr<Timers> own;
  // Passes over a tickable list under way: removals then only blank their entry, and the
  // list is compacted when the outermost pass ends.
  int slowPasses = 0, fastPasses = 0;
  net::TransferHandle probe;
  // The battle clock: running, and the step count before its first step.
  bool battle = false;
  std::int64_t battleStart = 0;
  BattleClock::SecondWatch watch;
};

constexpr std::int64_t kStepsPerSecond = 80;

ClockServices& clockServices() { return GameContext::current().service<ClockServices>(); }

void addTo(hub::Tickables& list, ITickable* tickable) {
  if (tickable) list.push_back(tickable);
}

void removeFrom(hub::Tickables& list, ITickable* tickable, bool passing) {
  if (!tickable) return;
  auto it = std::find(list.begin(), list.end(), tickable);
  if (it == list.end()) return;
  if (passing)
    *it = nullptr;
  else
    list.erase(it);
}

void compact(hub::Tickables& list) { std::erase(list, nullptr); }

// Counts a pass over a list for its lifetime; the last one out compacts the list.
class PassScope {
 public:
  PassScope(int& depth, hub::Tickables& list) : depth_(depth), list_(list) { ++depth_; }
  ~PassScope() {
    if (--depth_ == 0) compact(list_);
  }
  PassScope(const PassScope&) = delete;
  PassScope& operator=(const PassScope&) = delete;

 private:
  int& depth_;
  hub::Tickables& list_;
};

// Slow tickables in the order of registration. Those registered during the pass wait for
// the next second; those removed during it are not reached.
void tickSlowTickables() {
  hub::Tickables& list = GLOBAL::tickables();
  PassScope pass(clockServices().slowPasses, list);
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count && i < list.size(); ++i) {
    if (ITickable* t = list[i]) t->tick();
  }
}

// Fast tickables from the last registered to the first.
void tickFastTickables() {
  hub::Tickables& list = GLOBAL::fastTickables();
  PassScope pass(clockServices().fastPasses, list);
  for (std::size_t i = list.size(); i-- > 0;) {
    if (i < list.size()) {
      if (ITickable* t = list[i]) t->tick();
    }
  }
}

// Walks the class's list as it stood when the walk began, in a snapshot whose room is kept
// from one walk to the next (a walk in a walk gets one of its own). One kept snapshot per
// caller's function type.
template <class T, class Fn>
void walkSnapshotOf(Fn&& fn) {
  static InstanceSnapshot<T> kept;
  static int walks = 0;
  InstanceSnapshot<T> nested;
  InstanceSnapshot<T>& snapshot = walks == 0 ? kept : nested;
  struct Walk {
    int& walks;
    InstanceSnapshot<T>& snapshot;
    ~Walk() {
      InstanceManager::release(snapshot);
      --walks;
    }
  } walk{++walks, snapshot};
  InstanceManager::snapshotInto(snapshot);
  for (T* object : snapshot) fn(object);
}

// Each step walks the class's list as it stood when the walk began.
template <class T, auto Op = &BFOUNDATION::TickAttack>
void tickAttackOf() {
  walkSnapshotOf<T>([](T* building) { (building->*Op)(); });
}

// The yard's champions, in list order. A finished champion drops its drawing data and
// leaves the list, the current one through its slot; the position is visited again.
void tickChampions() {
  std::vector<ChampionBase*>& list = CREATURES::_guardianList();
  std::size_t i = 0;
  while (i < list.size()) {
    ChampionBase* champion = list[i];
    if (!champion || !champion->tick(1)) {
      ++i;
      continue;
    }
    champion->clearRasterData();
    if (CREATURES::_guardian() == champion) {
      CREATURES::_guardian() = nullptr;
      continue;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// The battle work that ran once per frame and changes the outcome: after every second step
// of the running count, so a battle ends the same at any frame rate. Each run gets the path
// finder's whole work budget, however many fall in one frame.
void battleCadence() {
  PATHING::Tick();
  LASERS::Tick(LASERS::kCadenceSteps);
  tickAttackOf<BTOWER, &BTOWER::CadenceTick>();
  tickAttackOf<Bunker, &Bunker::CadenceTick>();
  SiegeWeapons::cadence();
}

// A battle on the own yard (a raid, fought live or by the catch-up). The player's attacks on
// other yards are fought live only and keep the one-second clock's seconds.
bool battleUnderWay() {
  if (GLOBAL::mode() != GLOBAL::e_BASE_MODE().BUILD) return false;
  return CREEPS::_creepCount() > 0 || SiegeWeapons::activeWeapon() || WMATTACK::_inProgress();
}

void yardSecond();

// After a step (and its cadence): the battle's game second when 80 of its steps have run
// since the last, then the raid's end test, on the second the step brought. The clock stops
// after the step that left nothing to fight.
void afterStep() {
  ClockServices& s = clockServices();
  if (s.battle) {
    const std::int64_t into = StepClock::steps() - s.battleStart;
    if (into > 0 && into % kStepsPerSecond == 0) {
      if (s.watch.before) s.watch.before();
      GLOBAL::t() += 1;
      yardSecond();
      if (s.watch.after) s.watch.after();
    }
  }
  WMATTACK::EndTest();
  if (s.battle && !battleUnderWay()) s.battle = false;
}

void simulationStep() {
  ClockServices& clocks = clockServices();
  if (!clocks.battle && battleUnderWay()) {
    clocks.battle = true;
    clocks.battleStart = StepClock::steps();
    WMATTACK::BattleBegins();
  }
  StepClock::setInStep(true);
  GLOBAL::_render() = StepClock::drawsThisStep();
  if (CREEPS::_creepCount() > 0 || SiegeWeapons::activeWeapon()) {
    CREEPS::Tick();
    tickAttackOf<BTOWER>();
    tickAttackOf<BTRAP>();
    tickAttackOf<Bunker>();
  }
  CREATURES::Tick();
  tickFastTickables();
  tickChampions();
  PROJECTILES::Tick();
  FIREBALLS::Tick();
  StepClock::step();
  StepClock::setInStep(false);
  // A battle's pairs of steps are counted from its first step, wherever it fell in the count.
  const std::int64_t counted = clocks.battle ? StepClock::steps() - clocks.battleStart : StepClock::steps();
  if (counted % 2 == 0) battleCadence();
  afterStep();
}

// Steps to run this frame from the real time since the last rendered frame: 2/25 of a
// step per millisecond, the fraction dropped, at most _maxLoops, the rest kept banked.
void bankSteps(std::int64_t now) {
  std::optional<double>& last = GLOBAL::lastTime();
  if (last && *last != 0) {
    int& banked = GLOBAL::_loopsBanked();
    banked = std::max(0, banked - GLOBAL::_loops());
    const std::int64_t elapsed = std::max<std::int64_t>(0, now - static_cast<std::int64_t>(*last));
    banked = value::toInt32(static_cast<double>(banked + elapsed * 2 / 25));
    GLOBAL::_loops() = std::min(banked, GLOBAL::_maxLoops());
  } else {
    GLOBAL::_loops() = 2;
  }
  last = static_cast<double>(now);
}

void measureFps(std::int64_t now) {
  const double perFrame = static_cast<double>(now - GLOBAL::_FPStimestamp()) / 40;
  GLOBAL::_fps() = value::toInt32(1000 / perFrame);  // no time passed: infinite, read as 0
}

void measureFrameRate(std::int64_t now) {
  int& count = GLOBAL::_FPSframecount();
  if (GLOBAL::flagTruthy("logfps")) {
    if (count == 2400) {
      GLOBAL::LogFPS();
    } else if (count > 80 && count % 40 == 0) {
      measureFps(now);
      if (GLOBAL::_FPStimestamp() > 0) GLOBAL::_FPSarray().push_back(GLOBAL::_fps());
      GLOBAL::_FPStimestamp() = now;
    }
  } else if (count % 40 == 0) {
    measureFps(now);
    GLOBAL::_FPStimestamp() = now;
  }
  ++count;
}

// One game second of the yard: on the one-second clock, or on a battle's steps while it runs.
// The catch-up's battle seconds run it too, without what belongs to the shown yard (the
// save and page, workers, the bars, logs, mail, the idle check).
void yardSecond() {
  const bool shown = !GLOBAL::_catchup();
  // A yard whose load waits for its save is being left: from that save on it makes nothing (a
  // monster hatched), or what it made would reach only the next yard (the roster an attack
  // takes along), never the server. Its next load catches those seconds up from the save.
  const bool left = shown && !BASE::_loadBase().empty();
  if (shown) {
    MapRoomManager::instance().CheckForAndForceUpgradeFromMapRoom1();
    GLOBAL::_timePlayed() += 1;
  }
  tickSlowTickables();
  if (!left) {
    // A building may leave in its tick (an expiring sign): the next one still gets its second.
    walkSnapshotOf<BFOUNDATION>([](BFOUNDATION* building) { building->Tick(1); });
    HOUSING::catchupTick(1);
    UPDATES::Check();
    CREATURELOCKER::Tick();
  }
  HATCHERY::Tick();
  HATCHERYCC::Tick();
  if (!left) STORE::ProcessPurchases();
  if (shown) BASE::Tick();
  HOUSING::Update();
  if (!left) ACADEMY::Tick();
  const std::string& mode = GLOBAL::mode();
  if (mode == "attack" || mode == "wmattack") ATTACK::Tick();
  if (shown) {
    QUEUE::Tick();
    UI2::Update();
    LOGGER::Tick();
    MAILBOX::Tick();
    GLOBAL::AFK();
  }
  MONSTERBAITER::Tick();
  MONSTERBUNKER::Tick();
  if (mode == "wmattack" || mode == "wmview") WMBASE::Tick();
}

// A save held while a map has the yard down waits for the next yard, not these switches.
bool saveOutstanding() {
  return (BASE::_saveCounterA() != BASE::_saveCounterB() && !map_takedown::yardDown()) || BASE::_saving();
}

// The yard switches that waited for the save in flight; only the first that applies runs.
void yardSwitches() {
  MapRoomManager& maps = MapRoomManager::instance();
  if (GLOBAL::_toggleYardWaiting() && !saveOutstanding()) {
    GLOBAL::_toggleYardWaiting() = 0;
    GLOBAL::_nextOutpostWaiting() = 0;
    GLOBAL::_showMapWaiting() = 0;
    if (MAPROOM_ASHDEEP::_open()) MAPROOM_ASHDEEP::Hide();
    if (MAPROOM::_open()) MAPROOM::Hide();
    ASHDEEPPORTAL::SwitchYard();
  } else if (GLOBAL::_nextOutpostWaiting() && !saveOutstanding()) {
    GLOBAL::_nextOutpostWaiting() = 0;
    GLOBAL::_showMapWaiting() = 0;
    BASE::LoadNext();
  } else if (GLOBAL::_showMapWaiting() && !saveOutstanding() && !BASE::_loading() && maps.ReadyToShow()) {
    GLOBAL::_showMapWaiting() = 0;
    GLOBAL::WaitHide();
    maps.ShowDelayed();
  }
}

// The next outpost's cell has arrived: load its yard.
void loadCurrentCell() {
  IMapRoomCell* cell = GLOBAL::_currentCell();
  if (!BASE::_needCurrentCell() || !cell || MapRoomManager::instance().isInMapRoom3()) return;
  GLOBAL::WaitHide();
  BASE::_needCurrentCell() = false;
  BASE::LoadBase("", 0, static_cast<std::int64_t>(cell->baseID()), "build", false,
                 cell->baseType() == 3 ? EnumYardType::OUTPOST : EnumYardType::MAIN_YARD);
}

}  // namespace

// --- the tickable lists ---

void GLOBAL::addTickable(ITickable* tickable) { addTo(tickables(), tickable); }
void GLOBAL::removeTickable(ITickable* tickable) {
  removeFrom(tickables(), tickable, clockServices().slowPasses > 0);
}
void GLOBAL::addFastTickable(ITickable* tickable) { addTo(fastTickables(), tickable); }
void GLOBAL::removeFastTickable(ITickable* tickable) {
  removeFrom(fastTickables(), tickable, clockServices().fastPasses > 0);
}

// --- the timers ---

Timers& GLOBAL::timers() {
  ClockServices& s = clockServices();
  if (s.external) return *s.external;
  if (!s.own) s.own = std::make_unique<Timers>(clock());
  return *s.own;
}

void GLOBAL::useTimers(Timers& timers) { clockServices().external = &timers; }

// --- the frame clock ---

void GLOBAL::TickFast(Event*) {
  BASE::freeRemovedBuildings();
  if (_halt()) {
    lastTime() = 0.0;
    _loops() = 4;
    return;
  }
  SOUNDS::Tick();
  MapRoomManager& maps = MapRoomManager::instance();
  maps.TickFast();
  if (!_render() || _catchup()) {
    _loops() = 4;
    // The catch-up steps a battle it fights by itself; live play takes it over where the
    // catch-up left it, starting afresh rather than with the catch-up's real time banked.
    if (_catchup()) {
      lastTime() = 0.0;
      _loopsBanked() = 0;
    }
    return;
  }

  bankSteps(clock().nowMs());
  const bool bigMapOpen = maps.isOpen;
  if (!bigMapOpen) {
    const int steps = _loops();
    for (int i = 0; i < steps; ++i) simulationStep();
    _render() = true;  // between frames the yard is on show
    // The yard renderer draws on the render event, once, after the last step.
    if (const StagePtr& s = stage()) s->invalidate();
  }
  const std::int64_t afterSteps = clock().nowMs();

  if (!bigMapOpen) {
    WORKERS::Tick();
    EFFECTS::Tick();
    WMATTACK::Tick();
    MAPROOM::Tick();
    Smoke::Tick();
    Fire::Tick();
    BASE::ShakeB();
    if (const auto& p = player()) p->tick();
  }
  if (!TUTORIAL::hasFinished()) TUTORIAL::Tick();
  measureFrameRate(afterSteps);
}

void GLOBAL::LogFPS() {
  if (!flagTruthy("logfps") || _FPSarray().empty()) return;
  std::vector<double> sorted = _FPSarray();
  std::stable_sort(sorted.begin(), sorted.end());
  const std::string& m = mode();
  LOGGER::Log("fr" + m.substr(0, 1),
              dd(sorted.front()) + "," + dd(sorted.back()) + "," + dd(sorted[sorted.size() / 2]));
}

// --- the one-second clock ---

void BattleClock::step() { simulationStep(); }

bool BattleClock::running() { return clockServices().battle && battleUnderWay(); }

void BattleClock::reset() { clockServices().battle = false; }

BattleClock::SecondWatch& BattleClock::secondWatch() { return clockServices().watch; }

void GLOBAL::Tick() {
  if (++connectionCounter() % 5 == 0) CheckNetworkConnection();
  if (_halt() || _catchup()) return;
  // A battle's seconds come from its steps, from its launch on (its first step may be a frame
  // away).
  const bool battle = battleUnderWay();
  if (!battle) t() += 1;

  MapRoomManager& maps = MapRoomManager::instance();
  if (maps.isOpen) {
    maps.Tick();
    LOGGER::Tick();
    MAILBOX::Tick();
    AFK();
  } else if (!battle) {
    yardSecond();
  }
  yardSwitches();
  loadCurrentCell();
}

// A plain GET of "connection" on the game server. Its reply is not read; a failure shows
// the no-connection box, which halts the game until the page reloads. An answer means the
// server is there: pictures that could not reach it are asked for again.
void GLOBAL::CheckNetworkConnection() {
  auto failed = [](const std::string&) { POPUPS::NoConnection(); };
  net::HttpCallbacks callbacks;
  callbacks.onComplete = [](int, const std::string&) { ImageCache::connectionConfirmed(); };
  callbacks.onIoError = failed;
  callbacks.onSecurityError = failed;
  try {
    clockServices().probe = GameContext::current().http().send(
        net::HttpRequest::get(serverUrl() + "connection", net::RequestKind::Game), std::move(callbacks));
  } catch (const std::exception&) {
    POPUPS::NoConnection();
  }
}

// --- the world-map openers ---

void GLOBAL::ShowMap() {
  if (BASE::_loading()) return;
  if (BASE::isAshdeepMainYardOrOutpost()) {
    BASE::_needCurrentCell() = false;
    MAPROOM_ASHDEEP::Setup();
    MAPROOM_ASHDEEP::Show();
  } else if (MapRoomManager::instance().isInMapRoom2or3()) {
    BASE::_needCurrentCell() = false;
    MapRoomManager::instance().SetupAndShow();
  } else {
    MAPROOM::Setup();
    MAPROOM::Show();
  }
}

bool GLOBAL::isMapOpen() {
  return MAPROOM_ASHDEEP::_open() || MapRoomManager::instance().isOpen || MAPROOM::_open();
}

void GLOBAL::OpenMap(const std::string& json) {
  value::Json order;
  try {
    order = JSON::decode(json);
  } catch (const std::exception&) {
    order = nullptr;  // logged below like an order without a status
  }
  const value::Json* status = order.is_object() && order.contains("status") ? &order["status"] : nullptr;
  if (!status || !value::truthy(*status)) {
    LOGGER::Log("err", "OpenMap " + json);
    return;
  }
  if (*status == "open") {
    ShowMap();
    return;
  }
  const value::Json message = order.value("error_message", value::Json(""));
  ErrorMessage(message.is_string() ? message.get<std::string>() : JSON::encode(message),
               ERROR_ORANGE_BOX_ONLY);
}

}  // namespace qf
