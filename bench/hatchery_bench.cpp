// Catch-up of two days away for a yard with five busy hatcheries fed by a control centre,
// with housing that fills on the way.
#include <benchmark/benchmark.h>

#include "buildings/BuildingClasses.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/HOUSING.hpp"
#include "catalogue/building_props.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/interfaces/ICoreBuilding.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using Json = value::Json;

// The span is two days in seconds, 2 * 86400 = 172800, so a run goes from 1000000 to 1172800.
constexpr std::int64_t kBenchStart = 1000000, kBenchSpan = 172800;

// The building is adopted and registered with InstanceManager before Setup reads its record, and
// the reference handed back is to the adopted building.
BFOUNDATION& placeBuilding(const Json& record) {
  BFOUNDATION& b = BASE::adopt(createBuilding(record.at("t").get<int>()));
  InstanceManager::addInstance(b);
  b.Setup(record);
  return b;
}

// Everything here is global state, so the yard starts with a context reset and can be rebuilt for
// each iteration. The props must be loaded before the house's capacity is changed in them; the row
// of type t sits at index t - 1.
void busyHatcheryYard() {
  GameContext::reset();
  BASE::yardType() = EnumYardType::MAIN_YARD;
  GLOBAL::setMode("build");
  GLOBAL::SetBuildingProps();
  GLOBAL::player() = std::make_shared<Player>();
  CREATURELOCKER::Setup();
  GLOBAL::_catchup() = true;
  GLOBAL::t() = kBenchStart;
  // One house holding 6000 units: it fills during the two days.
  (*GLOBAL::_buildingProps())[15 - 1].capacity = catalogue::IntList{6000};
  placeBuilding(Json{{"t", 15}, {"id", 2}, {"X", 600}, {"Y", 0}});
  BFOUNDATION& hall = placeBuilding(Json{{"t", 14}, {"id", 1}, {"X", 0}, {"Y", 0}, {"l", 5}});
  // The cast gives null if the building made for type 14 does not implement ICoreBuilding.
  GLOBAL::setTownHall(dynamic_cast<ICoreBuilding*>(&hall));
  const char* kinds[] = {"C1", "C2", "C3", "C5", "C1"};
  // The ids and rCP both run from 10 to 14, so no two hatcheries start from the same record; C1 is
  // used twice.
  for (int i = 0; i < 5; ++i)
    placeBuilding(Json{{"t", 13}, {"id", 10 + i}, {"X", 150 * i}, {"Y", 300}, {"l", 3},
                       {"rIP", kinds[i]}, {"rCP", 10 + i}, {"rPS", 1}});
  // Seven stacks, 125 monsters in all (6 * 20 + 5). C1 and C3 come twice as separate stacks.
  placeBuilding(Json{{"t", 16},
                     {"id", 20},
                     {"X", 0},
                     {"Y", 500},
                     {"mq", Json::array({Json::array({"C1", 20}), Json::array({"C2", 20}), Json::array({"C3", 20}),
                                         Json::array({"C5", 20}), Json::array({"C12", 5}), Json::array({"C1", 20}),
                                         Json::array({"C3", 20})})}});
}

void BM_CatchupTwoDaysBusyHatcheries(benchmark::State& state) {
  int steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    busyHatcheryYard();
    // The loop below runs on this value, so it has to be back at the start before timing resumes.
    BASE::_lastProcessed() = kBenchStart;
    state.ResumeTiming();
    steps = 0;
    // One call may stop short of the target, so it is repeated with the same target until the end
    // is reached. The loop ends only because ProcessC moves _lastProcessed on.
    while (BASE::_lastProcessed() < kBenchStart + kBenchSpan) {
      BASE::ProcessC(kBenchStart + kBenchSpan);
      ++steps;
    }
    // The result lives in globals and no value is returned, so this makes the compiler treat those
    // writes as observed.
    benchmark::ClobberMemory();
  }
  state.counters["steps"] = steps;
  GameContext::reset();
}
BENCHMARK(BM_CatchupTwoDaysBusyHatcheries)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qf
