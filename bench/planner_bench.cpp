// One raid planning on a yard of 150 buildings and 40 cannon towers: sixteen path requests
// answered in turn (the floods grown without a time budget), the fire sampled along every
// path, the choice and the raid. Also the composition's part alone: fire on sixteen answered
// paths and the yard's weight.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ai/PLANNER.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "pathing/PATHING.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/random.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "yard/BASE.hpp"

namespace {

using namespace qf;

constexpr int kTowers = 40, kOtherBuildings = 150;

void placeFromRecord(int type, double fx, double fy, int id) {
  BFOUNDATION& b = BASE::adopt(createBuilding(type));
  InstanceManager::addInstance(b);
  b.Setup({{"t", type}, {"id", id}, {"X", fx}, {"Y", fy}, {"l", 1}});
}

void setUpYard() {
  GameContext::reset();
  GLOBAL::setClock(std::make_shared<FakeClock>(100000));
  GLOBAL::setMode("build");
  GLOBAL::_loadmode() = "build";
  GLOBAL::t() = 1000;
  BASE::Setup();
  GLOBAL::SetBuildingProps();
  CREATURELOCKER::Setup();
  resetRandomStreams(5);
  PATHING::Setup();
  PATHING::seam().wavesPerRun = 1000;
  Random gen(21);
  int id = 0;
  // Towers about the middle, the rest anywhere on the yard.
  for (int i = 0; i < kTowers; ++i)
    placeFromRecord(20, double(gen.range(-40, 40) * 10), double(gen.range(-30, 30) * 10), ++id);
  constexpr int kinds[] = {1, 2, 3, 4, 6, 17, 24, 55, 13, 15};
  for (int i = 0; i < kOtherBuildings; ++i)
    placeFromRecord(kinds[i % 10], double(gen.range(-70, 70) * 10), double(gen.range(-55, 55) * 10), ++id);
  PATHING::ResetCosts();
  PATHING::Tick();
}

void BM_OnePlanning150Buildings40Towers(benchmark::State& state) {
  setUpYard();
  int queued = 0;
  for (auto _ : state) {
    PATHING::Clear();  // no flood of the last round helps this one
    std::shared_ptr<IPROCESS> planner = CreatePlanner("PROCESS3");
    planner->handoff.queue = [&queued](const Solution&) { ++queued; };
    planner->Trigger(1);
    while (planner->_inProgress) PATHING::Tick();
  }
  state.counters["raids"] = benchmark::Counter(double(queued) / double(state.iterations()));
  GameContext::reset();
}

void BM_ChoiceAndRaidOnAnsweredPaths(benchmark::State& state) {
  setUpYard();
  std::shared_ptr<IPROCESS> planner = CreatePlanner("PROCESS3");
  std::vector<Solution> answered;
  planner->handoff.queue = [](const Solution&) {};
  planner->Trigger(1);
  while (planner->_inProgress) PATHING::Tick();
  for (Solution& s : planner->_solutions) s.damageTaken = 0;
  answered = planner->_solutions;
  for (auto _ : state) {
    planner->_solutions = answered;
    planner->beginProcessB();
    benchmark::DoNotOptimize(planner->_solutions.front().damageTaken);
  }
  GameContext::reset();
}

BENCHMARK(BM_OnePlanning150Buildings40Towers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChoiceAndRaidOnAnsweredPaths)->Unit(benchmark::kMillisecond);

}  // namespace
