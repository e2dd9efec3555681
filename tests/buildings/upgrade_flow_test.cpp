// The whole client against a devserver: a player upgrades a harvester in their yard, the
// server hears of the long upgrade and receives the save, and a fresh client finds the
// building at its new level.
#include <functional>
#include <string>

#include "app/game_fixture.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "shell/JSON.hpp"
#include "shell/interfaces/ICoreBuilding.hpp"

namespace qf {
namespace {

using Json = json::Json;

class UpgradeFlow : public test::GameFixture {
 protected:
  static constexpr std::uint32_t kHarvester = 2;

  void seed(test::DevServer& server) {
    server.setClock(2000000);
    player = server.addPlayer("ada");
    server.seedPlayer(player.id, 1, 205);
    const Json yard{{"savetime", 2000000},
                    {"credits", 500},
                    {"tutorialstage", 205},
                    {"resources", Json{{"r1", 90000}, {"r2", 90000}, {"r3", 90000}, {"r4", 90000}}},
                    {"buildingdata", Json{{"1", Json{{"t", 14}, {"id", 1}, {"X", 0}, {"Y", 0}, {"l", 6}}},
                                          {"2", Json{{"t", 1}, {"id", 2}, {"X", 200}, {"Y", 0}, {"l", 4}}}}}};
    server.seedYard(player.id, 0, yard.dump());
  }
  // Game seconds of play: a second of frames, then the one-second clock (the fixture runs no
  // timers), until the condition holds.
  bool playUntil(const std::function<bool()>& done, int seconds = 60) {
    for (int s = 0; s < seconds; ++s) {
      if (runUntil(done, 40 * 25 / 10)) return true;
      GLOBAL::Tick();
    }
    return runUntil(done, 2000);
  }
  static BFOUNDATION* harvester() { return BASE::getBuildingByID(kHarvester); }
  static bool yardOpen() { return !BASE::loadObject().empty() && !GLOBAL::_catchup() && harvester(); }

  // The building records of the saves the server received, oldest first.
  static std::vector<Json> savedHarvesters(test::DevServer& server) {
    std::vector<Json> out;
    for (const Json& e : requestsTo(server, "/base/save"))
      for (const Json& f : e["form"])
        if (f["name"] == "buildingdata") {
          const Json records = JSON::decode(f["value"].get<std::string>());
          if (records.contains(std::to_string(kHarvester))) out.push_back(records[std::to_string(kHarvester)]);
        }
    return out;
  }
  static std::vector<Json> announced(test::DevServer& server) {
    std::vector<Json> out;
    for (const Json& e : requestsTo(server, "/base/saveupdate"))
      for (const Json& f : e["form"])
        if (f["name"] == "data")
          for (const Json& r : JSON::decode(f["value"].get<std::string>())) out.push_back(r);
    return out;
  }

  static std::string requestedPaths(test::DevServer& server) {
    std::string paths;
    for (const Json& e : server.log())
      if (e["path"].get<std::string>().rfind("/assets", 0) != 0) paths += e["path"].get<std::string>() + " ";
    return paths;
  }

  test::DevServer::Player player;
};

TEST_F(UpgradeFlow, LongUpgradeIsAnnouncedSavedAndLoadedAgainAtItsNewLevel) {
  test::DevServer& server = serve();
  seed(server);
  start(settingsFor(server, player.token));
  ASSERT_TRUE(runUntil(yardOpen, 20000));
  BFOUNDATION* b = harvester();
  ASSERT_EQ(b->_lvl.Get(), 4);
  if (!GLOBAL::townHall())  // until the town hall registers itself as the yard's core
    GLOBAL::setTownHall(dynamic_cast<ICoreBuilding*>(BASE::getBuildingByID(1)));

  ASSERT_TRUE(b->Upgrade()) << BASE::CanUpgrade(*b).errorMessage;
  const std::int64_t countdown = b->_countdownUpgrade.Get();
  ASSERT_GT(countdown, 3600);
  ASSERT_TRUE(playUntil([&] {
    const auto saves = savedHarvesters(server);
    return !announced(server).empty() && !saves.empty() && saves.back().contains("cU");
  })) << requestedPaths(server);
  const std::vector<Json> records = announced(server);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0][1], "BU");
  EXPECT_EQ(records[0][2], kHarvester);

