// Path floods: one flood over the whole 164 x 132 grid, empty and on a defended yard (300
// wooden wall blocks and 40 towers on their own path costs); 20 floods waiting at once and
// grown to their answers with the read-backs; and the heap allocations of the waves alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "alloc_counter.hpp"
#include "buildings/BuildingClasses.hpp"
#include "pathing/PATHING.hpp"
#include "platform/core/random.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"

namespace {

using namespace qf;

struct DefendedYard {
  std::vector<std::unique_ptr<BFOUNDATION>> buildings;
};

// Costs and wall registrations of a yard, applied straight to the grid.
void lay(const BFOUNDATION& b, Point flat) {
  const Point at = PATHING::ToISO(flat);
  for (const auto& [rect, cost] : b._gridCost) PATHING::Cost(at, rect, cost);
}

DefendedYard setUp(bool defended) {
  GameContext::reset();
  GLOBAL::SetBuildingProps();
  resetRandomStreams(5);
  PATHING::Setup();
  PATHING::seam().wavesPerRun = 1;
  DefendedYard yard;
  if (!defended) return yard;
  Random gen(9);
  for (int i = 0; i < 40; ++i) {
    yard.buildings.push_back(createBuilding(20));
    lay(*yard.buildings.back(), {double(gen.range(-70, 60) * 10), double(gen.range(-55, 48) * 10)});
  }
  // Wall lines of 10 blocks, across and down.
  for (int line = 0; line < 30; ++line) {
    const double x0 = double(gen.range(-35, 30) * 20), y0 = double(gen.range(-28, 24) * 20);
    const bool across = line % 2 == 0;
    for (int k = 0; k < 10; ++k) {
      yard.buildings.push_back(createBuilding(17));
      BFOUNDATION& w = *yard.buildings.back();
      w._health.Set(100);
      const Point flat{x0 + (across ? 20.0 * k : 0), y0 + (across ? 0 : 20.0 * k)};
      lay(w, flat);
      const Point at = PATHING::ToISO(flat);
      PATHING::RegisterBuilding({at.x, at.y, 20, 20}, &w, true);
    }
  }
  return yard;
}

void fullFlood(benchmark::State& state, bool defended) {
  DefendedYard yard = setUp(defended);
  pathing::Flood flood;
  std::int64_t waves = 0;
  for (auto _ : state) {
    flood.reset(PATHING::costGrid(), false);
    flood.seed(82, 66);
    while (flood.wave()) ++waves;
    benchmark::DoNotOptimize(flood.depth(0));
  }
  state.counters["waves"] = benchmark::Counter(static_cast<double>(waves) / state.iterations());
  GameContext::reset();
}

void BM_FullFloodEmptyGrid(benchmark::State& state) { fullFlood(state, false); }
void BM_FullFloodDefendedYard(benchmark::State& state) { fullFlood(state, true); }

// 20 requests toward 20 targets from across the yard, grown one wave a run until answered.
void BM_TwentyFloodsWithReadBacks(benchmark::State& state) {
  DefendedYard yard = setUp(true);
  int answered = 0;
  for (auto _ : state) {
    PATHING::Clear();  // the floods of the last round go, the yard's costs stay
    Random gen(3);
    answered = 0;
    for (int i = 0; i < 20; ++i) {
      const Point from = PATHING::ToISO({double(gen.range(-800, 800)), double(gen.range(-640, 640))});
      const Point to = PATHING::ToISO({double(gen.range(-400, 400)), double(gen.range(-300, 300))});
      PATHING::GetPath(from, {to.x, to.y, 30, 30}, [&answered](const PATHING::Waypoints&, BFOUNDATION*, bool) {
        ++answered;
      }, i % 4 == 0);
    }
    while (answered < 20) PATHING::Tick();
  }
  benchmark::DoNotOptimize(answered);
  GameContext::reset();
}

// Heap allocations of the waves of a full flood on the defended yard (after the first, which
// may size the pooled arrays).
void BM_AllocationsPerWave(benchmark::State& state) {
  DefendedYard yard = setUp(true);
  pathing::Flood flood;
  flood.reset(PATHING::costGrid(), false);
  flood.seed(82, 66);
  while (flood.wave()) {
  }
  std::size_t allocations = 0;
  std::int64_t waves = 0;
  for (auto _ : state) {
    flood.reset(PATHING::costGrid(), false);
    flood.seed(82, 66);
    bench::CountAllocations count;
    while (flood.wave()) ++waves;
    allocations += count.counts().calls;
  }
  state.counters["allocs_per_wave"] = benchmark::Counter(waves ? double(allocations) / double(waves) : 0);
  GameContext::reset();
}

BENCHMARK(BM_FullFloodEmptyGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullFloodDefendedYard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwentyFloodsWithReadBacks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllocationsPerWave)->Unit(benchmark::kMicrosecond);

}  // namespace
