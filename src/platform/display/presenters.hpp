#pragma once
// Presenters that plug the stage into the main loop (qf::Presenter).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/main_loop.hpp"
#include "platform/display/bitmap_data.hpp"
#include "platform/display/stage.hpp"

namespace qf {

// The parts of frame a presenter that last showed render number `shown` must take over:
// the stage's changed rectangles when frame is the stage's next one, else all of it.
std::vector<IntRect> areasToShow(const Stage& stage, const BitmapData& frame, std::uint64_t shown);

// No window: frames are kept in memory and each frame waits on the clock until the next
// one starts (1000 / fps ms after it): a fake clock is moved there at once, the machine's
// clock sleeps. Input comes from the stage's inject* calls. Like the
// window, it takes over only the parts of the stage's frame that its last render changed.
class HeadlessPresenter final : public Presenter {
 public:
  HeadlessPresenter(Stage& stage, Clock& clock) : stage_(stage), clock_(clock) {}
  bool pumpEvents() override;
  void present(const BitmapData& frame) override;
  void waitNextFrame(std::int64_t frameStartMs, std::int64_t frameMs) override;

  void requestQuit() { quit_ = true; }
  const BitmapData& lastFrame() const { return last_; }
  std::int64_t framesPresented() const { return frames_; }
  // Writes the last frame as PNG; false on failure.
  bool writeLastFramePng(const std::string& path) const;

 private:
  Stage& stage_;
  Clock& clock_;
  BitmapData last_;
  std::uint64_t shownRender_ = 0;
  std::int64_t frames_ = 0;
  bool quit_ = false;
};

// The clock a headless run keeps time on. With a frame limit (tests, screenshots) frames
// run as fast as they can on `fast`; without one the game runs in real time at its frame
// rate on `real`, and the frames wait on it.
Clock& headlessClock(std::uint64_t frameLimit, FakeClock& fast, Clock& real);

struct SdlPresenterOptions {
  std::string title = "Quillfen";
  bool resizable = true;
  // Window size; 0 takes the stage's size.
  int width = 0, height = 0;
  bool hidden = false;
  // The smallest stage the content is laid out for (0: none). A window smaller than it in
  // either direction shows a stage of at least that size, scaled down as a whole to fit.
  int minStageWidth = 0, minStageHeight = 0;
};

// The stage a window of w by h shows, and the factor its frame is drawn at: the window's own
// size at 1, or, when the window is smaller than the least stage in either direction, the
// window's shape at the least scale that holds that stage.
struct StageFit {
  int width = 0, height = 0;
  double scale = 1;
};
StageFit fitStage(int windowWidth, int windowHeight, int minWidth, int minHeight);

// An SDL2 window with a streaming texture. Feeds mouse, wheel (Ctrl+wheel is the zoom
// gesture), keyboard, text input and resizes into the stage (fitted by fitStage, pointer
// points scaled with it), sets the cursor the stage asks for, follows the stage's requested
// display state, and paces frames with SDL_Delay (not vsync). Only what the stage redrew is uploaded; after an expose or a
// resize the stage repaints and the whole frame goes up.
class SdlPresenter final : public Presenter {
 public:
  // Throws std::runtime_error when the video subsystem or the window cannot start.
  SdlPresenter(Stage& stage, const Clock& clock, SdlPresenterOptions options = {});
  ~SdlPresenter() override;
  SdlPresenter(const SdlPresenter&) = delete;
  SdlPresenter& operator=(const SdlPresenter&) = delete;

  bool pumpEvents() override;
  void present(const BitmapData& frame) override;
  void waitNextFrame(std::int64_t frameStartMs, std::int64_t frameMs) override;

  // Reads back what the window shows (straight ARGB, as drawn by the last present).
  BitmapData readBack() const;
  void requestQuit() { quit_ = true; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Stage& stage_;
  std::uint64_t shownRender_ = 0;
  const Clock& clock_;
  bool quit_ = false;
};

}  // namespace qf
