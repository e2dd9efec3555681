// Two days away from the devserver's developed yard with a planned raid falling due a day in:
// the catch-up launches it at its time, fights it in one-second steps and ends it.
#include <benchmark/benchmark.h>

#include <memory>

#include "ai/WMATTACK.hpp"
#include "battle_scene/battle_scene.hpp"
#include "monsters/CREEPS.hpp"
#include "shell/GLOBAL.hpp"
#include "support/devserver_process.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Plants a raid straight into the attack queue instead of planning one, times only the catch-up
// loop, then reads the attack state back to prove the raid ran.
void BM_CatchupTwoDaysWithARaidFoughtInIt(benchmark::State& state) {
  bool launched = false, ended = false;
  for (auto _ : state) {
    state.PauseTiming();
    test::DevServer server;
    auto scene = std::make_unique<test::BattleScene>(server, 2);
    if (!scene->openDevelopedHome(10)) {
      // Returning at once leaves the benchmark marked as failed with the scene's own reason, and
      // the closing check is not reached.
      state.SkipWithError(scene->failure().c_str());
      return;
    }
    // Times are in seconds: with a start of 1000, the raid falls due at 87400 and the catch-up
    // ends at 173800.
    const std::int64_t start = BASE::_lastProcessed(), target = start + 172800, due = start + 86400;
    WMATTACK::_queued() = Json{{"type", WMATTACK::TYPE_TOWERS},
                               {"attack", Json{{"C1", 24}, {"C3", 10}, {"C2", 12}}},
                               {"attackTime", due},
                               {"degrees", 135},
                               {"distances", Json{{"C1", 200}, {"C3", 260}, {"C2", 230}}},
                               {"warned", 1},
                               {"t", 1}};
    WMATTACK::state().queuedInHistory = true;
    GLOBAL::_catchup() = true;
    GLOBAL::_render() = false;
    state.ResumeTiming();
    while (BASE::_lastProcessed() < target) BASE::ProcessC(target);
    benchmark::ClobberMemory();
    state.PauseTiming();
    // The exported last attack must equal the due second exactly, so a raid launched at another
    // time counts as not launched.
    const Json history = WMATTACK::Export();
    launched = value::toNumber(history.value("lastattack", Json(0))) == static_cast<double>(due);
    ended = !WMATTACK::_inProgress();
    // Read before the scene is torn down below, while the yard's state still stands.
    state.counters["raiders"] = static_cast<double>(CREEPS::m_attackingCreeps().size());
    scene.reset();
    state.ResumeTiming();
  }
  if (!launched || !ended) state.SkipWithError("the raid was not launched and ended inside the catch-up");
}
BENCHMARK(BM_CatchupTwoDaysWithARaidFoughtInIt)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace qf
