// The realm map's board built from one reply: 180 players and 7 tribes (the board's limits),
// placed through the shared cell index, with the realm picture's obstacles registered. Target:
// at most 1 ms a board. Two replies: players spread as the server's list spreads them, and
// the worst case of every player starting on one cell, so each later one searches the rings
// (most then find no place in six rings). The whole build includes making every marker's art;
// the placement alone places the same 187 markers, made beforehand, on a fresh board.
// A board's markers get their trees when the board is first drawn over them: two rows show
// that cost where it went, the board's first frame in the view and a drag across the board.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "maproom_ashdeep/BaseMarkers.hpp"
#include "maproom_ashdeep/BaseObject.hpp"
#include "maproom_ashdeep/MAPROOM_ASHDEEP.hpp"
#include "maproom_ashdeep/MapRoom.hpp"
#include "maproom_ashdeep/Obstruction.hpp"
#include "maproom_ashdeep/PlayerLayer.hpp"
#include "platform/core/random.hpp"
#include "platform/display/bitmap_data.hpp"
#include "platform/display/render.hpp"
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

// The realm view's window onto the board, 700 by 385, drawn with the board's corner at `at`.
constexpr int kViewWidth = 700, kViewHeight = 385;

int builtMarkers(const PlayerLayer& board) {
  int built = 0;
  for (const auto* list : {&board.basesForeign, &board.basesWM})
    for (const auto& m : *list) built += static_cast<const maproom::ServedMarker&>(*m).hasArt() ? 1 : 0;
  return built;
}

void drawView(const PlayerLayer& board, BitmapData& target, Point at) {
  RenderContext ctx;
  ctx.target = &target;
  ctx.clip = target.rect();
  ctx.matrix = Matrix::translation(-at.x, -at.y);
  renderDisplayObject(board, ctx);
}

// The reply merged and the board's first frame drawn as the view opens on the own yard
// (740, 200): the board's corner at (390, 37) of the view. The markers in the view get
// their trees here.
void BM_RealmBoardOnItsViewFirstFrame(benchmark::State& state) {
  openRealm();
  const Json reply = realmReply(false);
  BitmapData target(kViewWidth, kViewHeight, false, 0xFF000000);
  int built = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto board = freshBoard();
    state.ResumeTiming();
    board->Create(reply);
    drawView(*board, target, {390, 37});
    state.PauseTiming();
    built = builtMarkers(*board);
    board->Clear();
    board.reset();
    state.ResumeTiming();
  }
  state.counters["built"] = built;
  GameContext::reset();
}
BENCHMARK(BM_RealmBoardOnItsViewFirstFrame)->Unit(benchmark::kMicrosecond);

// A later frame of that view, its markers built: the drawing alone, to set against the first.
void BM_RealmBoardOnItsViewFrame(benchmark::State& state) {
  openRealm();
  const Json reply = realmReply(false);
  BitmapData target(kViewWidth, kViewHeight, false, 0xFF000000);
  auto board = freshBoard();
  board->Create(reply);
  drawView(*board, target, {390, 37});
  for (auto _ : state) drawView(*board, target, {390, 37});
  state.counters["built"] = builtMarkers(*board);
  board->Clear();
  board.reset();
  GameContext::reset();
}
BENCHMARK(BM_RealmBoardOnItsViewFrame)->Unit(benchmark::kMicrosecond);

// The reply merged, then the view dragged across the whole 1600 by 1200 board, row by row
// in steps of 100 pixels, a frame drawn at each step: every marker gets its tree on the way.
void BM_RealmBoardDragAcrossTheWholeBoard(benchmark::State& state) {
  openRealm();
  const Json reply = realmReply(false);
  BitmapData target(kViewWidth, kViewHeight, false, 0xFF000000);
  std::vector<Point> steps;
  for (int row = 0;; ++row) {
    const double y = std::min(100.0 * row, 1200.0 - kViewHeight);
    for (int col = 0; col <= 9; ++col) steps.push_back({100.0 * (row % 2 ? 9 - col : col), y});
    if (y >= 1200.0 - kViewHeight) break;
  }
  int built = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto board = freshBoard();
    state.ResumeTiming();
    board->Create(reply);
    for (const Point& at : steps) drawView(*board, target, at);
    state.PauseTiming();
    built = builtMarkers(*board);
    board->Clear();
    board.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = static_cast<double>(steps.size());
  state.counters["built"] = built;
  GameContext::reset();
}
BENCHMARK(BM_RealmBoardDragAcrossTheWholeBoard)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qf::maproom_ashdeep
