// Monster range queries and linear area damage over 300 monsters spread over the yard: the
// queries run in the scanned cells' monsters and allocate nothing once the caller's result
// list has grown.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ai/ATTACK.hpp"
#include "alloc_counter.hpp"
#include "monsters/MonsterBase.hpp"
#include "pathing/Targeting.hpp"
#include "platform/core/random.hpp"
#include "shell/GameContext.hpp"

namespace qf {
namespace {

constexpr int kMonsters = 300;

struct Field {
  std::vector<std::unique_ptr<MonsterBase>> monsters;
  Field() {
    GameContext::reset();
    Targeting::init();
    Random r(41);
    for (int i = 0; i < kMonsters; ++i) {
      auto m = std::make_unique<MonsterBase>();
      m->setInitialFriendlyFlags(false);
      m->setDefenseFlags(m->defenseFlags() | Targeting::k_TARGETS_GROUND);
      m->maxHealthProperty->setValue(2e9);
      m->setHealth(2e9);
      const double fx = r.rangeReal(-1200, 1200), fy = r.rangeReal(-1200, 1200);
      *m->_tmpPoint = {fx - fy, (fx + fy) / 2};
      m->node = Targeting::CreepCellMove(*m->_tmpPoint, m->_id, m.get(), m->node);
      monsters.push_back(std::move(m));
    }
  }
  ~Field() {
    monsters.clear();
    GameContext::reset();
  }
};

void BM_GetCreepsInRange(benchmark::State& state) {
  Field field;
  const double range = static_cast<double>(state.range(0));
  TargetsInRange out;
  out.reserve(kMonsters);
  Random r(7);
  std::size_t found = 0;
  bench::AllocCount allocs;
  {
    bench::CountAllocations count;
    for (auto _ : state) {
      const Point at{r.rangeReal(-800, 800), r.rangeReal(-400, 400)};
      Targeting::getCreepsInRange(out, range, at, Targeting::k_TARGETS_ATTACKERS | Targeting::k_TARGETS_GROUND);
      found += out.size();
      benchmark::DoNotOptimize(out.data());
    }
    allocs = count.counts();
  }
  state.counters["found_per_query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  state.counters["allocs"] = static_cast<double>(allocs.calls);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetCreepsInRange)->Arg(50)->Arg(200)->Arg(600);

void BM_DealLinearAEDamage(benchmark::State& state) {
  Field field;
  TargetsInRange records;
  for (const auto& m : field.monsters) {
    TargetInRange t;
    t.creep = m.get();
    t.monster = m.get();
    t.dist = 0;
    records.push_back(t);
  }
  Random r(9);
  for (TargetInRange& t : records) t.dist = r.rangeReal(0, 300);
  // One blow first, so the attack's tally has its room before counting.
  Targeting::DealLinearAEDamage({0, 0}, 250, 100, records, 50);
  ATTACK::reports().numbers.clear();
  ATTACK::reports().areaDamage.clear();
  bench::AllocCount allocs;
  {
    bench::CountAllocations count;
    for (auto _ : state) {
      benchmark::DoNotOptimize(Targeting::DealLinearAEDamage({0, 0}, 250, 100, records, 50));
      // The attack's tally of shown numbers is kept as data for now: empty it (capacity stays).
      ATTACK::reports().numbers.clear();
      ATTACK::reports().areaDamage.clear();
    }
    allocs = count.counts();
  }
  state.counters["allocs"] = static_cast<double>(allocs.calls);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DealLinearAEDamage);

}  // namespace
}  // namespace qf
