/*
 * Drives the main loop with a fake clock and a fake presenter, so frames run without a window or
 * real waiting and their times are exact. Presenter calls and hooks write to one log and caught
 * exceptions to another, and the tests compare these with the expected sequence. A frame pumps
 * events, runs posted work, then poll hooks, frame hooks, render, present and wait. Poll and frame
 * hooks last only as long as their handles, which is why tests hold on to handles they otherwise
 * don't use.
 */
#include "platform/core/main_loop.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/timers.hpp"
#include "platform/display/bitmap_data.hpp"

namespace qf {
namespace {

// Advances a fake clock by exactly the frame time and records the frame steps.
class FakePresenter final : public Presenter {
 public:
  FakePresenter(FakeClock& clock, std::vector<std::string>& log) : clock_(clock), log_(log) {}
  bool pumpEvents() override {
    log_.push_back("pump");
    if (throwOnPump) throw std::runtime_error("input boom");
    // Counts down before comparing: a start of 3 gives true twice and false on the third pump. The
    // default of -1 moves away from zero, so it does not quit in these short runs.
    return --framesUntilQuit != 0;
  }
  void present(const BitmapData& frame) override {
    log_.push_back("present");
    lastFrame = &frame;
  }
  void waitNextFrame(std::int64_t start, std::int64_t frameMs) override {
    log_.push_back("wait");
    // Set from the frame's start, not from the current time, so each wait ends exactly one frame
    // time after that start.
    clock_.set(start + frameMs);
  }
  int framesUntilQuit = -1;
  bool throwOnPump = false;
  const BitmapData* lastFrame = nullptr;

 private:
  FakeClock& clock_;
  std::vector<std::string>& log_;
};

struct LoopFixture : ::testing::Test {
  // Members are built in this order, and the presenter and the loop hold references to those above
  // them, so the order must stay.
  FakeClock clock;
  std::vector<std::string> log;
  std::vector<std::string> errors;
  FakePresenter presenter{clock, log};
  MainLoop loop{presenter, clock};
  BitmapData frame;

