#pragma once
// The one game thread and its frame loop (fixed frame rate, 40 by default).
//
// Each frame, in order: the presenter pumps input into the stage; work posted from other
// threads runs; HTTP transfers and timers are polled (also while the game is halted);
// the frame hooks run (enter-frame dispatch, tweens, the game's frame clock); the stage
// is rendered; the presenter shows the frame and paces to the next one.
#include <cstdint>
#include <functional>

#include "platform/core/clock.hpp"

namespace qf {

class BitmapData;

// Shows frames and feeds input. The window presenter paces with real sleeps; the
// headless one advances a fake clock by exactly one frame's time.
class Presenter {
 public:
  virtual ~Presenter() = default;
  // Moves pending window/input events into the display layer. False once quit is asked.
  virtual bool pumpEvents() = 0;
  // Shows a rendered frame.
  virtual void present(const BitmapData& frame) = 0;
  // Waits (or advances the clock) until the frame that starts at frameStartMs + frameMs.
  virtual void waitNextFrame(std::int64_t frameStartMs, std::int64_t frameMs) = 0;
};

}  // namespace qf
