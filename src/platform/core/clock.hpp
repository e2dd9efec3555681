#pragma once
// The millisecond clock every timer, tween and game clock reads, and beside it the device's
// own date and time with its local time zone (calendar.hpp turns them into local dates).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/calendar.hpp"

namespace qf {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start; never goes backwards.
  virtual std::int64_t nowMs() const = 0;
  // Returns once the clock reads at least `ms`: the machine's clock sleeps, a fake one moves
  // there at once.
  virtual void waitUntil(std::int64_t ms) = 0;
  // The device's date and time: seconds since 1970 UTC with fractions. Unlike nowMs it
  // follows the device's setting, so it may jump back or forward.
  virtual double deviceSeconds() const;
  // The device's local time zone.
  virtual const TimeZone& timeZone() const;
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

  // The fake device date runs on with the fake milliseconds; setting it (back or forward)
  // moves only the date. The zone is UTC until a test sets one.
  double deviceSeconds() const override { return deviceBase_ + static_cast<double>(now_) / 1000.0; }
  void setDeviceSeconds(double seconds) { deviceBase_ = seconds - static_cast<double>(now_) / 1000.0; }
  const TimeZone& timeZone() const override { return *zone_; }
  void setTimeZone(std::shared_ptr<const TimeZone> zone) { zone_ = std::move(zone); }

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
  // 14 November 2023, 22:13:20 UTC at fake millisecond 0.
  double deviceBase_ = 1'700'000'000.0;
  std::shared_ptr<const TimeZone> zone_ = std::make_shared<RuleTimeZone>(0);
};

}  // namespace qf
