// A frame of the real client's scene: the whole game started against a devserver as the
// executable starts it, the player's yard loaded through BASE (the devserver's starter yard of
// a new player, then for the full yard every building the top town hall allows added through
// BASE), run until it is open and its art has arrived; then each iteration is one frame (the
// frame event, the yard canvas and the stage drawn, 25 ms of game time).
#include <benchmark/benchmark.h>

#include "alloc_counter.hpp"
#include "client_scene.hpp"

namespace qf {
namespace {

using bench::ClientScene;

void clientFrame(benchmark::State& st, bool fullYard) {
  ClientScene scene(fullYard);
  if (!scene.open()) {
    st.SkipWithError("the yard did not open");
    return;
  }
  for (auto _ : st) scene.frame();
  st.counters["buildings"] = ClientScene::buildings();
  scene.frame();
  bench::AllocCount a;
  {
    bench::CountAllocations count;
    scene.frame();
    a = count.counts();
  }
  st.counters["frame_allocs"] = double(a.calls);
  st.counters["frame_alloc_bytes"] = double(a.bytes);
  st.counters["frame_largest_alloc"] = double(a.largest);
}

void BM_ClientFrameStarterYard(benchmark::State& st) { clientFrame(st, false); }
void BM_ClientFrameFullYard(benchmark::State& st) { clientFrame(st, true); }
BENCHMARK(BM_ClientFrameStarterYard)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_ClientFrameFullYard)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
}  // namespace qf
