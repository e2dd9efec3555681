// Decoding a large yard load reply (about 2 MB of buildings, monsters and update records).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/json.hpp"

namespace {

using qf::json::Json;

// Adds one building, monster and update per turn until the estimated size reaches the target; for
// 2 MB that is 9119 turns (2097152 / 230, rounded up). The values all derive from the index, so
// the text is the same on every run.
std::string makeYardReply(std::size_t targetBytes) {
  Json reply = Json::object();
  reply["error"] = 0;
  reply["baseid"] = 1234567;
  reply["basename"] = "Bench yard";
  reply["resources"] = {{"r1", 123456.0}, {"r2", 98765.5}, {"r3", 4321}, {"r4", 77}};
  Json buildings = Json::object();
  Json monsters = Json::array();
  Json updates = Json::array();
  std::size_t i = 0;
  std::size_t bytes = 0;
  while (bytes < targetBytes) {
    // The remainder is cast to int before 1000 is taken off, because i is unsigned and would wrap
    // below zero; X and Y run from -1000 to 999. The label mixes a non-ASCII letter with
    // backslashes and quotes, so string escapes are exercised too.
    Json b = {{"t", static_cast<int>(i % 140)},
              {"X", static_cast<int>(i * 37 % 2000) - 1000},
              {"Y", static_cast<int>(i * 53 % 2000) - 1000},
              {"l", static_cast<int>(i % 10) + 1},
              {"hp", 1500.25 + static_cast<double>(i)},
              {"cB", static_cast<int>(i * 7 % 86400)},
              {"rE", Json::array({i % 3, i % 5, i % 7})},
              {"label", "building-" + std::to_string(i) + " \u00e9\\\"quoted\\\""}};
    // Buildings are an object keyed by the index as text, while monsters and updates are arrays,
    // so both container kinds grow large.
    buildings[std::to_string(i)] = b;
    // Many multiples of 0.1 have no exact double, which gives the number code long fractions to
    // handle.
    monsters.push_back({{"id", "C" + std::to_string(i % 17)},
                        {"count", static_cast<int>(i % 40)},
                        {"hp", 0.1 * static_cast<double>(i)}});
    // The inner array mixes a string, a number, a boolean and a null.
    updates.push_back({{"id", i},
                       {"time", 1700000000 + static_cast<std::int64_t>(i)},
                       {"data", Json::array({"upgrade", i, true, nullptr})}});
    bytes += 230;  // rough encoded size of one entry of each
    ++i;
  }
  // The three trees are not used again, so moving them avoids a deep copy.
  reply["buildingdata"] = std::move(buildings);
  reply["monsters"] = std::move(monsters);
  reply["updates"] = std::move(updates);
  return qf::json::encode(reply);
}

// Built on the first call and kept, so both benchmarks work on the same text. They call this
// before their loops, which keeps the building out of the timing.
const std::string& yardReply() {
  static const std::string text = makeYardReply(2u * 1024u * 1024u);
  return text;
}

void BM_DecodeYardReply(benchmark::State& state) {
  const std::string& text = yardReply();
  for (auto _ : state) {
    // The tree dies at the end of each pass, so the time includes freeing it.
    Json v = qf::json::decode(text);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
  state.counters["reply_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_DecodeYardReply)->Unit(benchmark::kMillisecond);

void BM_EncodeYardReply(benchmark::State& state) {
  // Decoding the shared text gives the tree to encode, once and untimed.
  const Json v = qf::json::decode(yardReply());
  for (auto _ : state) {
    std::string out = qf::json::encode(v);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_EncodeYardReply)->Unit(benchmark::kMillisecond);

}  // namespace
