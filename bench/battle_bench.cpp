// The battle on the golden battle's fixture yard (40 towers, 4 bunkers with their defenders):
// simulation steps a second with N attackers, the p50 and p99 step times, one 800-step frame,
// heap allocations per step once the spawns are done, the heap in use after the first and
// the fifth minute of battle, and a two-day catch-up of the yard with 100 go-easy raiders.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "alloc_counter.hpp"
#include "battle_scene/battle_scene.hpp"
#include "monsters/CREEPS.hpp"
#include "shell/GLOBAL.hpp"
#include "yard/BASE.hpp"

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
void BM_BattleSteps(benchmark::State& state) {
  const int attackers = static_cast<int>(state.range(0));
  test::DevServer server;
  test::BattleScene scene(server, 2);
  if (!scene.open()) {
    state.SkipWithError(scene.failure().c_str());
    return;
  }
  scene.spawn(test::attackersOf(attackers));
  scene.runSteps(160);  // the landings and the first searches
  std::vector<double> stepMicros;
  std::size_t allocations = 0;
  std::int64_t steps = 0;
  for (auto _ : state) {
    bench::CountAllocations counting;
    const auto start = Clock::now();
    scene.frame();  // two steps
    stepMicros.push_back(micros(Clock::now() - start) / 2);
    allocations += counting.counts().calls;
    steps += 2;
  }
  state.SetItemsProcessed(steps);
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
  state.counters["p50_step_us"] = percentile(stepMicros, 0.5);
  state.counters["p99_step_us"] = percentile(stepMicros, 0.99);
  state.counters["allocs_per_step"] = steps ? static_cast<double>(allocations) / static_cast<double>(steps) : 0;
}
BENCHMARK(BM_BattleSteps)->Arg(50)->Arg(300)->Arg(500)->Unit(benchmark::kMicrosecond)->Iterations(2000);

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

// The heap in use after the first minute of battle and after the fifth.
void BM_BattleMemoryOverFiveMinutes(benchmark::State& state) {
  test::DevServer server;
  test::BattleScene scene(server, 8);
  if (!scene.open()) {
    state.SkipWithError(scene.failure().c_str());
    return;
  }
  scene.spawn(test::attackersOf(300));
  std::size_t first = 0, fifth = 0;
  for (auto _ : state) {
    scene.runSteps(80 * 60);
    first = heapInUse();
    scene.runSteps(80 * 60 * 4);
    fifth = heapInUse();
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
