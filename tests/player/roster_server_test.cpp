// The roster and the academy against the devserver: a seeded yard loads into the player
// record, heals the same whether the seconds pass live or in catch-up, and what the save
// stores reloads as the same records after a restart, in both save forms. An attack save
// hands the attacker's roster back to the attacker's own main yard.
#include <chrono>
#include <functional>

#include "buildings/HOUSING.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "yard/yard_server_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

class RosterServerTest : public test::YardServerTest {
 protected:
  static constexpr std::int64_t kNow = 2000000;

  void SetUp() override {
    YardServerTest::SetUp();
    server.setClock(kNow);
  }
  void TearDown() override {
    InstanceManager::removeAll();
    MapRoomManager::instance().setMapRoomVersion(1);
    YardServerTest::TearDown();
  }

  void seed(const Json& fields) {
    // One house, room enough for every roster here: one heal slot.
    Json record{{"savetime", kNow},
                {"buildingdata", Json{{"1", Json{{"id", 1}, {"t", 14}, {"X", 0}, {"Y", 0}, {"l", 2}}},
                                      {"2", Json{{"id", 2}, {"t", 15}, {"X", 200}, {"Y", 0}, {"l", 6}}}}}};
    for (const auto& [k, v] : fields.items()) record[k] = v;
    server.control("yard", {{"userid", std::to_string(owner.id)}, {"record", record.dump()}});
  }
  // Loads the own yard through the client, on the map generation given, and leaves it ready
  // for the clocks and the save.
  void loadOwnYard(int mapGeneration = 1) {
    MapRoomManager::instance().setMapRoomVersion(mapGeneration);  // the creature table follows it
    loadThroughClient();
    MapRoomManager::instance().setMapRoomVersion(mapGeneration);
    BASE::_loading() = false;
    GLOBAL::_catchup() = false;
    GLOBAL::_halt() = false;
  }
  void saveNow() {
    BASE::Save(0, false, true);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(BASE::saveSettled());
  }
};

// 40 hurt C1 (1 to 40 health) and a hurt C2, all queued: on the third map a C1 heals
// 200 / 11.25 a step, and the one slot brings the 12 healthiest to full in 120 s, C2
// waiting behind. (The devserver
// takes form bodies of up to 8 KiB, which sets the size.)
Json hurtRoster() {
  Json c1 = Json::array();
  for (int i = 0; i < 40; ++i) c1.push_back(Json{{"health", 1 + i}, {"ownerID", 0}, {"q", 1}});
  c1.push_back(Json{{"health", 2147483647}, {"ownerID", 0}, {"q", 0}});
  Json c2 = Json::array({Json{{"health", 100.5}, {"ownerID", 0}, {"q", 1}}, Json{{"health", 7}, {"ownerID", 3}, {"q", 0}}});
  return Json{{"C1", c1}, {"C2", c2}, {"Q", Json::array({"C1", "C2"})}};
}

TEST_F(RosterServerTest, RecordFormHealsAlikeLiveAndInCatchUpAndSurvivesARestart) {
  seed(Json{{"academy", Json{{"C1", {{"level", 1}}}, {"C2", {{"level", 1}, {"time", 3600}, {"duration", 7200}}}}},
            {"monsters", hurtRoster()}});
  loadOwnYard(3);
  Player& loaded = *GLOBAL::player();
  ASSERT_NE(loaded.monsterListByID("C1"), nullptr);
  EXPECT_EQ(loaded.monsterListByID("C1")->maxHealth(), 200);
  EXPECT_EQ(loaded.monsterListByID("C1")->numCreeps(), 41);
  EXPECT_EQ(loaded.healQueue(), (std::vector<std::string>{"C1", "C2"}));
  const std::int64_t trainingEnd = GLOBAL::Timestamp() + 3600;
  EXPECT_EQ(loaded.m_upgrades["C2"].time, trainingEnd);
  EXPECT_EQ(loaded.exportMonsters(), hurtRoster());

  for (int s = 0; s < 120; ++s) tick();  // the one-second clock, live
  const Json live = GLOBAL::player()->exportMonsters();
  int full = 0;
  for (const Json& r : live["C1"]) full += r["health"].get<double>() >= 200 ? 1 : 0;
  EXPECT_EQ(full, 12 + 1);  // and the untouched one
  EXPECT_EQ(live["Q"], Json::array({"C1", "C2"}));
  EXPECT_EQ(live["C2"], hurtRoster()["C2"]);  // waits behind C1

  loadOwnYard(3);  // the same stored yard again
  HOUSING::catchupTick(120);
  const Json caughtUp = GLOBAL::player()->exportMonsters();
  EXPECT_EQ(caughtUp, live);

  saveNow();
  server.restart();
  pointAtServer();
  EXPECT_EQ(loadReply()["monsters"], caughtUp);
  loadOwnYard(3);
  EXPECT_EQ(GLOBAL::player()->exportMonsters(), caughtUp);
  EXPECT_EQ(GLOBAL::player()->m_upgrades["C2"].time, trainingEnd);  // kept as the absolute second
  EXPECT_EQ(GLOBAL::player()->exportAcademyData(),
            (Json{{"C1", {{"level", 1}}}, {"C2", {{"level", 1}, {"time", trainingEnd}, {"duration", 7200}}}}));
}

TEST_F(RosterServerTest, CountFormAndTheHousedMemberReloadAsTheSameCounts) {
  seed(Json{{"academy", Json{{"C1", {{"level", 3}}}}}, {"monsters", Json{{"housed", Json{{"C1", 3}, {"C2", 0}, {"C3", 2}}}}}});
  loadOwnYard();
  EXPECT_EQ(GLOBAL::player()->exportMonsters(), (Json{{"C1", 3}, {"C3", 2}}));
  EXPECT_EQ(GLOBAL::player()->monsterListByID("C1")->maxHealth(), 240);
  saveNow();
  server.restart();
  pointAtServer();
  EXPECT_EQ(loadReply()["monsters"], (Json{{"C1", 3}, {"C3", 2}}));
  // Housing reads every owned kind's room, which gives C3 its academy record.
  EXPECT_EQ(loadReply()["academy"], (Json{{"C1", {{"level", 3}}}, {"C3", {{"level", 1}}}}));
  loadOwnYard();
  EXPECT_EQ(GLOBAL::player()->numCreepsByID("C3"), 2);
}

TEST_F(RosterServerTest, AnAttackSaveGivesTheAttackersRosterBackToTheirMainYard) {
  seed(Json{{"monsters", Json{{"C1", 5}}}});
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> fields;
    Json home;
  };
  const Json records = Json{{"C1", Json::array({Json{{"health", 3}, {"ownerID", 0}, {"q", 0}}})}};
  const std::vector<Case> cases = {
      {"the attack's creatures in the count form", {{"attackcreatures", R"({"C1":2})"}}, Json{{"C1", 2}}},
      {"the third map's monster update in the record form", {{"monsterupdate", records.dump()}}, records},
      {"the second map's cell updates are no roster", {{"monsterupdate", R"([{"baseid":4,"m":{}}])"}}, records},
      {"a save without either leaves the yard", {{"damage", "4"}}, records},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string fields;
    for (const auto& [k, v] : c.fields) fields += "&" + k + "=" + v;
    postAttackSave(fields);
    EXPECT_EQ(loadReply()["monsters"], c.home);
  }
}

}  // namespace
}  // namespace qf
