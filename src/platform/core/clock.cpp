/*
 * Reads the system clock for the date and the steady clock for elapsed time, which SystemClock
 * counts from its own construction so that setting the date cannot disturb timers.
 */
#include "platform/core/clock.hpp"

#include <chrono>
#include <thread>

namespace qf {

namespace {
std::int64_t steadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

double Clock::deviceSeconds() const {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

const TimeZone& Clock::timeZone() const {
  static const DeviceTimeZone device;
  return device;
}

SystemClock::SystemClock() : start_(steadyMs()) {}
std::int64_t SystemClock::nowMs() const { return steadyMs() - start_; }

void SystemClock::waitUntil(std::int64_t ms) {
  // A time already reached leaves nothing to sleep for and returns at once.
  const std::int64_t left = ms - nowMs();
  if (left > 0) std::this_thread::sleep_for(std::chrono::milliseconds(left));
}

}  // namespace qf
