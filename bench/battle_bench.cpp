// The battle on the golden battle's fixture yard (40 towers of six kinds firing, 4 bunkers with
// their defenders): simulation steps a second with N attackers (also with the bunkers' doors open, so
// they let their monsters out; and with one attacker in eight a flier, every tower kind firing,
// with each kind's shots per battle second), the p50 and p99 step times and the towers' shells
// launched per battle second (80 steps), the same with 500
// shots of each family in flight, one 800-step frame,
// heap allocations per step once the spawns are done (and apart, those of each tick of the
// one-second clock: the yard's save, the network check, the bars' update), the heap in use after
// the first and the fifth minute of battle (also with a defending and a dropped champion), and a
// two-day catch-up of the yard with 100 go-easy raiders.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "alloc_counter.hpp"
#include "battle_scene/battle_scene.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BTOWER.hpp"
#include "buildings/BUILDING22.hpp"
#include "monsters/CREEPS.hpp"
#include "projectiles/FIREBALLS.hpp"
#include "projectiles/PROJECTILES.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "shell/GLOBAL.hpp"
#include "yard/BASE.hpp"
#include "platform/net/http.hpp"
#include "shell/GameContext.hpp"
#include "shell/BattleClock.hpp"

namespace qf {
namespace {

using Clock = std::chrono::steady_clock;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// The arena in use and the large blocks the allocator maps apart (flood arrays among them).
std::size_t heapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// One scene per benchmark run: the yard opens and the attackers land before any timing.
// With the bunkers live their doors stand open (the pictureless scene moves none), so the
// bunker holding monsters of its own lets them out as in a drawn battle.
// With every kind firing, one in eight attackers flies (the flak's prey), the crowd reaches the
// tower ring before the timing, and the shots of each tower type are counted between frames.
void runBattleSteps(benchmark::State& state, bool bunkersLive, bool everyKind = false, bool champions = false) {
  const int attackers = static_cast<int>(state.range(0));
  test::DevServer server;
  test::BattleScene scene(server, 2);
  if (!scene.open()) {
    state.SkipWithError(scene.failure().c_str());
    return;
  }
  // The worn looks' pictures asked for already, as in a yard shown worn before: a look's first
  // fetch is a download, not a step's work.
  BFOUNDATION::RequestWornPictures(InstanceManager::snapshotOf<BFOUNDATION>().present());
  if (bunkersLive)
    for (BUILDING22* b : InstanceManager::getInstancesByClass<BUILDING22>())
      if (b) b->door() = BUILDING22::kDoorOpen;
  scene.spawn(everyKind ? test::mixedAttackersOf(attackers) : test::attackersOf(attackers));
  if (champions) scene.spawnChampions(true, true);
  scene.runSteps(everyKind ? 800 : 160);  // the landings and the first searches (or the ring reached)
  test::TowerShotCounter kinds;
  if (everyKind) kinds.note();
  std::vector<double> stepMicros;
  stepMicros.reserve(static_cast<std::size_t>(state.max_iterations));
  std::size_t allocations = 0, tickAllocations = 0;
  std::int64_t steps = 0;
  const std::int64_t firstSecond = scene.steps() / 80;
  const std::int32_t firstShell = PROJECTILES::_id();
  // A battle's yard second runs on its 80th step: its heap work (the save among it) is counted
  // with the one-second clock's, apart from the steps'.
  const bench::CountAllocations* open = nullptr;
  std::size_t secondFrom = 0, inSeconds = 0;
  BattleClock::secondWatch() = {[&] { secondFrom = open ? open->counts().calls : 0; },
                                [&] { inSeconds += open ? open->counts().calls - secondFrom : 0; }};
  for (auto _ : state) {
    {
      bench::CountAllocations counting;
      open = &counting;
      inSeconds = 0;
      const auto start = Clock::now();
      scene.stepFrame();  // two steps
      const std::size_t stepped = counting.counts().calls - inSeconds;
      scene.tickSeconds();  // and the one-second clock when it falls due
      stepMicros.push_back(micros(Clock::now() - start) / 2);
      allocations += stepped;
      tickAllocations += counting.counts().calls - stepped;
      steps += 2;
      open = nullptr;
    }
    if (everyKind) {
      state.PauseTiming();
      kinds.note();
      state.ResumeTiming();
    }
  }
  if (everyKind) {
    state.counters["tower_kinds"] = kinds.kinds();
    state.counters["kinds_firing"] = kinds.kindsFiring();
    for (const auto& [type, shots] : kinds.shots)
      state.counters["shots_per_battle_s_" + std::to_string(type)] =
          steps ? static_cast<double>(shots) * 80 / static_cast<double>(steps) : 0;
  }
  state.SetItemsProcessed(steps);
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
  state.counters["p50_step_us"] = percentile(stepMicros, 0.5);
  state.counters["p99_step_us"] = percentile(stepMicros, 0.99);
  state.counters["allocs_per_step"] = steps ? static_cast<double>(allocations) / static_cast<double>(steps) : 0;
  const std::int64_t seconds = scene.steps() / 80 - firstSecond;
  state.counters["allocs_per_second_tick"] =
      seconds ? static_cast<double>(tickAllocations) / static_cast<double>(seconds) : 0;
  state.counters["tower_shells_per_battle_s"] =
      steps ? static_cast<double>(PROJECTILES::_id() - firstShell) * 80 / static_cast<double>(steps) : 0;
}
void BM_BattleSteps(benchmark::State& state) { runBattleSteps(state, false); }
BENCHMARK(BM_BattleSteps)->Arg(50)->Arg(300)->Arg(500)->Unit(benchmark::kMicrosecond)->Iterations(2000);
// Every tower kind of the fixture firing: lasers' beams, teslas' bolts, flak at the fliers,
// railguns' lines beside the cannons and snipers.
void BM_BattleStepsEveryKindFiring(benchmark::State& state) { runBattleSteps(state, false, true); }
BENCHMARK(BM_BattleStepsEveryKindFiring)->Arg(300)->Unit(benchmark::kMicrosecond)->Iterations(2000);
// With a defending champion out of its pen and an attacker's champion dropped in.
void BM_BattleStepsWithChampions(benchmark::State& state) { runBattleSteps(state, false, false, true); }
BENCHMARK(BM_BattleStepsWithChampions)->Arg(300)->Unit(benchmark::kMicrosecond)->Iterations(2000);
void BM_BattleStepsWithBunkersLive(benchmark::State& state) { runBattleSteps(state, true); }
BENCHMARK(BM_BattleStepsWithBunkersLive)->Arg(100)->Arg(300)->Arg(700)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The battle step with N tower shells and N homing shots in flight (half at monsters,
// half at buildings), launched far off and slow so none lands during the timing: steps a
// second and heap allocations per step of the shots' flight and drawing.
void BM_BattleStepsWithShots(benchmark::State& state) {
  test::DevServer server;
  test::BattleScene scene(server, 2);
  if (!scene.open()) {
    state.SkipWithError(scene.failure().c_str());
    return;
  }
  scene.spawn({});  // the defenders beside the bunkers are the shots' monsters
  std::vector<MonsterBase*> monsters;
  for (const auto& s : scene.spawned())
    if (MonsterBase* m = s.monster.get()) monsters.push_back(m);
  std::vector<BFOUNDATION*> buildings;
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (b && b->health() > 0) buildings.push_back(b);
  if (monsters.empty() || buildings.empty()) {
    state.SkipWithError("no targets in the scene");
    return;
  }
  const int kShots = static_cast<int>(state.range(0));
  constexpr double kFarOff = 4000, kSlow = 0.5;  // 16000 steps to land
  for (int i = 0; i < kShots; ++i) {
    MonsterBase* m = monsters[static_cast<std::size_t>(i) % monsters.size()];
    const Point from{m->x() - kFarOff, m->y() + (i % 40)};
    PROJECTILES::Spawn(from, {m->x(), m->y()}, m, kSlow, 10, false, i % 2 ? 30 : 0, Targeting::getOldStyleTargets(0));
    if (i % 2) {
      FIREBALLS::Spawn2(from, {m->x(), m->y()}, m, kSlow, 10, 0, i % 4 == 1 ? "magma" : "fireball", 1, m);
    } else {
      BFOUNDATION* b = buildings[static_cast<std::size_t>(i / 2) % buildings.size()];
      FIREBALLS::Spawn({b->x() + kFarOff, b->y()}, {}, b, kSlow, 10, 0, 0, i % 4 ? "missile" : "fireball", m);
    }
  }
  scene.runSteps(20);  // every shot has turned and drawn once
  std::size_t allocations = 0;
  std::int64_t steps = 0;
  for (auto _ : state) {
    bench::CountAllocations counting;
    scene.frame();
    allocations += counting.counts().calls;
    steps += 2;
  }
  if (PROJECTILES::_projectileCount() != kShots || FIREBALLS::_fireballCount() != kShots)
    state.SkipWithError("a shot landed during the timing");
  state.SetItemsProcessed(steps);
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
  state.counters["allocs_per_step"] = steps ? static_cast<double>(allocations) / static_cast<double>(steps) : 0;
}
// 0 shots: the same scene without them, for comparison.
BENCHMARK(BM_BattleStepsWithShots)->Arg(0)->Arg(500)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The towers' own part of a step with 300 attackers among them: every tower's battle step
// (countdown, searches, shots) a second time each frame, with the heap allocations it makes.
void BM_TowerSteps(benchmark::State& state) {
  test::DevServer server;
  test::BattleScene scene(server, 2);
  if (!scene.open()) {
    state.SkipWithError(scene.failure().c_str());
    return;
  }
  scene.spawn(test::attackersOf(300));
  scene.runSteps(800);  // the crowd has reached the tower ring
  std::vector<BTOWER*> towers;  // a destroyed tower stays in the yard: the list holds
  for (BTOWER* t : InstanceManager::getInstancesByClass<BTOWER>())
    if (t) towers.push_back(t);
  std::size_t allocations = 0;
  std::int64_t steps = 0;
  for (auto _ : state) {
    bench::CountAllocations counting;
    for (BTOWER* t : towers) t->TickAttack();
    allocations += counting.counts().calls;
    ++steps;
    state.PauseTiming();
    scene.frame();
    state.ResumeTiming();
  }
  state.counters["towers"] = static_cast<double>(towers.size());
  state.counters["tower_allocs_per_step"] = steps ? static_cast<double>(allocations) / static_cast<double>(steps) : 0;
}
BENCHMARK(BM_TowerSteps)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// One frame of 800 steps (ten seconds behind), as a stalled client catches up in one go.
void BM_BattleFrameOf800Steps(benchmark::State& state) {
  test::DevServer server;
  test::BattleScene scene(server, 800);
  if (!scene.open()) {
    state.SkipWithError(scene.failure().c_str());
    return;
  }
  scene.spawn(test::attackersOf(300));
  scene.runSteps(160);
  for (auto _ : state) scene.frame();
}
BENCHMARK(BM_BattleFrameOf800Steps)->Unit(benchmark::kMillisecond)->Iterations(3);

// The heap in use after the first minute of battle and after the fifth, the server's answers taken.
void BM_BattleMemoryOverFiveMinutes(benchmark::State& state) {
  test::DevServer server;
  test::BattleScene scene(server, 8);
  if (!scene.open()) {
    state.SkipWithError(scene.failure().c_str());
    return;
  }
  scene.spawn(test::attackersOf(300));
  // The client's loop takes the server's answers between frames: the saves and connection
  // checks of five minutes are answered, not left in flight.
  auto run = [&](std::int64_t steps) {
    const std::int64_t until = scene.steps() + steps;
    while (scene.steps() < until) {
      scene.frame();
      GameContext::current().http().poll(std::chrono::milliseconds(0));
    }
  };
  // The fake clock runs minutes of battle in a fraction of a second, faster than the server
  // answers: the heap is read once the requests of that time are answered, as at real speed.
  auto settled = [] {
    net::HttpClient& http = GameContext::current().http();
    for (int i = 0; i < 400 && http.pending() > 0; ++i) http.poll(std::chrono::milliseconds(5));
    return heapInUse();
  };
  std::size_t first = 0, fifth = 0;
  for (auto _ : state) {
    run(80 * 60);
    first = settled();
    run(80 * 60 * 4);
    fifth = settled();
  }
  state.counters["heap_after_1min_kb"] = static_cast<double>(first) / 1024;
  state.counters["heap_after_5min_kb"] = static_cast<double>(fifth) / 1024;
  state.counters["heap_growth_kb"] = (static_cast<double>(fifth) - static_cast<double>(first)) / 1024;
}
BENCHMARK(BM_BattleMemoryOverFiveMinutes)->Unit(benchmark::kMillisecond)->Iterations(1);

// Two days away with 100 go-easy raiders at the start: the catch-up fights them out.
void BM_CatchupTwoDaysWithRaiders(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    test::DevServer server;
    auto scene = std::make_unique<test::BattleScene>(server, 2);
    if (!scene->openHome()) {
      state.SkipWithError(scene->failure().c_str());
      return;
    }
    scene->spawn(test::attackersOf(100, true));
    GLOBAL::_catchup() = true;
    const std::int64_t target = BASE::_lastProcessed() + 172800;
    state.ResumeTiming();
    while (BASE::_lastProcessed() < target) BASE::ProcessC(target);
    benchmark::ClobberMemory();
    state.PauseTiming();
    state.counters["steps"] = static_cast<double>(scene->steps());
    scene.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CatchupTwoDaysWithRaiders)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace qf
