// The realm map's board built from one reply: 180 players and 7 tribes (the board's limits),
// placed through the shared cell index, with the realm picture's obstacles registered. Target:
// at most 1 ms a board. Two replies: players spread as the server's list spreads them, and
// the worst case of every player starting on one cell, so each later one searches the rings
// (most then find no place in six rings). The whole build includes making every marker's art;
// the placement alone places the same 187 markers, made beforehand, on a fresh board.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "maproom_ashdeep/BaseMarkers.hpp"
#include "maproom_ashdeep/BaseObject.hpp"
#include "maproom_ashdeep/MAPROOM_ASHDEEP.hpp"
#include "maproom_ashdeep/MapRoom.hpp"
#include "maproom_ashdeep/Obstruction.hpp"
#include "maproom_ashdeep/PlayerLayer.hpp"
#include "platform/core/random.hpp"
#include "shell/GameContext.hpp"

namespace qf::maproom_ashdeep {
namespace {

using Json = value::Json;

Json realmReply(bool sharedStart) {
  Random r(91);
  Json bases = Json::array();
  for (int i = 0; i < 180; ++i)
    bases.push_back(Json{{"baseid", sharedStart ? 1000 + 12 * i : 800000000 + i},
                         {"basename", "N's Realm"},
                         {"baseseed", sharedStart ? 77 : r.range(0, 1000000)},
                         {"level", 20},
                         {"saved", 0},
                         {"attackpermitted", 1},
                         {"trucestate", ""}});
  Json tribes = Json::array();
  for (int slot = 0; slot < 7; ++slot)
    tribes.push_back(Json{{"baseid", 600000000 + slot}, {"basename", "Zoviza"}, {"level", 20}, {"wm", 1}, {"friend", 0}});
  return Json{{"error", 0}, {"bases", bases}, {"wmbases", tribes}};
}

void openRealm() {
  GameContext::reset();
  MapRoom::BRIDGE() = std::make_shared<MapRoomBridge>();
  MAPROOM_ASHDEEP::_open() = true;
  Obstruction::Clear();
  Obstruction::Register(Rect{380, 620, 200, 150});
  Obstruction::Register(Rect{820, 330, 190, 170});
  Obstruction::Register(Rect{960, 700, 230, 120});
}

// A board as the realm's view sizes it.
std::shared_ptr<PlayerLayer> freshBoard() {
  auto board = PlayerLayer::create();
  board->mapWidth = 1340;
  board->mapHeight = 1000;
  return board;
}

void BM_RealmBoardFromOneReply(benchmark::State& state) {
  openRealm();
  const Json reply = realmReply(state.range(0) == 1);
  std::size_t placed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto board = freshBoard();
    state.ResumeTiming();
    board->Create(reply);
    placed = board->basesAll.size();
    state.PauseTiming();
    board->Clear();
    board.reset();
    state.ResumeTiming();
  }
  state.counters["markers"] = static_cast<double>(placed);
  GameContext::reset();
}
BENCHMARK(BM_RealmBoardFromOneReply)->ArgName("sharedStart")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RealmBoardPlacement(benchmark::State& state) {
  openRealm();
  const Json reply = realmReply(state.range(0) == 1);
  std::vector<PlayerLayer::MarkerPtr> players, tribes;
  for (const Json& e : reply["bases"]) {
    auto m = ForeignBase::create();
    m->Setup(BaseObject::create(e));
    players.push_back(m);
  }
  for (const Json& e : reply["wmbases"]) {
    auto m = WildMonsterBase::create();
    m->Setup(BaseObject::create(e));
    tribes.push_back(m);
  }
  std::size_t placed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto board = freshBoard();
    state.ResumeTiming();
    placed = 0;
    for (const auto& m : tribes) placed += board->setMapCoords(m, true) ? 1 : 0;
    for (const auto& m : players) placed += board->setMapCoords(m) ? 1 : 0;
    benchmark::DoNotOptimize(placed);
    state.PauseTiming();
    board->Clear();
    board.reset();
    state.ResumeTiming();
  }
  state.counters["placed"] = static_cast<double>(placed);
  GameContext::reset();
}
BENCHMARK(BM_RealmBoardPlacement)->ArgName("sharedStart")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One neighbour's marker made and set up, as the board makes each placed one: the art's tree,
// its look, name and level, listeners, the leave poll and the handler's configure. The board's
// build is about this times the markers placed, plus the records and the placement.
void BM_RealmBoardMarker(benchmark::State& state) {
  openRealm();
  const Json reply = realmReply(false);
  const auto record = BaseObject::create(reply["bases"][0]);
  for (auto _ : state) {
    auto m = ForeignBase::create();
    m->Setup(record);
    benchmark::DoNotOptimize(m.get());
    state.PauseTiming();
    m->Clear();
    m.reset();
    state.ResumeTiming();
  }
  GameContext::reset();
}
BENCHMARK(BM_RealmBoardMarker)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qf::maproom_ashdeep
