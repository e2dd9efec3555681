#pragma once
// Runs the image cache on a fake clock until no picture waits or loads (at most ten real
// seconds): each round one firing of the cache's timer, then the HTTP client.
#include <chrono>

#include "platform/core/clock.hpp"
#include "platform/core/timers.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GameContext.hpp"
#include "support/wait_limit.hpp"

namespace qf::test {

inline void drainImageCache(FakeClock& clock, Timers& timers) {
  const auto end = qf::test::waitLimit(std::chrono::seconds(10));
  do {
    clock.advance(ImageCache::loadTickMs);
    timers.poll();
    GameContext::current().http().poll(std::chrono::milliseconds(10));
  } while (!(ImageCache::waitingKeys().empty() && ImageCache::inFlightKeys().empty()) &&
           std::chrono::steady_clock::now() < end);
}

}  // namespace qf::test
