// The client executable itself, run as a separate process against the devserver: headless,
// and in a real window on a private X server, so the windowed path keeps working.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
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
  std::filesystem::permissions(tokenFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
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

// A window on the private X server, drawn in software, with the given sound driver. The X11
// driver keeps process-lifetime allocations in libraries SDL loads itself.
std::vector<std::string> windowEnvironment(const Xvfb& x, const std::string& audioDriver) {
  return {"DISPLAY=" + x.display(), "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
          "SDL_AUDIODRIVER=" + audioDriver, "ASAN_OPTIONS=detect_leaks=0"};
}

// Headless frames take no real time, so how far the login gets in 20 frames depends on the
// network; the login itself is tested in process elsewhere.
TEST(ClientProcess, HeadlessRunWritesTheFrameAndItsLogFile) {
  DevServer server;
  server.inject("supportedLangs", {.status = 404});  // a failure the run logs
  TempDir dir;
  ClientRun run = runClient(server, dir, true, {});
  ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
  ASSERT_TRUE(run.screenshot);
  EXPECT_EQ(run.screenshot->width(), 760);
  EXPECT_EQ(run.screenshot->height(), 670);
  EXPECT_EQ(run.result.out.find("running headless"), std::string::npos) << "a run with --frames says nothing";
  EXPECT_EQ(run.result.out.find("plain http"), std::string::npos) << "a loopback server is no warning";

  const std::string log = readFile(dir.path() / "data" / "quillfen.log");
  EXPECT_EQ(log.rfind("run: quillfen --server ", 0), 0u) << log;
  EXPECT_NE(log.find("KEYS HTTP status 404"), std::string::npos) << log;
  const std::string token = readFile(dir.path() / "token");
  ASSERT_FALSE(token.empty());
  EXPECT_EQ(log.find(token), std::string::npos);
}

// A game server on another machine over plain http would see the bearer go by in clear: the
// terminal and the run's log say so (the address is a documentation one nothing answers).
TEST(ClientProcess, APlainHttpGameServerElsewhereIsWarnedAboutOnTheTerminalAndInTheLog) {
  DevServer server;
  TempDir dir;
  const CommandResult r =
      runProgram(QF_CLIENT_BIN, {"--server", "http://192.0.2.1:9/", "--content", server.baseUrl(), "--data-dir",
                                 (dir.path() / "data").string(), "--headless", "--frames", "5"});
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const std::string warning = "warning: the game server http://192.0.2.1 is reached over plain http";
  EXPECT_NE(r.out.find("quillfen: " + warning), std::string::npos) << r.out;
  const std::string log = readFile(dir.path() / "data" / "quillfen.log");
  EXPECT_NE(log.find(warning), std::string::npos) << log;
}

// Nothing useful at the server's address: the error box's text reaches the terminal within a
// few seconds, and the client, running headless in real time, stops cleanly when asked.
TEST(ClientProcess, WithoutAWorkingServerTheErrorShowsAndTheClientStopsWhenAsked) {
  struct Case {
    const char* name;
    void (*spoil)(DevServer&);
  };
  const Case cases[] = {
      {"nothing listening", [](DevServer& s) { s.stop(); }},
      {"404 for everything", [](DevServer& s) { s.inject("*", {.status = 404}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DevServer server;
    TempDir dir;
    const auto tokenFile = dir.path() / "token";
    std::ofstream(tokenFile) << server.newPlayer("ada");
    std::filesystem::permissions(tokenFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::string url = server.baseUrl();
    c.spoil(server);
    bool shown = false;
    CommandResult r = runProgramUntil(
        QF_CLIENT_BIN,
        {"--server", url, "--content", url, "--token-file", tokenFile.string(), "--data-dir",
         (dir.path() / "data").string(), "--headless"},
        [](const std::string& out) { return out.find("quillfen: error: ") != std::string::npos; },
        std::chrono::seconds(10), &shown);
    EXPECT_TRUE(shown) << r.out;
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("running headless in real time at 40 frames a second; stop it with Ctrl+C"),
              std::string::npos)
        << r.out;
  }
}

TEST(ClientProcess, RunsInARealWindow) {
  Xvfb x;
  if (x.display().empty()) GTEST_SKIP() << "Xvfb is not available";
  DevServer server;
  TempDir dir;
  ClientRun run = runClient(server, dir, false, windowEnvironment(x, "dummy"));
  ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
  EXPECT_EQ(run.result.out.find("running headless"), std::string::npos) << run.result.out;
  ASSERT_TRUE(run.screenshot);
  EXPECT_EQ(run.screenshot->width(), 760);
}

// Probing for a sound device on a machine without one: ALSA's own error lines stay quiet and
// our one line says the game plays silently (a machine with a sound card prints neither).
TEST(ClientProcess, ProbingForSoundPrintsAtMostOurOneLine) {
  Xvfb x;
  if (x.display().empty()) GTEST_SKIP() << "Xvfb is not available";
  DevServer server;
  TempDir dir;
  ClientRun run = runClient(server, dir, false, windowEnvironment(x, "alsa"));
  ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
  EXPECT_EQ(run.result.out.find("ALSA lib"), std::string::npos) << run.result.out;
  const std::size_t ours = run.result.out.find("audio: no sound device");
  if (ours != std::string::npos) {
    EXPECT_EQ(run.result.out.find("audio: no sound device", ours + 1), std::string::npos);
  }
}

}  // namespace
}  // namespace qf::test
