#include "platform/core/clock.hpp"

#include <chrono>

namespace qf {

namespace {
std::int64_t steadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

SystemClock::SystemClock() : start_(steadyMs()) {}
std::int64_t SystemClock::nowMs() const { return steadyMs() - start_; }

}  // namespace qf
