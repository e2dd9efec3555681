#include "shell/StepClock.hpp"

#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"

namespace qf {

namespace {

// Milliseconds of the step count, cut to whole ones: a tween of 0.4 s started at any step
// ends exactly 32 steps later.
class StepCount final : public Clock {
 public:
  std::int64_t steps = 0;
  std::int64_t nowMs() const override { return steps * 25 / 2; }
  void waitUntil(std::int64_t) override {}  // nothing waits on battle time
};

struct StepClockState {
  StepCount clock;
  fx::Tweener tweener{clock};
  bool inStep = false;
};

StepClockState& stepClockState() { return GameContext::current().service<StepClockState>(); }

}  // namespace

fx::Tweener& StepClock::tweener() { return stepClockState().tweener; }

void StepClock::step() {
  StepClockState& s = stepClockState();
  ++s.clock.steps;
  s.tweener.update();
}

std::int64_t StepClock::steps() { return stepClockState().clock.steps; }

bool StepClock::drawing() {
  if (!GLOBAL::_render()) return false;
  if (GLOBAL::_catchup() || stepClockState().inStep) return true;
  return steps() % 2 == 0;
}

bool StepClock::yardDrawn() {
  if (GLOBAL::_catchup()) return false;
  return stepClockState().inStep || GLOBAL::_render();
}

void StepClock::setInStep(bool inStep) { stepClockState().inStep = inStep; }

}  // namespace qf
