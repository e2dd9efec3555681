#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/leak_check.hpp"
#include "support/xvfb.hpp"
#include "platform/display/image_codec.hpp"
#include "platform/display/presenters.hpp"
#include "platform/display/sprite.hpp"
#include "support/support.hpp"
#include "support/wait_limit.hpp"

namespace qf {
namespace {

TEST(HeadlessPresenter, PacesByFrameTimeAndKeepsFrames) {
  auto stage = std::make_shared<Stage>(20, 10);
  stage->setColor(0x102030);
  FakeClock clock(1000);
  HeadlessPresenter p(*stage, clock);
  for (int i = 0; i < 3; ++i) {
    std::int64_t start = clock.nowMs();
    ASSERT_TRUE(p.pumpEvents());
    p.present(stage->render());
    p.waitNextFrame(start, 25);
  }
  EXPECT_EQ(clock.nowMs(), 1075);
  EXPECT_EQ(p.framesPresented(), 3);
  EXPECT_EQ(p.lastFrame().getPixel32(3, 3), 0xFF102030u);
  stage->setDisplayState(DisplayState::FullScreen);
  p.pumpEvents();
  EXPECT_EQ(stage->displayState(), DisplayState::FullScreen);
  test::TempDir dir;
  auto path = (dir.path() / "shot.png").string();
  ASSERT_TRUE(p.writeLastFramePng(path));
  std::string bytes = test::readFile(path);
  auto img = decodeImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  ASSERT_TRUE(img);
  EXPECT_EQ(img->getPixel32(19, 9), 0xFF102030u);
  p.requestQuit();
  EXPECT_FALSE(p.pumpEvents());
}

// Headless without a frame limit runs in real time: every frame waits on the real clock for
// the rest of its 1000 / fps ms. Here a fake clock stands in for the machine's and records
// the waits; each read moves it 3 ms on, as a frame's own work would.
TEST(HeadlessPresenter, WithoutAFrameLimitFramesWaitOnTheRealClockAtTheFrameRate) {
  auto stage = std::make_shared<Stage>(20, 10);
  FakeClock fast(0), real(5000);
  real.setAutoAdvance(3);
  Clock& clock = headlessClock(0, fast, real);
  ASSERT_EQ(&clock, &real);
  HeadlessPresenter presenter(*stage, clock);
  MainLoop loop(presenter, clock, 40);
  loop.setRenderHook([&] { return &stage->render(); });
  ASSERT_EQ(loop.run(4), 4u);
  ASSERT_EQ(real.waits().size(), 4u);
  std::int64_t frameStart = 5000;
  for (const FakeClock::Wait& w : real.waits()) {
    EXPECT_EQ(w.untilMs, frameStart + 25) << "the next frame starts one frame after this one";
    EXPECT_GT(w.fromMs, frameStart) << "the frame's own work is not waited for again";
    EXPECT_LT(w.fromMs, w.untilMs);
    frameStart = w.untilMs;
  }
  EXPECT_TRUE(fast.waits().empty());

  // With a frame limit the run goes as fast as it can on the fake clock: one frame's time
  // a frame, and nothing waits on the real one.
  FakeClock fast2(0), real2(0);
  Clock& limited = headlessClock(60, fast2, real2);
  ASSERT_EQ(&limited, &fast2);
  HeadlessPresenter quick(*stage, limited);
  MainLoop fastLoop(quick, limited, 40);
  fastLoop.run(3);
  EXPECT_EQ(fast2.nowMs(), 75);
  EXPECT_TRUE(real2.waits().empty());
}

using qf::test::Xvfb;

TEST(SdlPresenter, DrawsIntoARealWindow) {
  Xvfb x;
  if (x.display().empty()) GTEST_SKIP() << "Xvfb is not available";
  setenv("DISPLAY", x.display().c_str(), 1);
  // SDL's X11 driver keeps allocations for the life of the process, in libraries it
  // loads and unloads itself, where no suppression can name them.
  qf::SystemLibraryAllocations systemAllocations;
  // The software renderer keeps the GL driver (and its process-lifetime allocations) out.
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  auto stage = std::make_shared<Stage>(64, 48);
  stage->setColor(0x000000);
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(0x20C040);
  s->graphics().drawRect(10, 10, 20, 20);
  stage->addChild(s);
  SystemClock clock;
  {
    SdlPresenter p(*stage, clock, {.title = "display test", .resizable = false});
    EXPECT_TRUE(p.pumpEvents());
    p.present(stage->render());
    p.waitNextFrame(clock.nowMs(), 1);
    BitmapData shot = p.readBack();
    ASSERT_EQ(shot.width(), 64);
    EXPECT_EQ(shot.getPixel32(20, 20) & 0xFFFFFF, 0x20C040u);
    EXPECT_EQ(shot.getPixel32(2, 2) & 0xFFFFFF, 0u);
  }
  unsetenv("DISPLAY");
}

// A window smaller than the least stage shows the whole stage scaled down, and a press in the
// window lands on the stage point drawn there.
TEST(SdlPresenter, AWindowSmallerThanTheLeastStageShowsAllOfItScaledAndPressesFollow) {
  struct Case {
    int w, h;
    int stageW, stageH;
    double scale;
  };
  for (const Case c : {Case{760, 670, 760, 670, 1}, Case{1000, 800, 1000, 800, 1}, Case{600, 500, 804, 670, 500.0 / 670},
                       Case{380, 670, 760, 1340, 0.5}, Case{500, 420, 798, 670, 420.0 / 670}}) {
    const StageFit f = fitStage(c.w, c.h, 760, 670);
    EXPECT_EQ(f.width, c.stageW) << c.w << "x" << c.h;
    EXPECT_EQ(f.height, c.stageH) << c.w << "x" << c.h;
    EXPECT_NEAR(f.scale, c.scale, 1e-9) << c.w << "x" << c.h;
  }

  Xvfb x;
  if (x.display().empty()) GTEST_SKIP() << "Xvfb is not available";
  setenv("DISPLAY", x.display().c_str(), 1);
  qf::SystemLibraryAllocations systemAllocations;
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  auto stage = std::make_shared<Stage>(64, 48);
  stage->setColor(0x000000);
  auto button = std::make_shared<Sprite>();
  button->graphics().beginFill(0x20C040);
  button->graphics().drawRect(40, 30, 20, 14);  // the lower right corner of the least stage
  int pressed = 0;
  button->addEventListener(events::kMouseDown, [&pressed](Event&) { ++pressed; });
  stage->addChild(button);
  SystemClock clock;
  {
    SdlPresenter p(*stage, clock,
                   {.title = "display test", .resizable = false, .width = 32, .height = 24, .minStageWidth = 64,
                    .minStageHeight = 48});
    EXPECT_EQ(stage->stageWidth(), 64);
    EXPECT_EQ(stage->stageHeight(), 48);
    EXPECT_TRUE(p.pumpEvents());
    p.present(stage->render());
    BitmapData shot = p.readBack();
    ASSERT_EQ(shot.width(), 32);
    ASSERT_EQ(shot.height(), 24);
    EXPECT_EQ(shot.getPixel32(25, 18) & 0xFFFFFF, 0x20C040u) << "drawn at half size";
    EXPECT_EQ(shot.getPixel32(5, 5) & 0xFFFFFF, 0u);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 25;
    down.button.y = 18;
    SDL_PushEvent(&down);
    EXPECT_TRUE(p.pumpEvents());
    EXPECT_EQ(pressed, 1) << "the window's point (25, 18) is the stage's (50, 36)";
    EXPECT_NEAR(stage->stageMouseX(), 50, 0.01);
  }
  unsetenv("DISPLAY");
}

// On a desktop: the player maximizes the window, full screen takes the whole display, and
// leaving it gives the window back maximized (the desktop alone gives it the size it had before
// the maximizing), the stage following each size.
TEST(SdlPresenter, LeavingFullScreenGivesAMaximizedWindowBackMaximized) {
  Xvfb x;
  if (x.display().empty()) GTEST_SKIP() << "Xvfb is not available";
  if (access("/usr/bin/openbox", X_OK) != 0) GTEST_SKIP() << "openbox is not available";
  setenv("DISPLAY", x.display().c_str(), 1);
  qf::SystemLibraryAllocations systemAllocations;
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  auto stage = std::make_shared<Stage>(400, 300);
  SystemClock clock;
  {
    // The window is shown before the desktop starts, which then takes it over.
    SdlPresenter p(*stage, clock, {.title = "maximize test", .width = 400, .height = 300});
    std::optional<test::WindowManager> desktop(std::in_place, x.display());
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 1000 && !window; ++id)
      if (SDL_Window* w = SDL_GetWindowFromID(id); w && std::string(SDL_GetWindowTitle(w)) == "maximize test") window = w;
    ASSERT_TRUE(window);
    const auto maximized = [window] { return (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0; };
    const auto pumpUntil = [&](const std::function<bool()>& done) {
      const auto until = test::waitLimit(std::chrono::seconds(10));
      while (!done() && std::chrono::steady_clock::now() < until) {
        p.pumpEvents();
        SDL_Delay(10);
      }
      return done();
    };
    // Asked again until the starting desktop has taken the window.
    ASSERT_TRUE(pumpUntil([&] {
      if (!maximized()) SDL_MaximizeWindow(window);
      return maximized() && stage->stageWidth() > 400;
    })) << "the desktop did not maximize the window";
    const int wide = stage->stageWidth(), high = stage->stageHeight();

    stage->setDisplayState(DisplayState::FullScreen);
    ASSERT_TRUE(pumpUntil([&] { return stage->stageWidth() == 1024 && stage->stageHeight() == 768; }))
        << stage->stageWidth() << "x" << stage->stageHeight();
    EXPECT_EQ(stage->displayState(), DisplayState::FullScreen);
    stage->setDisplayState(DisplayState::Normal);
    EXPECT_TRUE(pumpUntil([&] { return stage->stageWidth() == wide && stage->stageHeight() == high && maximized(); }))
        << "back at " << stage->stageWidth() << "x" << stage->stageHeight() << ", maximized " << maximized()
        << ", not " << wide << "x" << high;
    EXPECT_EQ(stage->displayState(), DisplayState::Normal);
    desktop.reset();
  }
  unsetenv("DISPLAY");
}

}  // namespace
}  // namespace qf
