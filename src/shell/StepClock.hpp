#pragma once
// The battle's own time: simulation steps of 12.5 ms. Tweens whose end changes a battle's
// state (a flier's sink) run on its tweener, so a battle ends the same at any frame rate,
// drawn or not, and in the catch-up. Every battle step of the frame clock and of the
// catch-up advances it once, after the shots; completions run there, between steps.
#include <cstdint>
#include <memory>

#include "platform/core/clock.hpp"
#include "platform/fx/tween.hpp"

namespace qf {

class StepClock {
 public:
  StepClock() = delete;
  static constexpr double kStepMs = 12.5;

  static fx::Tweener& tweener();
  // One battle step: the count grows and the tweens advance to it.
  static void step();
  static std::int64_t steps();
  // The step under way is the second of a pair of the running count: the drawing step.
  static bool drawsThisStep() { return (steps() + 1) % 2 == 0; }
  // Whether the battle counts as drawn now: on a drawing step, between frames after an even
  // count, and on every battle step of the catch-up; never while the yard is not shown.
  static bool drawing();
  // Whether the yard is on show: not in the catch-up, and between steps not switched off.
  // Which step of a frame draws plays no part, so what depends on it is the same at any step.
  static bool yardDrawn();
  // Marks the frame clock's steps (the hub sets it around each one).
  static void setInStep(bool inStep);
  // Whole steps of a duration in seconds.
  static std::int64_t stepsFor(double seconds) { return static_cast<std::int64_t>(seconds * 1000 / kStepMs + 0.5); }
};

}  // namespace qf