  LoopFixture() {
    loop.setUncaughtSink([this](const std::string& m) { errors.push_back(m); });
  }
};

TEST_F(LoopFixture, FrameStepsRunInOrder) {
  auto poll = loop.addPollHook([&] { log.push_back("poll"); });
  auto tick = loop.addFrameHook([&] { log.push_back("frame"); });
  loop.setRenderHook([&] {
    log.push_back("render");
    return &frame;
  });
  loop.post([&] { log.push_back("posted"); });
  EXPECT_EQ(loop.run(2), 2u);
  const std::vector<std::string> want = {"pump", "posted", "poll",  "frame",  "render",  "present", "wait",
                                         "pump", "poll",   "frame", "render", "present", "wait"};
  EXPECT_EQ(log, want);
  EXPECT_EQ(presenter.lastFrame, &frame);
  EXPECT_EQ(clock.nowMs(), 50);  // 40 fps: 25ms a frame
}

TEST_F(LoopFixture, FrameRateSetsFrameTime) {
  loop.setFrameRate(20);
  loop.run(3);
  // At 20 frames a second a frame takes 1000 / 20 = 50 ms, and three make 150.
  EXPECT_EQ(clock.nowMs(), 150);
  EXPECT_EQ(loop.frameCount(), 3u);
}

TEST_F(LoopFixture, ThrowingHookReachesSinkAndLoopGoesOn) {
  int after = 0, frames = 0;
  auto bad = loop.addFrameHook([] { throw std::runtime_error("hook boom"); });
  auto good = loop.addFrameHook([&] { ++after; });
  // An int is no std::exception and carries no message, so the sink gets "unknown exception".
  auto badPoll = loop.addPollHook([] { throw 42; });
  loop.setRenderHook([&]() -> const BitmapData* {
    ++frames;
    throw std::logic_error("render boom");
  });
  loop.post([] { throw std::runtime_error("posted boom"); });
  EXPECT_EQ(loop.run(2), 2u);
  EXPECT_EQ(after, 2);
  EXPECT_EQ(frames, 2);
  // The posted work fails once, in the first frame, and the three hooks fail in both: 4 + 3 = 7
  // messages.
  const std::vector<std::string> want = {"posted boom", "unknown exception", "hook boom",
                                         "render boom", "unknown exception", "hook boom",
                                         "render boom"};
  EXPECT_EQ(errors, want);
}

TEST_F(LoopFixture, ThrowingPumpIsGuardedAndFrameContinues) {
  presenter.throwOnPump = true;
  int polls = 0;
  auto h = loop.addPollHook([&] { ++polls; });
  // A pump that throws does not count as a request to quit.
  EXPECT_EQ(loop.run(1), 1u);
  EXPECT_EQ(polls, 1);
  EXPECT_EQ(errors, (std::vector<std::string>{"input boom"}));
}

TEST_F(LoopFixture, PresenterQuitEndsTheLoop) {
  presenter.framesUntilQuit = 3;
  int polls = 0;
  auto h = loop.addPollHook([&] { ++polls; });
  // Zero sets no frame limit. The third pump returns false and ends the loop before that frame's
  // poll hooks, so two frames are counted.
  EXPECT_EQ(loop.run(0), 2u);
  EXPECT_EQ(polls, 2);
  EXPECT_TRUE(loop.quitRequested());
}

TEST_F(LoopFixture, HooksRemovedByHandleEvenFromInsideAHook) {
  int a = 0, b = 0;
  // Declared ahead of the first hook, which captures it by reference and uses it only once the
  // loop runs.
  HookHandle hb;
  auto ha = loop.addFrameHook([&] {
    ++a;
    hb.remove();  // b is later in this frame's list: it must not run
  });
  hb = loop.addFrameHook([&] { ++b; });
  loop.run(2);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 0);
  EXPECT_FALSE(hb.active());
  {
    auto scoped = loop.addPollHook([&] { ++b; });
    loop.run(1);
  }
  loop.run(1);
  EXPECT_EQ(b, 1);  // the destroyed handle removed its hook
}

TEST_F(LoopFixture, PostedWorkFromOtherThreadsRunsOnTheLoopThread) {
  // Needs no lock: the threads only post, and the 4 * 25 = 100 calls that fill it run on the loop
  // thread.
  std::vector<bool> onLoop;
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&] {
      for (int j = 0; j < 25; ++j) loop.post([&] { onLoop.push_back(loop.onLoopThread()); });
    });
  }
  for (auto& t : threads) t.join();
  loop.run(1);
  ASSERT_EQ(onLoop.size(), 100u);
  for (bool b : onLoop) EXPECT_TRUE(b);
}

TEST_F(LoopFixture, WorkPostedByPostedWorkWaitsForNextFrame) {
  std::vector<std::uint64_t> ranAt;
  loop.post([&] {
    ranAt.push_back(loop.frameCount());
    loop.post([&] { ranAt.push_back(loop.frameCount()); });
  });
  loop.run(2);
  // The frame count goes up after a frame's posted work, so the first call sees 0 and the one it
  // posts sees 1.
  EXPECT_EQ(ranAt, (std::vector<std::uint64_t>{0, 1}));
}

TEST_F(LoopFixture, TimersPolledAsAPollHookFireInTheGuard) {
  Timers timers(clock, &loop.guard());
  // Declared after the timers, so the handle is destroyed first and no hook is left pointing at
  // them.
  auto h = loop.addPollHook([&] { timers.poll(); });
  TimerScope scope(timers);
  int ticks = 0;
  scope.every(100, [&] {
    if (++ticks == 1) throw std::runtime_error("tick boom");
  });
  loop.run(21);  // polls at 0, 25, ..., 500ms
  // Ticks fall at 100, 200, 300, 400 and 500 ms; the exception in the first does not end the
  // repetition.
  EXPECT_EQ(ticks, 5);
  EXPECT_EQ(errors, (std::vector<std::string>{"tick boom"}));
}

}  // namespace
}  // namespace qf
