// Catch-up of two days away for a fully built main yard: every building the top town hall
// allows, each at its top level.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "buildings/BuildingClasses.hpp"
#include "catalogue/building_props.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

int buildFullYard() {
  GameContext::reset();
  BASE::yardType() = EnumYardType::MAIN_YARD;
  GLOBAL::setMode("build");
  GLOBAL::SetBuildingProps();
  const catalogue::PropsTable* table = GLOBAL::_buildingProps();
  const catalogue::BuildingProps& hall = (*table)[13];
  const int hallLevel = hall.levelCount();
  int id = 0, made = 0;
  for (const catalogue::BuildingProps& r : *table) {
    if (!r.quantity || r.quantity->empty() || r.isBlocked()) continue;
    const int count =
        r.id == 14
            ? 1
            : (*r.quantity)[static_cast<std::size_t>(std::min<int>(hallLevel, r.quantity->size() - 1))];
    for (int i = 0; i < count; ++i) {
      std::unique_ptr<BFOUNDATION> b = createBuilding(r.id);
      if (!b) break;
      BFOUNDATION& placed = BASE::adopt(std::move(b));
      InstanceManager::addInstance(placed);
      const int n = id++;
      value::Json rec = {{"t", r.id},
                         {"id", n},
                         {"X", (n % 20) * 90 - 900},
                         {"Y", (n / 20) * 90 - 900},
                         {"l", std::max(1, r.levelCount())}};
      if (r.id <= 4) rec.update({{"st", 0}, {"pr", 1}, {"cP", 1}});
      placed.Setup(rec);
      ++made;
    }
  }
  return made;
}

void BM_CatchupTwoDaysFullYard(benchmark::State& state) {
  int buildings = 0, steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    buildings = buildFullYard();
    GLOBAL::_catchup() = true;
    const std::int64_t start = 1000000, target = start + 172800;
    BASE::_lastProcessed() = start;
    state.ResumeTiming();
    steps = 0;
    while (BASE::_lastProcessed() < target) {
      BASE::ProcessC(target);
      ++steps;
    }
    benchmark::ClobberMemory();
  }
  state.counters["buildings"] = buildings;
  state.counters["steps"] = steps;
  GameContext::reset();
}
BENCHMARK(BM_CatchupTwoDaysFullYard)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qf
