#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/leak_check.hpp"
#include "platform/display/image_codec.hpp"
#include "platform/display/presenters.hpp"
#include "platform/display/sprite.hpp"
#include "support/support.hpp"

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

// Starts Xvfb on a display it picks itself; stops it when done.
class Xvfb {
 public:
  Xvfb() {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char buf[32] = {};
    ssize_t n = pid_ > 0 ? read(fds[0], buf, sizeof buf - 1) : -1;  // the display number, once ready
    close(fds[0]);
    if (n > 0) display_ = ":" + std::to_string(std::strtol(buf, nullptr, 10));
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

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

}  // namespace
}  // namespace qf
