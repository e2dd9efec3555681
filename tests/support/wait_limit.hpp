#pragma once
// The end of a test's wait for what the devserver, the network layer or the frame loop brings.
// Sanitized builds run several times slower, and a loaded machine slower again, so their limits
// stretch: a limit only ends a wait that has already failed, and nothing asserts on reaching it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

namespace qf::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kWaitStretch = 3;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr int kWaitStretch = 3;
#else
inline constexpr int kWaitStretch = 1;
#endif
#else
inline constexpr int kWaitStretch = 1;
#endif

// The processes that wanted a core over the last minute, per core (0 where the system does
// not say).
inline double loadPerCore() {
  std::ifstream in("/proc/loadavg");
  double load = 0;
  if (!(in >> load)) return 0;
  return load / std::max(1u, std::thread::hardware_concurrency());
}

// How many times a limit stretches now: the sanitizers' factor, and on a busy machine one more
// for every half of a core's worth of load past the first half (twice as many processes as
// cores: six times as long).
inline int waitStretch() {
  const double busy = std::max(0.0, loadPerCore() - 0.5);
  return kWaitStretch * (1 + static_cast<int>(std::ceil(2 * busy)));
}

template <class Duration>
std::chrono::steady_clock::time_point waitLimit(Duration limit) {
  return std::chrono::steady_clock::now() + limit * waitStretch();
}

}  // namespace qf::test
