#pragma once
// The end of a test's wait for what the devserver, the network layer or the frame loop brings.
// Sanitized builds run several times slower, and a loaded machine slower again, so their limits
// stretch: a limit only ends a wait that has already failed, and nothing asserts on reaching it.
#include <chrono>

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

template <class Duration>
std::chrono::steady_clock::time_point waitLimit(Duration limit) {
  return std::chrono::steady_clock::now() + limit * kWaitStretch;
}

}  // namespace qf::test
