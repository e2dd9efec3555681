#pragma once
// A battle on the own yard counts its time in its steps (GLOBAL_clocks.cpp): from the first
// step with attacking monsters, a siege weapon or a raid under way until the step after which
// none is left, the game clock moves only with those steps, one game second every 80, so a
// slow frame makes the battle late, never different. The frame clock and the catch-up run the
// same steps.

#include <functional>

namespace qf::BattleClock {

// One battle step as the frame clock runs it and the work after it: the path finder's
// cadence every second step, the raid's end test and, every 80 steps of a battle, its game
// second.
void step();
// Whether a battle's steps are counting its seconds.
bool running();
// A yard load starts with no battle.
void reset();
// Called around each yard second a battle's steps run (a benchmark's seam: the yard's save and
// the rest of its second are counted apart from the steps).
struct SecondWatch {
  std::function<void()> before, after;
};
SecondWatch& secondWatch();

}  // namespace qf::BattleClock
