#pragma once
// The one game thread and its frame loop (fixed frame rate, 40 by default).
//
// Each frame, in order: the presenter pumps input into the stage; work posted from other
// threads runs; HTTP transfers and timers are polled (also while the game is halted);
// the frame hooks run (enter-frame dispatch, tweens, the game's frame clock); the stage
// is rendered; the presenter shows the frame and paces to the next one.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/guard.hpp"

namespace qf {

class BitmapData;

// Shows frames and feeds input. The window presenter paces with real sleeps; the
// headless one advances a fake clock by exactly one frame's time.
class Presenter {
 public:
  virtual ~Presenter() = default;
  // Moves pending window/input events into the display layer. False once quit is asked.
  virtual bool pumpEvents() = 0;
  // Shows a rendered frame.
  virtual void present(const BitmapData& frame) = 0;
  // Waits (or advances the clock) until the frame that starts at frameStartMs + frameMs.
  virtual void waitNextFrame(std::int64_t frameStartMs, std::int64_t frameMs) = 0;
};

namespace detail {
struct LoopHooks;
}

// Keeps a hook registered; destroying or remove()-ing it unregisters the hook (also from
// inside the hook itself). release() keeps the hook for the loop's whole life.
class [[nodiscard]] HookHandle {
 public:
  HookHandle() = default;
  HookHandle(HookHandle&& o) noexcept : hooks_(std::move(o.hooks_)), id_(o.id_) { o.id_ = 0; }
  HookHandle& operator=(HookHandle&& o) noexcept;
  HookHandle(const HookHandle&) = delete;
  HookHandle& operator=(const HookHandle&) = delete;
  ~HookHandle() { remove(); }

  void remove();
  void release() { id_ = 0; }
  bool active() const;

 private:
  friend class MainLoop;
  HookHandle(std::weak_ptr<detail::LoopHooks> hooks, std::uint64_t id) : hooks_(std::move(hooks)), id_(id) {}
  std::weak_ptr<detail::LoopHooks> hooks_;
  std::uint64_t id_ = 0;
};

class MainLoop {
 public:
  using Hook = std::function<void()>;
  // Returns the frame to show, or null to show nothing this frame.
  using RenderHook = std::function<const BitmapData*()>;

  static constexpr int kDefaultFrameRate = 40;

  MainLoop(Presenter& presenter, const Clock& clock, int frameRate = kDefaultFrameRate);
  ~MainLoop();
  MainLoop(const MainLoop&) = delete;
  MainLoop& operator=(const MainLoop&) = delete;

  void setFrameRate(int fps);  // clamped to 1..1000
  int frameRate() const { return fps_; }
  std::int64_t frameMs() const { return 1000 / fps_; }

  // Polled every frame, also while the game is halted (HTTP, timers).
  HookHandle addPollHook(Hook hook);
  // Run every frame after the poll hooks (enter-frame dispatch, tweens, the frame clock).
  HookHandle addFrameHook(Hook hook);
  void setRenderHook(RenderHook hook) { render_ = std::move(hook); }

  // Thread-safe: fn runs on the loop thread at the start of the next frame, in the guard.
  void post(std::function<void()> fn);
  // Thread-safe and signal-safe: the loop ends before its next frame.
  void quit() { quit_.store(true); }
  bool quitRequested() const { return quit_.load(); }

  // Runs fn in the one guard; false when it threw (the sink has the message).
  bool guarded(const std::function<void()>& fn) { return guard_.run(fn); }
  Guard& guard() { return guard_; }
  void setUncaughtSink(Guard::Sink sink) { guard_.setSink(std::move(sink)); }

  // Runs frames until quit, or until maxFrames frames ran (0 = no limit). Returns the
  // number of frames run by this call.
  std::uint64_t run(std::uint64_t maxFrames = 0);
  // One frame; false when the presenter asked to quit.
  bool runFrame();

  std::uint64_t frameCount() const { return frames_; }
  bool onLoopThread() const { return std::this_thread::get_id() == loopThread_; }

 private:
  void runPosted();

  Presenter& presenter_;
  const Clock& clock_;
  int fps_;
  Guard guard_;
  std::shared_ptr<detail::LoopHooks> hooks_;
  RenderHook render_;
  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  std::atomic<bool> quit_{false};
  std::uint64_t frames_ = 0;
  std::thread::id loopThread_;
};

}  // namespace qf
