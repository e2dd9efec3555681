// The catch-up simulation of the offline time: large steps bounded by the buildings' and the
// champion's next events, spread over frames in 10 ms slices, then the yard opens.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ai/MONSTERBAITER.hpp"
#include "ai/WMATTACK.hpp"
#include "ai/WMBASE.hpp"
#include "buildings/ACADEMY.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/HOUSING.hpp"
#include "buildings/autobanking/AutoBankManager.hpp"
#include "effects/EFFECTS.hpp"
#include "effects/LASERS.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "platform/display/event.hpp"
#include "platform/text/html_text.hpp"
#include "shell/BattleClock.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "shell/debug/CallTrace.hpp"
#include "store/STORE.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"
#include "yard/OpenNeighbours.hpp"
#include "yard/OpenWindows.hpp"
#include "yard/UPDATES.hpp"

namespace qf {

namespace {

using Json = value::Json;

constexpr std::int64_t kSliceMs = 10;
constexpr std::int64_t kMaxStep = 3000;
constexpr int kBattleTicksPerSecond = 80;

// The frame listener of a running catch-up and the yard it belongs to; dropped with the game
// context.
struct CatchupFrame {
  std::unique_ptr<EventDispatcher> listener;
  std::uint64_t epoch = 0;
};
CatchupFrame& catchupFrame() { return GameContext::current().service<CatchupFrame>(); }

std::int64_t nowMs() { return GLOBAL::clock().nowMs(); }

bool wildMonsterMode() { return GLOBAL::mode() == "wmattack" || GLOBAL::mode() == "wmview"; }

// The shortest bound of the buildings and the current champion, or the span when shorter.
std::int64_t stepLength(std::int64_t span) {
  std::int64_t s = span;
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (b) s = std::min<std::int64_t>(s, b->tickLimit());
  if (ChampionBase* champion = CREATURES::_guardian())
    s = std::min<std::int64_t>(s, champion->tickLimit());
  s = std::min<std::int64_t>(s, WMATTACK::tickLimit());
  return std::clamp<std::int64_t>(s, 1, kMaxStep);
}

// Champions in list order; a finished one drops its drawing data and leaves the list, the
// current one through its slot.
void tickChampions(int seconds) {
  std::vector<ChampionBase*>& list = CREATURES::_guardianList();
  std::size_t i = 0;
  while (i < list.size()) {
    ChampionBase* champion = list[i];
    if (!champion || !champion->tick(seconds)) {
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

// One simulated second of a fight: 80 battle steps as the frame clock runs them, the last of
// which brings the battle's game second. It stops early on the step that ended the battle.
void battleSecond() {
  for (int i = 0; i < kBattleTicksPerSecond; ++i) {
    BattleClock::step();
    if (!BattleClock::running()) break;
  }
}

void showProgress(std::int64_t target) {
  if (CREEPS::_creepCount() > 0) {
    if (BASE::_tmpPercent() < 100) BASE::_tmpPercent() += 0.5;
    PLEASEWAIT::Update(KEYS::Get("msg_crunching") + std::to_string(static_cast<int>(BASE::_tmpPercent())) +
                       "%");
    return;
  }
  const std::int64_t span = target - BASE::_lastProcessedB();
  const int percent =
      span <= 0
          ? 0
          : static_cast<int>(100.0 * static_cast<double>(BASE::_lastProcessed() - BASE::_lastProcessedB()) /
                             static_cast<double>(span));
  PLEASEWAIT::Update(KEYS::Get("msg_rendering") + std::to_string(percent) + "% ");
}

// The loot of the player's last attack: base points, and the window in build mode.
void lootNotice() {
  const Json& loot = BASE::_tempLoot();
  if (!loot.is_object() || loot.empty()) return;
  std::vector<std::pair<double, std::string>> list;
  std::vector<std::pair<int, double>> amounts;
  const std::vector<std::string>& names = GLOBAL::_resourceNames();
  for (int n = 1; n <= 4; ++n) {
    const std::string key = "r" + std::to_string(n);
    const double amount = loot.contains(key) ? value::toNumber(loot[key]) : 0;
    if (!(amount > 0)) continue;
    BASE::PointsAdd(amount);
    list.emplace_back(amount, static_cast<std::size_t>(n - 1) < names.size() ? KEYS::Get(names[n - 1]) : "");
    amounts.emplace_back(n, amount);
  }
  const bool ashdeepLoot = value::truthy(loot.value("isAshdeep", Json(false)));
  if (GLOBAL::mode() != "build" || list.empty() || (!BASE::isAshdeepMainYardOrOutpost() && ashdeepLoot))
    return;
  const std::string name = value::toText(loot.value("name", Json("")));
  const std::string joined = GLOBAL::Array2String(list);
  auto window = std::make_shared<YardWindow>();
  window->kind = "loot";
  window->title = KEYS::Get("pop_youlooted_title");
  // The name comes from another player: escaped into the window's markup (the feed is text).
  window->text = KEYS::Get("pop_youlooted", Json{{"v1", escapeHtml(name)}, {"v2", joined}});
  window->image = "loot.png";
  window->buttons.push_back(
      {KEYS::Get("btn_brag"), true, [joined, name] {
         GLOBAL::CallJS(
             "sendFeed",
             Json::array({"loot", KEYS::Get("pop_youlooted_streamtitle", Json{{"v1", joined}, {"v2", name}}),
                          KEYS::Get("pop_youlooted_streambody"), "loot.png"}));
         POPUPS::Next();
       }});
  POPUPS::Push(window, {}, nullptr, "", "loot.png");
  for (const auto& [n, amount] : amounts) {
    LOGGER::Stat(Json::array({17, n, amount}));
    const double cap = BASE::_resources().cap(n);
    LOGGER::Stat(Json::array({18, n, cap > 0 ? std::floor(100 / cap * amount) : 0}));
  }
}

}  // namespace

void BASE::Process() {
  PLEASEWAIT::Update(KEYS::Get("msg_processing"));
  _tmpPercent() = 0;
  HOUSING::Cull();
  CalcResources();
  lootNotice();
  _baseLevel() = BaseLevel().level;
  _bankedValue() = 0;

  GLOBAL::t() = _lastProcessed();
  _lastProcessedB() = _lastProcessed();
  BattleClock::reset();
  _catchupTime() = static_cast<double>(_currentTime() - _lastProcessed());

  if (!isAshdeepMainYardOrOutpost() && !MapRoomManager::instance().isInMapRoom3())
    AutoBankManager::autobank(static_cast<int>(_currentTime() - _lastProcessedGIP()), true);

  _timer() = nowMs();
  HideFootprints();
  CatchupFrame& f = catchupFrame();
  f.epoch = state().yardEpoch;
  f.listener = std::make_unique<EventDispatcher>();
  f.listener->addEventListener(events::kEnterFrame, [](Event&) { BASE::ProcessB(); });
}

void BASE::ProcessB() {
  CatchupFrame& f = catchupFrame();
  // A yard load cleared the yard this catch-up was simulating: it ends without opening anything.
  if (f.epoch != state().yardEpoch) {
    if (f.listener) f.listener->removeAllEventListeners();
    return;
  }
  const std::int64_t sliceStart = nowMs();
  // The target is the load time: where a battle the catch-up fights goes on live is fixed by
  // the raid, not by how long the catch-up took. The slice also ends once the simulation has
  // caught up: a clock that moves only between frames (the headless run) would otherwise
  // never end it.
  for (;;) {
    ProcessC(_currentTime());
    if (_lastProcessed() >= _currentTime() || nowMs() - sliceStart >= kSliceMs) break;
  }

  if (_lastProcessed() < _currentTime()) return;
  // The yard's clock then moves on by the real time the catch-up took, unless a battle goes
  // on: its seconds are its steps, so the game clock runs that much late.
  if (!BattleClock::running()) _currentTime() += (nowMs() - _timer()) / 1000;
  // Dropping the listener inside its own dispatch is safe: the broadcast skips removed slots.
  if (f.listener) f.listener->removeAllEventListeners();
  GLOBAL::t() = _currentTime();
  ProcessD();
}

void BASE::ProcessC(std::int64_t target) {
  if (_lastProcessed() < target && BattleClock::running()) {
    // A battle under way: its seconds are its own, each 80 steps and the yard's second.
    GLOBAL::t() = _lastProcessed();
    WMATTACK::Tick();
    battleSecond();
    _lastProcessed() += 1;
  } else if (_lastProcessed() < target) {
    GLOBAL::t() = _lastProcessed();
    std::int64_t s = CREEPS::_creepCount() > 0 ? 1 : stepLength(target - _lastProcessed());

    WMATTACK::Tick();
    if (WMATTACK::_inProgress()) s = 1;

    const std::int64_t purchaseRuns = (_lastProcessed() + s) / 60 - _lastProcessed() / 60 + 1;
    for (std::int64_t i = 0; i < purchaseRuns; ++i) STORE::ProcessPurchases();

    const int seconds = static_cast<int>(s);
    for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>()) b->Tick(seconds);
    HOUSING::catchupTick(seconds);
    tickChampions(seconds);
    if (isMainYard()) {
      CREATURELOCKER::Tick();
      ACADEMY::Tick();
    }
    // The yard and the mode stay as they are within a step; asking once per step keeps the
    // per-second loop of a long catch-up cheap.
    const bool mainYard = isMainYard(), wildMonsters = wildMonsterMode();
    // Effects and updates with nothing due stay so through the step (the clock stands still
    // in it and the placeholder neighbours below touch neither): their seconds are skipped
    // unless a check records the calls.
    const bool quiet = !CallTrace::on() && EFFECTS::quiet() && UPDATES::quiet();
    for (std::int64_t i = 0; i < s; ++i) {
      if (!quiet) {
        EFFECTS::Tick();
        UPDATES::Check();
      }
      // The beams move with the effects, once a simulated second: by its 80 steps.
      LASERS::Tick(LASERS::kCatchupSteps);
      if (mainYard) MONSTERBAITER::Tick();
      if (wildMonsters) WMBASE::Tick();
    }
    // A battle that began in this second fights its first one after the second's work; its
    // clock then runs, and the seconds that follow are the battle's.
    if (CREEPS::_creepCount() > 0 || WMATTACK::_inProgress()) battleSecond();
    _lastProcessed() += s;
  }
  showProgress(target);
}

}  // namespace qf
