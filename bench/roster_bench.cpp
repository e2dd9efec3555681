// The roster at the size of a large army of one type: reading the save's record form,
// writing it back, one heal step over four slots and the parallel heal estimate. Each is
// linear in the records apart from the estimate's own sort into heal order.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "buildings/BUILDING15.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/managers/InstanceManager.hpp"

namespace qf {
namespace {

using Json = value::Json;

struct Roster {
  std::vector<std::unique_ptr<BUILDING15>> houses;
  Json saved = Json::object();
  Json slowHealing = Json::object();
  explicit Roster(int records) {
    GameContext::reset();
    CreatureRow row;
    row.props = {{"health", {700}}, {"hTime", {70}}, {"hResource", {1000}}, {"cStorage", {5}}};
    CREATURELOCKER::_mainCreatures().put("C1", row);
    // The heal step's own type heals so slowly that every step finds the same work.
    row.props["hTime"] = {1e7};
    CREATURELOCKER::_mainCreatures().put("C2", row);
    GLOBAL::player() = std::make_shared<Player>();
    GLOBAL::player()->m_upgrades["C1"] = AcademyRecord{};
    GLOBAL::player()->m_upgrades["C2"] = AcademyRecord{};
    MapRoomManager::instance().setMapRoomVersion(3);
    for (int i = 0; i < 4; ++i) {
      houses.push_back(std::make_unique<BUILDING15>());
      InstanceManager::addInstance(*houses.back());
    }
    Json list = Json::array();
    for (int i = 0; i < records; ++i)
      list.push_back(Json{{"health", 1 + (i * 7919) % 699}, {"ownerID", i % 10 == 0 ? 5 : 0}, {"q", i % 3 == 0 ? 0 : 1}});
    saved["C1"] = list;
    slowHealing["C2"] = std::move(list);
    saved["Q"] = Json::array({"C1"});
  }
  ~Roster() {
    InstanceManager::removeAll();
    GameContext::reset();
  }
  static Player& player() { return *GLOBAL::player(); }
};

void BM_FillMonsterData(benchmark::State& state) {
  Roster roster(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Roster::player().fillMonsterData(roster.saved);
    benchmark::DoNotOptimize(Roster::player().m_monsterList.data());
  }
  state.SetComplexityN(state.range(0));
}

void BM_ExportMonsters(benchmark::State& state) {
  Roster roster(static_cast<int>(state.range(0)));
  Roster::player().fillMonsterData(roster.saved);
  for (auto _ : state) benchmark::DoNotOptimize(Roster::player().exportMonsters());
  state.SetComplexityN(state.range(0));
}

void BM_HealStep(benchmark::State& state) {
  Roster roster(static_cast<int>(state.range(0)));
  Roster::player().fillMonsterData(roster.slowHealing);
  MonsterData& entry = Roster::player().m_monsterList.front();
  for (auto _ : state) benchmark::DoNotOptimize(entry.heal(0));
  state.SetComplexityN(state.range(0));
}

void BM_HighestTimeWithHousingSplit(benchmark::State& state) {
  Roster roster(static_cast<int>(state.range(0)));
  Roster::player().fillMonsterData(roster.saved);
  MonsterData& entry = Roster::player().m_monsterList.front();
  for (auto _ : state) benchmark::DoNotOptimize(entry.getHighestTimeWithHousingSplit(0));
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_FillMonsterData)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);
BENCHMARK(BM_ExportMonsters)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);
BENCHMARK(BM_HealStep)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);
BENCHMARK(BM_HighestTimeWithHousingSplit)->Arg(1000)->Arg(10000)->Complexity(benchmark::oNLogN);

}  // namespace
}  // namespace qf
