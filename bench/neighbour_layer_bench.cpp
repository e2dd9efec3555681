// The neighbour map's merge of a full list: 180 neighbours whose yards all start on one cell,
// on a board with obstructions, so each later one searches the rings around it; and the same
// list merged again, which only refreshes the known records.
#include <benchmark/benchmark.h>

#include <memory>

#include "maproom/Obstruction.hpp"
#include "maproom/PlayerLayer.hpp"
#include "shell/GameContext.hpp"

namespace qf::maproom {
namespace {

using Json = value::Json;

Json sharedStartReply(int count) {
  Json bases = Json::array();
  for (int i = 0; i < count; ++i)
    bases.push_back(Json{{"baseid", 8 + 15 * i},  {"basename", "N's Yard"}, {"baseseed", 6}, {"level", 10},
                         {"saved", 0},            {"attackpermitted", 1},  {"trucestate", ""}});
  return Json{{"error", 0}, {"bases", bases}, {"wmbases", Json::array()}};
}

void registerObstructions() {
  Obstruction::Clear();
  for (int i = 0; i < 12; ++i) Obstruction::Register(Rect{100.0 + 110 * i, 300.0 + 60 * (i % 5), 90, 70});
}

void BM_NeighbourMergeSharedStart(benchmark::State& state) {
  GameContext::reset();
  const Json reply = sharedStartReply(static_cast<int>(state.range(0)));
  std::size_t placed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Obstruction::Clear();
    auto layer = std::make_shared<PlayerLayer>(0, 0, "");
    layer->init();
    registerObstructions();
    state.ResumeTiming();
    layer->Create(reply);
    placed = layer->basesForeign.size();
    state.PauseTiming();
    layer->Clear();
    layer.reset();
    state.ResumeTiming();
  }
  state.counters["placed"] = static_cast<double>(placed);
  state.SetComplexityN(state.range(0));
  GameContext::reset();
}
BENCHMARK(BM_NeighbourMergeSharedStart)->RangeMultiplier(2)->Range(45, 180)->Unit(benchmark::kMicrosecond)->Complexity();

void BM_NeighbourMergeAgain(benchmark::State& state) {
  GameContext::reset();
  registerObstructions();
  const Json reply = sharedStartReply(180);
  auto layer = std::make_shared<PlayerLayer>(0, 0, "");
  layer->init();
  layer->Create(reply);
  for (auto _ : state) layer->Create(reply);
  layer->Clear();
  GameContext::reset();
}
BENCHMARK(BM_NeighbourMergeAgain)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qf::maproom