  // Finished at once for Radud: the save carries the new level and the purchase.
  ASSERT_TRUE(b->DoInstantUpgrade());
  ASSERT_TRUE(playUntil([&] {
    const auto saves = savedHarvesters(server);
    return !saves.empty() && saves.back().value("l", 1) == 5;
  }));
  EXPECT_FALSE(savedHarvesters(server).back().contains("cU"));
  bool paid = false;
  for (const Json& e : requestsTo(server, "/base/save"))
    for (const Json& f : e["form"])
      if (f["name"] == "purchase" && f["value"].get<std::string>().find("\"IU\"") != std::string::npos) paid = true;
  EXPECT_TRUE(paid);

  // A fresh client loads the yard the server kept.
  settle();
  stage->removeChildren();
  GameContext::reset();
  start(settingsFor(server, player.token));
  ASSERT_TRUE(runUntil(yardOpen, 20000));
  EXPECT_EQ(harvester()->_lvl.Get(), 5);
  EXPECT_EQ(harvester()->_countdownUpgrade.Get(), 0);
}

// A friend visiting in help mode takes five percent off a running upgrade, and the owner's
// yard hears of it.
TEST_F(UpgradeFlow, FriendHelpsAnUpgradeInTheOwnersYard) {
  test::DevServer& server = serve();
  server.setClock(2000000);
  const test::DevServer::Player owner = server.addPlayer("ada");
  const Json yard{{"savetime", 2000000},
                  {"tutorialstage", 205},
                  {"buildingdata", Json{{"1", Json{{"t", 14}, {"id", 1}, {"X", 0}, {"Y", 0}, {"l", 6}}},
                                        {"2", Json{{"t", 1}, {"id", 2}, {"X", 200}, {"Y", 0}, {"l", 4}, {"cU", 7000}}}}}};
  server.seedYard(owner.id, 0, yard.dump());
  player = server.addPlayer("bo");
  server.seedPlayer(player.id, 1, 205);
  server.seedYard(player.id, 0, Json{{"savetime", 2000000}, {"tutorialstage", 205}}.dump());
  start(settingsFor(server, player.token));
  ASSERT_TRUE(runUntil([] { return !BASE::loadObject().empty() && !GLOBAL::_catchup(); }, 20000));

  ASSERT_TRUE(BASE::LoadBase("", static_cast<double>(owner.id), 0, "help"));
  ASSERT_TRUE(runUntil(yardOpen, 20000)) << requestedPaths(server);
  ASSERT_EQ(GLOBAL::mode(), "help");
  BFOUNDATION* b = harvester();
  const std::int64_t before = b->_countdownUpgrade.Get();
  ASSERT_GT(before, 0);
  ASSERT_TRUE(b->Help());
  EXPECT_EQ(b->_countdownUpgrade.Get(), before - before / 20);
  EXPECT_EQ(b->_helpList, (std::vector<std::int64_t>{player.id}));
  ASSERT_TRUE(runUntil([&] { return !announced(server).empty(); })) << requestedPaths(server);

  const Json post = requestsTo(server, "/base/saveupdate").back();
  Json form = Json::object();
  for (const Json& f : post["form"]) form[f["name"].get<std::string>()] = f["value"];
  EXPECT_EQ(form["help"], "true");
  const Json record = announced(server).back();
  EXPECT_EQ(record[1], "BH");
  EXPECT_EQ(record[2], kHarvester);
  EXPECT_EQ(record[3], player.id);
}

}  // namespace
}  // namespace qf
