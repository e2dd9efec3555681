// A row of the battle benchmark: the golden battle's yard with its defenders and N component
// shots in flight at its buildings, launched far off and slow so none lands while timed:
// steps a second and heap allocations per step (the row without shots is the yard's own).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "alloc_counter.hpp"
#include "battle_scene/battle_scene.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "platform/core/ObjectPool.hpp"
#include "projectiles/Projectilev2.hpp"
#include "shell/managers/InstanceManager.hpp"

namespace qf {
namespace {

void BM_BattleStepsWithComponentShots(benchmark::State& state) {
  const int shots = static_cast<int>(state.range(0));
  test::DevServer server;
  test::BattleScene scene(server, 2);
  if (!scene.open()) {
    state.SkipWithError(scene.failure().c_str());
    return;
  }
  scene.spawn({});
  ObjectArena arena;
  Projectilev2::Pool pool(arena, static_cast<std::size_t>(shots));
  const auto picture = std::make_shared<BitmapData>(12, 12, true, 0xFFFF9000u);
  std::vector<BFOUNDATION*> targets;
  std::vector<Projectilev2*> flying;
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) targets.push_back(b);
  for (int i = 0; i < shots && !targets.empty(); ++i) {
    BFOUNDATION* target = targets[static_cast<std::size_t>(i) % targets.size()];
    const double angle = i * 0.7;
    Projectilev2* shot = Projectilev2::lendFrom(pool);
    shot->setup(picture, target->x() + std::cos(angle) * 600, target->y() + std::sin(angle) * 600, target, 0.05, -1);
    flying.push_back(shot);
  }
  scene.runSteps(160);
  std::size_t allocations = 0;
  std::int64_t steps = 0;
  for (auto _ : state) {
    bench::CountAllocations counting;
    scene.frame();
    allocations += counting.counts().calls;
    steps += 2;
  }
  for (const Projectilev2* shot : flying)
    if (!shot->inFlight()) state.SkipWithError("a shot landed during the timing");
  state.SetItemsProcessed(steps);
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
  state.counters["allocs_per_step"] = steps ? static_cast<double>(allocations) / static_cast<double>(steps) : 0;
}
BENCHMARK(BM_BattleStepsWithComponentShots)->Arg(0)->Arg(500)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
}  // namespace qf
