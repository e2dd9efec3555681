/*
 * Runs timers on a fake clock, so time passes only when a test advances it and a due callback
 * fires from the next poll. A timer made with create waits for start on its handle, while one made
 * through a TimerScope starts at once and is cancelled with the scope. Many tests use runFor,
 * which advances and polls in small steps; others advance and poll by hand to control what is due
 * together. Exceptions thrown by callbacks go through the guard into errors.
 */
#include "platform/core/timers.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/guard.hpp"

namespace qf {
namespace {

struct TimersFixture : ::testing::Test {
  FakeClock clock;
  Guard guard;
  std::vector<std::string> errors;
  // Built from the clock and the guard, so it is declared after them: they are ready first and are
  // destroyed last.
  Timers timers{clock, &guard};
  std::vector<std::string> log;

  TimersFixture() {
    guard.setSink([this](const std::string& m) { errors.push_back(m); });
  }
  // Advances in frame-sized steps, polling after each.
  void runFor(std::int64_t ms, std::int64_t step = 25) {
    for (std::int64_t t = 0; t < ms; t += step) {
      clock.advance(step);
      timers.poll();
    }
  }
};

TEST_F(TimersFixture, RepeatCountsAndCompletion) {
  struct Case {
    int repeat;
    std::int64_t runMs;
    int ticks;
    bool completed;
  };
  const Case cases[] = {
      {1, 1000, 1, true},    // one-shot
      {3, 1000, 3, true},    // stops by itself at its count
      {3, 250, 2, false},    // not there yet (100ms delay: ticks at 100, 200)
      {0, 1000, 10, false},  // forever
  };
  for (const auto& c : cases) {
    int ticks = 0, completes = 0;
    TimerHandle h = timers.create(
        100, c.repeat, [&] { ++ticks; }, [&] { ++completes; });
    h.start();
    runFor(c.runMs);
    EXPECT_EQ(ticks, c.ticks) << "repeat " << c.repeat;
    EXPECT_EQ(h.currentCount(), c.ticks);
    EXPECT_EQ(completes, c.completed ? 1 : 0);
    // A timer that reached its count has stopped but still exists, so its count can be read until
    // destroy.
    EXPECT_EQ(h.running(), !c.completed);
    // The callbacks refer to this row's counters, and the endless timer would go on ticking into
    // the next row, so the timer must go before the counters do.
    h.destroy();
  }
}

TEST_F(TimersFixture, CountIsUpdatedBeforeTheTickAndDoesNotDrift) {
  std::vector<std::pair<std::int64_t, int>> seen;
  // Declared before the timer is made because the callback reads it; the assignment fills it in
  // before the first tick.
  TimerHandle h;
  h = timers.create(1000, 0, [&] { seen.push_back({clock.nowMs(), h.currentCount()}); });
  h.start();
  runFor(3100);
  // Polls every 25ms land exactly on the second marks; no drift across periods.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], (std::pair<std::int64_t, int>{1000, 1}));
  EXPECT_EQ(seen[2], (std::pair<std::int64_t, int>{3000, 3}));
}

// Ten periods of 10 ms have passed by the first poll, yet it gives one tick and not a burst of
// ten.
TEST_F(TimersFixture, FiresAtMostOncePerPollWhenBehind) {
  int ticks = 0;
  TimerHandle h = timers.create(10, 0, [&] { ++ticks; });
  h.start();
  clock.advance(100);
  timers.poll();
  EXPECT_EQ(ticks, 1);
  clock.advance(10);
  timers.poll();
  EXPECT_EQ(ticks, 2);
}

TEST_F(TimersFixture, TimerStopsOrDestroysItselfInItsCallback) {
  int stopTicks = 0, destroyTicks = 0, completes = 0;
  TimerHandle stopper, destroyer;
  stopper = timers.create(50, 0, [&] {
    if (++stopTicks == 2) stopper.stop();
  });
  destroyer = timers.create(
      50, 5,
      [&] {
        ++destroyTicks;
        // Destroyed in the first of five ticks: the other four do not come, and neither does the
        // completion.
        destroyer.destroy();
      },
      [&] { ++completes; });
  stopper.start();
  destroyer.start();
  runFor(500);
  EXPECT_EQ(stopTicks, 2);
  EXPECT_FALSE(stopper.running());
  EXPECT_EQ(destroyTicks, 1);
  EXPECT_FALSE(destroyer.alive());
  EXPECT_EQ(completes, 0);
  // A stopped timer can be started again and keeps its count.
  stopper.start();
  runFor(50);
  EXPECT_EQ(stopTicks, 3);
}

// Both are due in the same poll and a fires first. The poll must therefore check that b still
// exists just before firing it, not only when it gathers what is due.
TEST_F(TimersFixture, CallbackCancellingAnotherDueTimerStopsItFiringThisPoll) {
  int bTicks = 0;
  TimerHandle b;
  TimerHandle a = timers.create(100, 1, [&] { b.destroy(); });
  b = timers.create(100, 1, [&] { ++bTicks; });
  a.start();
  b.start();
  clock.advance(100);
  timers.poll();
  EXPECT_EQ(bTicks, 0);
  EXPECT_EQ(timers.size(), 1u);  // a remains (completed), b is gone
}

// The single-shot timer ticks at 100 and restarts itself there. The new delay counts in full from
// that moment, so nothing comes by 175 and the second tick falls at 200.
TEST_F(TimersFixture, RestartDuringPollWaitsAFullDelay) {
  int ticks = 0;
  TimerHandle self;
  self = timers.create(
      100, 1,
      [&] {
        ++ticks;
        self.start();  // restarting from its last tick cancels the completion
      },
      [&] { log.push_back("complete"); });
  self.start();
  runFor(100);
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(self.running());
  EXPECT_TRUE(log.empty());
  runFor(75);
  EXPECT_EQ(ticks, 1);
  runFor(25);
  EXPECT_EQ(ticks, 2);
}

// The timers are made in the opposite order to their due times, so the log shows sorting by due
// time, 10 before 30.
TEST_F(TimersFixture, DueTimersFireInDueOrderAndNewTimersWaitForNextPoll) {
  TimerScope scope(timers);
  scope.after(30, [&] { log.push_back("late"); });
  scope.after(10, [&] {
    log.push_back("early");
    scope.after(0, [&] { log.push_back("made-in-poll"); });
  });
  clock.advance(40);
  timers.poll();
  EXPECT_EQ(log, (std::vector<std::string>{"early", "late"}));
  // The clock has not moved since the last poll, so the zero-delay timer was already due and was
  // held back only because it was made during that poll.
  timers.poll();
  EXPECT_EQ(log.back(), "made-in-poll");
  EXPECT_EQ(timers.size(), 0u);  // fired one-shots free themselves
}

TEST_F(TimersFixture, ScopeDestructionCancelsItsTimers) {
  int ticks = 0;
  TimerHandle h;
  {
    TimerScope scope(timers);
    h = scope.every(50, [&] { ++ticks; });
    runFor(100);
    EXPECT_EQ(ticks, 2);
  }
  EXPECT_FALSE(h.alive());
  EXPECT_EQ(timers.size(), 0u);
  // Four more periods go by without a tick, so the timer is really gone and not just unreachable.
  runFor(200);
  EXPECT_EQ(ticks, 2);
  // Operations on the dead handle are harmless.
  h.start();
  EXPECT_FALSE(h.running());
}

// All three are due at 50. The first ticks, the second ticks and clears the scope, and the third
// is gone before its turn, so the total stays at 2 for the rest of the run.
TEST_F(TimersFixture, ScopeClearedFromItsOwnCallback) {
  int ticks = 0;
  TimerScope scope(timers);
  scope.every(50, [&] { ++ticks; });
  scope.every(50, [&] {
    ++ticks;
    scope.clear();
  });
  scope.every(50, [&] { ++ticks; });  // due in the same poll, cleared before its turn
  runFor(200);
  EXPECT_EQ(ticks, 2);
}

// Both timers fire in the same poll. The exception must stay inside that poll and reach the sink
// as its message, or the second timer would be skipped.
TEST_F(TimersFixture, ThrowingCallbackReachesGuardAndOthersStillFire) {
  int ticks = 0;
  TimerScope scope(timers);
  scope.after(10, [] { throw std::runtime_error("timer boom"); });
  scope.after(10, [&] { ++ticks; });
  runFor(25);
  EXPECT_EQ(errors, (std::vector<std::string>{"timer boom"}));
  EXPECT_EQ(ticks, 1);
}

// The handle is left with no Timers behind it. It must notice this and turn its calls into no-ops,
// with a count of 0, instead of reaching into freed memory.
TEST(Timers, HandlesOutliveTheirTimers) {
  FakeClock clock;
  TimerHandle h;
  {
    Timers timers(clock);
    h = timers.create(10, 1, [] {});
    h.start();
  }
  EXPECT_FALSE(h.alive());
  h.stop();
  h.destroy();
  EXPECT_EQ(h.currentCount(), 0);
}

// The new delay runs from the change at 75, so the tick falls at 125: not at 100, where the old
// delay ended, nor at once because 50 ms had already passed.
TEST_F(TimersFixture, SetDelayOnRunningTimerCountsFromNow) {
  int ticks = 0;
  TimerHandle h = timers.create(100, 0, [&] { ++ticks; });
  h.start();
  runFor(75);
  h.setDelay(50);
  runFor(25);
  EXPECT_EQ(ticks, 0);
  runFor(25);
  EXPECT_EQ(ticks, 1);
}

}  // namespace
}  // namespace qf
