// The map window's range query on the full-screen field of 270 cells: one query of 12 rings
// (468 entries), and the range step of the first update after a drag's release with ten of
// the player's yards of range 12 on the field. Each look-up goes through the field's index by
// position, so the step allocates nothing.
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_counter.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom_advanced/MapRoomPopup.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"

namespace qf {
namespace {

using Json = value::Json;

// 18 columns by 15 rows of land from (40, 40), ten own outposts with flinger 12 among them.
std::shared_ptr<MapRoomPopup> fullField() {
  GameContext::reset();
  GLOBAL::_mapHome() = Point{-1, -1};
  auto window = std::make_shared<MapRoomPopup>();
  for (int i = 0; i < 18; ++i)
    for (int j = 0; j < 15; ++j) {
      auto c = std::make_shared<MapRoomCell>();
      c->setCellXY(40 + i, 40 + j);
      const bool yard = (j == 4 || j == 10) && i % 4 == 1;
      c->Setup(yard ? Json{{"b", 3}, {"mine", 1}, {"f", 12}, {"i", 120}} : Json{{"i", 120}});
      window->_cells.push_back(std::move(c));
    }
  return window;
}

void BM_MapRangeQuery(benchmark::State& state) {
  const auto window = fullField();
  std::size_t entries = 0;
  bench::AllocCount during;
  for (auto _ : state) {
    bench::CountAllocations count;
    const auto list = window->GetCellsInRange(48, 47, 12);
    during = count.counts();
    entries = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["entries"] = static_cast<double>(entries);
  state.counters["allocs"] = static_cast<double>(during.calls);
  GameContext::reset();
}
BENCHMARK(BM_MapRangeQuery)->Unit(benchmark::kMicrosecond);

void BM_MapRangeStepAfterRelease(benchmark::State& state) {
  const auto window = fullField();
  window->UpdateRange();  // the index and the ring buffer take their sizes once
  int lit = 0;
  bench::AllocCount during;
  for (auto _ : state) {
    bench::CountAllocations count;
    window->UpdateRange();
    during = count.counts();
  }
  for (const auto& c : window->_cells) lit += c->_inRange;
  state.counters["lit"] = lit;
  state.counters["allocs"] = static_cast<double>(during.calls);
  GameContext::reset();
}
BENCHMARK(BM_MapRangeStepAfterRelease)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qf
