#pragma once
// The millisecond clock every timer, tween and game clock reads.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qf {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start; never goes backwards.
  virtual std::int64_t nowMs() const = 0;
  // Returns once the clock reads at least `ms`: the machine's clock sleeps, a fake one moves
  // there at once.
  virtual void waitUntil(std::int64_t ms) = 0;
};

// The machine's monotonic clock.
class SystemClock final : public Clock {
 public:
  SystemClock();
  std::int64_t nowMs() const override;
  void waitUntil(std::int64_t ms) override;

 private:
  std::int64_t start_;
};

// A clock that tests move by hand. In auto-advance mode every read moves it on by the
// given step, so loops that run "for N milliseconds of real time" end.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(std::int64_t startMs = 0) : now_(startMs) {}
  std::int64_t nowMs() const override {
    std::int64_t t = now_;
    now_ += autoStep_;
    return t;
  }
  void advance(std::int64_t ms) { now_ += ms; }
  void set(std::int64_t ms) { now_ = ms; }
  void setAutoAdvance(std::int64_t stepMs) { autoStep_ = stepMs; }

  // Moves to `ms` (when later) and records the wait.
  void waitUntil(std::int64_t ms) override {
    if (waits_.size() < kRecordedWaits) waits_.push_back({now_, ms});
    if (now_ < ms) now_ = ms;
  }
  struct Wait {
    std::int64_t fromMs, untilMs;
  };
  // The first waitUntil calls, oldest first (a long headless run keeps only the first few).
  static constexpr std::size_t kRecordedWaits = 4096;
  const std::vector<Wait>& waits() const { return waits_; }

 private:
  mutable std::int64_t now_;
  std::int64_t autoStep_ = 0;
  std::vector<Wait> waits_;
};

}  // namespace qf
