// The hex map's header at its largest, 512 x 512 records: read straight into terrain (time and
// what it allocates, against decoding the same text into a tree), and the cell store made from
// that terrain in its frame slices.
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.hpp"
#include "maproom3/data/MapRoom3Data.hpp"
#include "maproom3/data/MapRoom3HeaderReader.hpp"
#include "platform/core/json.hpp"
#include "shell/GameContext.hpp"

namespace qf {
namespace {

constexpr int kHeaderSide = 512;

// A header as the server writes it: hills, open ground and a few holdings.
const std::string& headerText() {
  static const std::string text = [] {
    std::string s = "{\"width\":" + std::to_string(kHeaderSide) + ",\"height\":" + std::to_string(kHeaderSide) + ",\"data\":[";
    for (int i = 0; i < kHeaderSide * kHeaderSide; ++i) {
      const int h = (i * 37 + (i / kHeaderSide) * 11) % 100;
      const int t = i % 97 == 0 ? 103 : i % 31 == 0 ? 102 : -1;
      if (i) s += ',';
      s += "{\"h\":" + std::to_string(h) + ",\"t\":" + std::to_string(t) + "}";
    }
    return s + "]}";
  }();
  return text;
}

void BM_MapHeaderRead(benchmark::State& state) {
  const std::string& text = headerText();
  bench::AllocCount counts;
  for (auto _ : state) {
    bench::CountAllocations scope;
    MapRoom3Terrain t = MapRoom3HeaderReader::Read(text);
    counts = scope.counts();
    benchmark::DoNotOptimize(t.heights.data());
  }
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["allocMB"] = static_cast<double>(counts.bytes) / 1e6;
  state.counters["allocs"] = static_cast<double>(counts.calls);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MapHeaderRead)->Unit(benchmark::kMillisecond);

// For comparison only: the same text as a tree of objects.
void BM_MapHeaderDecodeTree(benchmark::State& state) {
  const std::string& text = headerText();
  bench::AllocCount counts;
  for (auto _ : state) {
    bench::CountAllocations scope;
    json::Json tree = json::decode(text);
    counts = scope.counts();
    benchmark::DoNotOptimize(tree.size());
  }
  state.counters["allocMB"] = static_cast<double>(counts.bytes) / 1e6;
  state.counters["allocs"] = static_cast<double>(counts.calls);
}
BENCHMARK(BM_MapHeaderDecodeTree)->Unit(benchmark::kMillisecond)->Iterations(3);

// The store from the read terrain: every slice until the last cell, as the frames make them.
void BM_MapStoreFromHeader(benchmark::State& state) {
  GameContext::reset();
  const MapRoom3Terrain terrain = MapRoom3HeaderReader::Read(headerText());
  int slices = 0;
  bench::AllocCount counts;
  for (auto _ : state) {
    bench::CountAllocations scope;
    MapRoom3Data store{MapRoom3Terrain(terrain)};
    slices = 1;
    while (!store.areAllCellsCreated()) {
      store.UpdateCellCreation();
      ++slices;
    }
    counts = scope.counts();
    benchmark::DoNotOptimize(store.GetMapRoom3Cell(kHeaderSide - 1, kHeaderSide - 1));
  }
  state.counters["slices"] = slices;
  state.counters["allocMB"] = static_cast<double>(counts.bytes) / 1e6;
  GameContext::reset();
}
BENCHMARK(BM_MapStoreFromHeader)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace qf
