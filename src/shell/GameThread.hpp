#pragma once
// Hands work from other threads (the mixer's end reports, the video decoder's reports) to
// the game thread. Start-up installs the main loop's post; until it does (tests, tools),
// posted work waits here until runPending() runs it on the game thread.
#include <cstddef>
#include <functional>

#include "platform/media/audio_device.hpp"

namespace qf {

class GameThread {
 public:
  GameThread() = delete;
  // Routes later posts to the loop (e.g. [&loop](auto fn) { loop.post(std::move(fn)); }).
  // Work already waiting here stays for runPending().
  static void install(media::PostFn loopPost);
  // A post function any thread may call; made on the game thread, valid after a reset.
  static media::PostFn poster();
  // Runs the work that waits here (on the game thread); returns how many ran.
  static std::size_t runPending();
};

}  // namespace qf
