#pragma once
// Timers polled from the main loop against a Clock: a delay, a repeat count (0 = forever)
// and the count of firings so far, like the runtime's Timer. Callbacks may stop, restart
// or destroy any timer, their own included. Timers belong to a TimerScope; clearing or
// destroying the scope cancels them, so a callback never outlives what made it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/clock.hpp"

namespace qf {

class Guard;

namespace detail {
struct TimersState;
}

// Refers to one timer. A handle to a destroyed timer (or to timers that are gone) reads as
// stopped with count 0, and its operations do nothing.
class TimerHandle {
 public:
  TimerHandle() = default;

  void start();  // from now; a timer that had completed starts over from count 0
  void stop();   // keeps the count
  void reset();  // stops and sets the count to 0
  void destroy();
  void setDelay(std::int64_t ms);
  void setRepeatCount(int count);

  bool alive() const;
  bool running() const;
  int currentCount() const;
  int repeatCount() const;
  std::int64_t delay() const;
  std::uint64_t id() const { return id_; }

 private:
  friend class Timers;
  TimerHandle(std::weak_ptr<detail::TimersState> s, std::uint64_t id) : state_(std::move(s)), id_(id) {}
  std::weak_ptr<detail::TimersState> state_;
  std::uint64_t id_ = 0;
};

class Timers {
 public:
  using Callback = std::function<void()>;

  // Callbacks run inside the guard when one is given, one by one, so a throwing callback
  // does not stop the others.
  explicit Timers(const Clock& clock, Guard* guard = nullptr);
  ~Timers();
  Timers(const Timers&) = delete;
  Timers& operator=(const Timers&) = delete;

  // A stopped timer. onTick runs on each firing (after the count went up); onComplete
  // runs after the last tick when the repeat count is reached.
  TimerHandle create(std::int64_t delayMs, int repeatCount, Callback onTick, Callback onComplete = {});

  // Fires every running timer that is due, at most once each per poll, in order of due
  // time then creation. Timers made or restarted during the poll wait for the next one.
  void poll();

  std::size_t size() const;  // live timers

 private:
  std::shared_ptr<detail::TimersState> state_;
};

// Owns timers: they are destroyed with the scope or by clear().
class TimerScope {
 public:
  explicit TimerScope(Timers& timers) : timers_(&timers) {}
  ~TimerScope() { clear(); }
  TimerScope(const TimerScope&) = delete;
  TimerScope& operator=(const TimerScope&) = delete;

  TimerHandle create(std::int64_t delayMs, int repeatCount, Timers::Callback onTick,
                     Timers::Callback onComplete = {});
  // A started one-shot timer.
  TimerHandle after(std::int64_t delayMs, Timers::Callback fn);
  // A started timer that repeats until stopped.
  TimerHandle every(std::int64_t delayMs, Timers::Callback fn);
  void clear();

 private:
  Timers* timers_;
  std::vector<TimerHandle> owned_;
};

}  // namespace qf
