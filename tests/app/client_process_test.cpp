// The client executable itself, run as a separate process against the devserver: headless,
// and in a real window on a private X server, so the windowed path keeps working.
#include <gtest/gtest.h>

#include <fstream>
#include <span>
#include <string>

#include "platform/display/image_codec.hpp"
#include "support/devserver_process.hpp"
#include "support/support.hpp"
#include "support/xvfb.hpp"

namespace qf::test {
namespace {

struct ClientRun {
  CommandResult result;
  BitmapDataPtr screenshot;
};

ClientRun runClient(DevServer& server, const TempDir& dir, bool headless, const std::vector<std::string>& env) {
  const std::string token = server.newPlayer("windowed");
  const auto tokenFile = dir.path() / "token";
  {
    std::ofstream(tokenFile) << token;
  }
  const auto shot = dir.path() / "shot.png";
  std::vector<std::string> args = {"--server",     server.baseUrl(), "--content", server.baseUrl(),
                                   "--token-file", tokenFile.string(), "--data-dir",
                                   (dir.path() / "data").string(),    "--frames",  "20",
                                   "--screenshot", shot.string()};
  if (headless) args.push_back("--headless");
  ClientRun run;
  run.result = runProgram(QF_CLIENT_BIN, args, env);
  const std::string png = readFile(shot);
  run.screenshot = decodePng(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
  return run;
}

// Headless frames take no real time, so how far the login gets in 20 frames depends on the
// network; the login itself is tested in process elsewhere.
TEST(ClientProcess, HeadlessRunWritesTheFrame) {
  DevServer server;
  TempDir dir;
  ClientRun run = runClient(server, dir, true, {});
  ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
  ASSERT_TRUE(run.screenshot);
  EXPECT_EQ(run.screenshot->width(), 760);
  EXPECT_EQ(run.screenshot->height(), 670);
}

TEST(ClientProcess, RunsInARealWindow) {
  Xvfb x;
  if (x.display().empty()) GTEST_SKIP() << "Xvfb is not available";
  DevServer server;
  TempDir dir;
  // The X11 driver keeps process-lifetime allocations in libraries SDL loads itself.
  ClientRun run = runClient(server, dir, false,
                            {"DISPLAY=" + x.display(), "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
                             "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
  EXPECT_EQ(run.result.out.find("running headless"), std::string::npos) << run.result.out;
  ASSERT_TRUE(run.screenshot);
  EXPECT_EQ(run.screenshot->width(), 760);
}

}  // namespace
}  // namespace qf::test
