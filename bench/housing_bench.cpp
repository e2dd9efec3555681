// Housing over a large roster: the recount every reader makes first, and the cull that cuts
// half the roster away, one record of every kind a pass. Both are linear in the records.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "buildings/BuildingClasses.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/HOUSING.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

struct HousedYard {
  explicit HousedYard(int records) : records(records) {
    GameContext::reset();
    BASE::yardType() = EnumYardType::MAIN_YARD;
    GLOBAL::setMode("build");
    GLOBAL::SetBuildingProps();
    CREATURELOCKER::Setup();
    GLOBAL::player() = std::make_shared<Player>();
    for (int i = 0; i < 4; ++i) {
      BFOUNDATION& h = BASE::adopt(createBuilding(15));
      InstanceManager::addInstance(h);
      h.Setup(value::Json{{"t", 15}, {"id", i + 1}, {"X", 200 * i}, {"Y", 0}, {"l", 1}});
    }
    refill();
  }
  ~HousedYard() {
    InstanceManager::removeAll();
    GameContext::reset();
  }
  // `records` monsters of two kinds, 10 units each.
  void refill() const {
    Player& p = *GLOBAL::player();
    p.m_monsterList.clear();
    p.m_monsterIndexList.clear();
    for (int i = 0; i < records; ++i) p.addMonster("C" + std::to_string(1 + i % 2));
  }
  int records;
};

void BM_HousingSpace(benchmark::State& state) {
  HousedYard yard(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    HOUSING::HousingSpace();
    benchmark::DoNotOptimize(HOUSING::_housingUsed().Get());
  }
  state.SetComplexityN(state.range(0));
}

void BM_CullHalf(benchmark::State& state) {
  HousedYard yard(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    yard.refill();
    // Room for half the roster.
    GLOBAL::_extraHousingPower() = 0;
    HOUSING::HousingSpace();
    const double room = static_cast<double>(HOUSING::_housingUsed().Get()) / 2;
    GLOBAL::_extraHousing() = GLOBAL::Timestamp() + 1000;
    GLOBAL::_extraHousingPower() = room / static_cast<double>(HOUSING::_housingCapacity().Get());
    state.ResumeTiming();
    HOUSING::Cull();
    benchmark::DoNotOptimize(HOUSING::_housingUsed().Get());
  }
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_HousingSpace)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);
BENCHMARK(BM_CullHalf)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

}  // namespace
}  // namespace qf
