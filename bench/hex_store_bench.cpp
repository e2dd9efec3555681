// The hex map's cell store: making 512 x 512 cells in frame slices (and what a cell without
// data costs), a 61 x 61 reply with three own cells of ranges 2, 30 and 255 and twenty
// strongholds, the same reply again (no new relations), one loading step over a map whose
// every cell is fresh, and the range query by its result's size.
#include <benchmark/benchmark.h>

#include <memory>

#include "maproom3/data/MapRoom3Data.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "shell/GameContext.hpp"
#include "shell/LOGIN.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Flat ground: each cell has height 10 and type 100. Both arrays hold side * side entries, 262144
// for a side of 512, and the cast comes first so that the product is computed as size_t.
MapRoom3Terrain openGround(int side) {
  MapRoom3Terrain t;
  t.width = t.height = side;
  t.heights.assign(static_cast<std::size_t>(side) * side, 10);
  t.types.assign(static_cast<std::size_t>(side) * side, 100);
  return t;
}

void BM_HexCellCreation(benchmark::State& state) {
  GameContext::reset();
  int slices = 0;
  for (auto _ : state) {
    MapRoom3Data store(openGround(512));
    // Counting starts at 1, so the counter reads one more than the number of UpdateCellCreation
    // calls.
    slices = 1;
    while (!store.areAllCellsCreated()) {
      store.UpdateCellCreation();
      ++slices;
    }
    // Coordinates count from zero, so this is the far corner of the map.
    benchmark::DoNotOptimize(store.GetMapRoom3Cell(511, 511));
  }
  state.counters["slices"] = slices;
  // This is the size of the object alone; heap memory a cell may own is not in it.
  state.counters["bytesPerCell"] = static_cast<double>(sizeof(MapRoom3Cell));
  GameContext::reset();
}
BENCHMARK(BM_HexCellCreation)->Unit(benchmark::kMillisecond)->Iterations(3);

// A solid patch of 61 * 61 = 3721 records, x and y both from 200 to 260. The records belong to uid
// 77 except the three own cells, whose uid 1 has to match the player id set in BM_HexReplyParse.
Json bigReply() {
  Json records = Json::array();
  int strongholds = 0;
  for (int x = 200; x < 261; ++x)
    for (int y = 200; y < 261; ++y) {
      Json r{{"x", x}, {"y", y}, {"n", "Someone"}, {"uid", 77}, {"bid", x * 1000 + y}, {"l", 20}};
      if ((x == 230 && y == 230) || (x == 210 && y == 250) || (x == 255 && y == 205)) {
        r["uid"] = 1;
        r["b"] = 101;
        r["r"] = x == 230 ? 2 : x == 210 ? 30 : 255;
      } else if ((x * 7 + y * 3) % 186 == 0 && strongholds < 20) {
        // The modulus scatters these over the patch: x = 201, y = 213 gives 1407 + 639 = 2046 = 11
        // * 186. Being in the else branch, it cannot overwrite an own cell.
        r["b"] = 103;
        r["r"] = 3;
        ++strongholds;
      }
      records.push_back(r);
    }
  return Json{{"error", 0}, {"celldata", records}, {"alliancedata", Json::array()}};
}

void BM_HexReplyParse(benchmark::State& state) {
  GameContext::reset();
  LOGIN::_playerID() = 1;
  MapRoomManager::instance().init(true, "");
  MapRoomManager::instance().isOpen = true;
  // Built once outside the loop, so the cost of making the records is not timed.
  const Json reply = bigReply();
  for (auto _ : state) {
    state.PauseTiming();
    // Parsing fills the store, so each iteration needs a new one, with its cells all created
    // before the clock runs.
    auto store = std::make_shared<MapRoom3Data>(openGround(512));
    while (!store->areAllCellsCreated()) store->UpdateCellCreation();
    state.ResumeTiming();
    store->ParseCellData(reply);
    // With argument 2 both parses are timed together; the cost of the repeat is the difference
    // between the two rows.
    if (state.range(0) == 2) store->ParseCellData(reply);  // again: nothing new
    benchmark::DoNotOptimize(store->homeCell());
    state.PauseTiming();
    // Dropping the only reference here, while the clock is stopped, keeps the freeing of 262144
    // cells out of the figure.
    store.reset();
    state.ResumeTiming();
  }
  GameContext::reset();
}
BENCHMARK(BM_HexReplyParse)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HexLoadingStepAllFresh(benchmark::State& state) {
  GameContext::reset();
  MapRoomManager::instance().init(true, "");
  MapRoom3Data store(openGround(512));
  while (!store.areAllCellsCreated()) store.UpdateCellCreation();
  Json records = Json::array();
  for (int x = 0; x < 512; ++x)
    for (int y = 0; y < 512; ++y) records.push_back(Json{{"x", x}, {"y", y}});
  // One record for each of the 262144 cells, holding nothing but its position, parsed before
  // timing starts.
  store.ParseCellData(Json{{"celldata", records}});
  for (auto _ : state) store.UpdateCellLoading({256, 256});
  GameContext::reset();
}
BENCHMARK(BM_HexLoadingStepAllFresh)->Unit(benchmark::kMicrosecond);

void BM_HexCellsInRange(benchmark::State& state) {
  GameContext::reset();
  MapRoom3Data store(openGround(512));
  while (!store.areAllCellsCreated()) store.UpdateCellCreation();
  // The reference points into the store, so the store must outlive it; the cells are all created
  // by now.
  const MapRoom3Cell& centre = *store.GetMapRoom3Cell(256, 256);
  std::size_t n = 0;
  for (auto _ : state) {
    const auto cells = store.GetHexCellsInRange(centre, static_cast<int>(state.range(0)));
    n = cells.size();
    benchmark::DoNotOptimize(cells.data());
  }
  state.counters["cells"] = static_cast<double>(n);
  // The fit is against the cells returned, not the radius: a hex disc of radius r has 3r(r + 1)
  // cells around its centre, 60 for 4 but 120600 for 200. From (256, 256) a radius of 200 still
  // fits on the map.
  state.SetComplexityN(static_cast<std::int64_t>(n));
  GameContext::reset();
}
BENCHMARK(BM_HexCellsInRange)->Arg(4)->Arg(16)->Arg(64)->Arg(200)->Complexity(benchmark::oN);

}  // namespace
}  // namespace qf
