// The map's catch-up of one own cell: five producing hatcheries and a full shared queue,
// saved two and thirty days back. The catch-up jumps from event to event, so its time
// follows the monsters hatched, not the seconds replayed, and a replayed second allocates
// nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alloc_counter.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "maproom_advanced/HousingRecord.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"

namespace qf {
namespace {

using Json = value::Json;

constexpr std::int64_t kNow = 10'000'000;

// Five hatcheries at work and a shared queue of 40 stacks of 10, room for all of them.
Json busyRecord(std::int64_t saved) {
  Json h = Json::array(), hstage = Json::array(), hcc = Json::array();
  const char* kinds[] = {"C1", "C2", "C3", "C4", "C5"};
  for (int i = 0; i < 5; ++i) {
    h.push_back(Json::array({kinds[i], 30 + 7 * i, Json::array({Json::array({kinds[(i + 1) % 5], 3})})}));
    hstage.push_back(1);
  }
  for (int i = 0; i < 40; ++i) hcc.push_back(Json::array({kinds[i % 5], 10}));
  return Json{{"saved", saved},   {"hcount", 5}, {"h", h},        {"hstage", hstage},     {"hcc", hcc},
              {"housed", Json{{"C1", 1}}}, {"space", 1000000}, {"overdrivepower", 4}, {"overdrivetime", 3600}};
}

void BM_MapCellCatchUp(benchmark::State& state) {
  GameContext::reset();
  CREATURELOCKER::Setup();
  GLOBAL::player() = std::make_shared<Player>();
  for (const char* k : {"C1", "C2", "C3", "C4", "C5"}) GLOBAL::player()->m_upgrades[k].level = 1;
  const std::int64_t days = state.range(0);
  const Json record = busyRecord(kNow - days * 86400);
  std::int64_t steps = 0, hatched = 0;
  bench::AllocCount during;
  for (auto _ : state) {
    state.PauseTiming();
    Json m = record;
    HousingRecord w = HousingRecord::apply(m);
    CreatureStatCache stats;
    stats.time("C1");  // the kinds' stats looked up once, before the count
    for (const char* k : {"C1", "C2", "C3", "C4", "C5"}) stats.storage(k);
    state.ResumeTiming();
    bench::CountAllocations count;
    steps = w.catchUp(m, w.saved, kNow, stats);
    during = count.counts();
    hatched = 0;
    for (const auto& [id, n] : w.housed.entries()) hatched += n.Get();
    benchmark::DoNotOptimize(m);
  }
  state.counters["seconds"] = static_cast<double>(steps);
  state.counters["hatched"] = static_cast<double>(hatched);
  state.counters["allocs"] = static_cast<double>(during.calls);
  state.counters["allocs_per_second"] = static_cast<double>(during.calls) / static_cast<double>(steps);
  GameContext::reset();
}
BENCHMARK(BM_MapCellCatchUp)->Arg(2)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qf
