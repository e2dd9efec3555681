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

// A save names the main yard by the base id its load gave, the main yard's map id on the world
// maps: it is the main yard's save, and a purchase in it is priced on that yard.
TEST_F(PageRefresh, ASaveNamingTheMainYardByItsMapIdSavesTheMainYard) {
  DevServer& server = serve();
  const CommandResult made = runDevServerCommand({"--data", server.dataDir().string(), "--new-player", "local", "--yard",
                                                  "developed", "--second-map", "--credits", "500"});
  ASSERT_EQ(made.exitCode, 0) << made.out;
  const std::string token = made.out.substr(0, made.out.find('\n'));
  const auto post = [&](const std::string& path, const std::string& body) {
    const RawReply r = rawHttp(server.port(), "POST", path, body,
                               {{"Authorization", "Bearer " + token}, {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << r.body;
    return qf::json::decode(r.body);
  };
  const Json load = post("/base/load", "baseid=0");
  const std::string mapId = std::to_string(load["userid"].get<std::int64_t>());
  const Json saved = post("/base/save", "baseid=" + mapId + "&basesaveid=" + std::to_string(load["id"].get<std::int64_t>()) +
                                            "&purchase=" + net::urlEncode("[\"PRO1\",50]"));
  EXPECT_EQ(saved["error"], 0) << saved.dump();
  const Json after = post("/base/load", "baseid=0");
  EXPECT_EQ(after["id"], saved["basesaveid"]) << "the main yard took the save";
  EXPECT_EQ(after["credits"], 450) << "the purchase was charged on the main yard";
}

}  // namespace
}  // namespace qf::test
