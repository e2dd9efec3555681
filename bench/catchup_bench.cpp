// Catch-up of two days away for a fully built main yard: every building the top town hall
// allows, each at its top level.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "alloc_counter.hpp"
#include "buildings/BuildingClasses.hpp"
#include "catalogue/building_props.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "monsters/CREATURES.hpp"
#include "store/STORE.hpp"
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

namespace qf {
namespace {

// Every timed item of the store owned and running, plus the counted ones.
void ownEveryItem(std::int64_t now) {
  value::Json owned = value::Json::object();
  for (const char* code : {"HOD3", "HOD2", "HOD", "POD", "EXH", "TOD", "TODI", "MOD", "MDOD", "MSOD", "CLOD", "BST",
                           "PRO1"})
    owned[code] = value::Json{{"q", 1}, {"s", now}, {"e", now + 400000}};
  owned["ENL"] = value::Json{{"q", 6}};
  owned["BIP"] = value::Json{{"q", 10}};
  STORE::_storeData() = owned;
}

void spawnMonsters(int n) {
  CREATURELOCKER::Setup();
  for (int i = 0; i < n; ++i)
    CREATURES::Spawn("C" + std::to_string(1 + i % 12), nullptr, "housing", {double(i % 30) * 20, double(i / 30) * 20}, 0);
}

// The store's running effects once a game second, on the full yard with 300 monsters and
// every timed item owned: the monster overdrives refresh every monster's buffs.
void BM_ProcessPurchasesEveryItem(benchmark::State& state) {
  buildFullYard();
  GLOBAL::t() = 1000000;
  ownEveryItem(GLOBAL::t());
  spawnMonsters(300);
  STORE::ProcessPurchases();  // the first call may make the records it keeps
  bench::AllocCount allocations;
  std::int64_t calls = 0;
  for (auto _ : state) {
    bench::CountAllocations counting;
    STORE::ProcessPurchases();
    ++calls;
    allocations.calls += counting.counts().calls;
  }
  state.counters["allocsPerCall"] = static_cast<double>(allocations.calls) / static_cast<double>(std::max<std::int64_t>(1, calls));
  state.counters["monsters"] = static_cast<double>(CREATURES::_creatures().size());
  GameContext::reset();
}
BENCHMARK(BM_ProcessPurchasesEveryItem)->Unit(benchmark::kMicrosecond);

// Two days away for the full yard owning every item: the catch-up applies them at each minute.
void BM_CatchupTwoDaysFullYardOwningEveryItem(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    buildFullYard();
    const std::int64_t start = 1000000, target = start + 172800;
    GLOBAL::t() = start;
    ownEveryItem(start);
    spawnMonsters(300);
    GLOBAL::_catchup() = true;
    BASE::_lastProcessed() = start;
    state.ResumeTiming();
    while (BASE::_lastProcessed() < target) BASE::ProcessC(target);
    benchmark::ClobberMemory();
  }
  GameContext::reset();
}
BENCHMARK(BM_CatchupTwoDaysFullYardOwningEveryItem)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qf
