// The yard's refresh on the one-second clock, as scripts/play plays it (a developed yard on the
// second-generation map, Radud, a protected yard): the refresh names the yard as its load gave
// it, and the top bar's Radud and the protection plate hold after its answer.
#include <gtest/gtest.h>

#include <string>

#include "game_fixture.hpp"
#include "platform/text/text_field.hpp"
#include "ui/UI2.hpp"

namespace qf::test {
namespace {

struct PageRefresh : GameFixture {};

TEST_F(PageRefresh, TheRadudAndTheProtectionHoldAfterTheRefresh) {
  DevServer& server = serve({.extraArgs = {"--flag", "pageinterval=2"}});
  const CommandResult made = runDevServerCommand({"--data", server.dataDir().string(), "--new-player", "local", "--yard",
                                                  "developed", "--second-map", "--credits", "500"});
  ASSERT_EQ(made.exitCode, 0) << made.out;
  const std::string token = made.out.substr(0, made.out.find('\n'));
  server.control("player", {{"token", token}, {"tutorialstage", "205"}, {"protectedfor", "259200"}});
  runTimers();
  start(settingsFor(server, token));
  ASSERT_TRUE(runUntil(hudOpen, 20000));
  ASSERT_TRUE(settle());
  const auto radud = [] { return UI2::_top()->mc()->path<TextField>("mcR5.tR")->text(); };
  const std::string before = radud();
  ASSERT_EQ(BASE::_credits().Get(), 500);
  const auto refreshes = [&] { return requestsTo(server, "base/updatesaved").size(); };
  ASSERT_TRUE(playUntil([&] { return refreshes() >= 2; }, 60)) << "the yard refreshes on its own";
  ASSERT_TRUE(settle());
  frames(10);
  EXPECT_EQ(BASE::_credits().Get(), 500);
  EXPECT_EQ(radud(), before) << "the top bar's Radud holds";
  EXPECT_TRUE(UI2::_top()->child<DisplayObject>("mcProtected")->visible()) << "the protection plate stays";
  EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace qf::test
