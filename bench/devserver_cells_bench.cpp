// The devserver's answer to the hex map's cell request on a 512 x 512 world, over loopback HTTP
// as the client sends it: a screenful of cell ids around the player's home. Every other request
// waits behind this one on the server's lock, so it is to stay short.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "platform/core/json.hpp"
#include "support/devserver_process.hpp"

namespace qf {
namespace {

constexpr int kSide = 512;

class CellWorld {
 public:
  CellWorld() {
    const test::DevServer::Player p = server_.addPlayer("Bench");
    token_ = p.token;
    server_.control("hexworld", {{"seed", "5"}, {"width", std::to_string(kSide)}, {"height", std::to_string(kSide)}});
    const int home = server_.control("hexworld", {{"id", std::to_string(p.id)}, {"version", "3"}})["home"]["cellid"].get<int>();
    // 10 x 10 cells from the home on.
    std::string ids = "%5B";
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        const int id = (home - 1 + y * kSide + x) % (kSide * kSide) + 1;
        ids += (ids.size() > 3 ? "%2C" : "") + std::to_string(id);
      }
    body_ = "cellids=" + ids + "%5D";
  }
  test::RawReply ask() {
    return test::rawHttp(server_.port(), "POST", "/worldmapv3/getcells", body_,
                         {{"Authorization", "Bearer " + token_}, {"Content-Type", "application/x-www-form-urlencoded"}});
  }

 private:
  test::DevServer server_;
  std::string token_, body_;
};

void BM_DevserverCellRequest512(benchmark::State& state) {
  static CellWorld world;
  if (world.ask().status != 200) state.SkipWithError("the cell request failed");
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const test::RawReply reply = world.ask();
    benchmark::DoNotOptimize(reply.body.data());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_DevserverCellRequest512)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qf
