// A new player's starter yard, opened by the client executable run headless against the
// devserver: every picture it asks for is generated art, and the opened yard is kept as a
// screenshot in the build tree for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "platform/display/image_codec.hpp"
#include "support/devserver_process.hpp"
#include "support/support.hpp"

namespace qf::test {
namespace {

namespace fs = std::filesystem;

TEST(StarterYard, OpensOnGeneratedArtOnlyAndIsKeptAsAScreenshot) {
  DevServer server;
  TempDir dir;
  std::ofstream(dir.path() / "token") << server.newPlayer("starter");
  fs::create_directories(QF_SHOTS_DIR);
  const fs::path shot = fs::path(QF_SHOTS_DIR) / "starter-yard.png";
  fs::remove(shot);
  // Headless frames take no real time; these are enough for the yard and its pictures.
  const CommandResult run = runProgram(
      QF_CLIENT_BIN, {"--server", server.baseUrl(), "--content", server.baseUrl(), "--token-file",
                      (dir.path() / "token").string(), "--data-dir", (dir.path() / "data").string(), "--headless",
                      "--frames", "3000", "--screenshot", shot.string()});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  int pictures = 0;
  for (const auto& e : server.log()) {
    const std::string path = e["path"];
    if (path.rfind("/assets/", 0) != 0 || path.rfind("/assets/sounds/", 0) == 0) continue;
    ++pictures;
    EXPECT_FALSE(e.value("placeholder", false)) << path;
  }
  EXPECT_GT(pictures, 10);
  const std::string png = readFile(shot);
  const BitmapDataPtr frame = decodePng(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->width(), 760);
}

// The developer trace goes to the run's log, never to the terminal: a yard opened with a buff
// of its own, which the buff handler traces as it adds it, leaves standard error empty.
TEST(StarterYard, TheTraceGoesToTheLogAndTheTerminalStaysQuiet) {
  DevServer server;
  TempDir dir;
  const DevServer::Player player = server.addPlayer("buffed");
  server.control("buffs", {{"id", std::to_string(player.id)}, {"map", R"({"1":25})"}});
  const fs::path token = dir.path() / "token";
  std::ofstream(token) << player.token;
  fs::permissions(token, fs::perms::owner_read | fs::perms::owner_write);
  const CommandResult run = runProgram(
      QF_CLIENT_BIN, {"--server", server.baseUrl(), "--content", server.baseUrl(), "--token-file", token.string(),
                      "--data-dir", (dir.path() / "data").string(), "--headless", "--frames", "3000",
                      // The screenshot waits for the yard's requests, so the yard is open by the end.
                      "--screenshot", (dir.path() / "shot.png").string()});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(run.out, "");
  const std::string log = readFile(dir.path() / "data" / "quillfen.log");
  EXPECT_NE(log.find("\ntrace added base buff Tower Defense(id:1) with a value of 25"), std::string::npos) << log;
}

}  // namespace
}  // namespace qf::test
