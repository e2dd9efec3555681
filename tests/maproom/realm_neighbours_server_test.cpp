// The devserver's realm map: the neighbour list of type "ashdeep" (the players with a realm
// yard, each with a portrait on this server, its permission from levels
// and protection, its truce from the truce store and its online time from the last realm
// save; any field pinned by the test control), the realm tribes' rows on every realm yard load,
// and a realm load naming a neighbour's or a tribe's yard by its base id.
#include <gtest/gtest.h>

#include <string>

#include "shell/JSON.hpp"
#include "support/devserver_process.hpp"
#include "platform/net/http.hpp"
#include "support/http_wait.hpp"

namespace qf {
namespace realm_neighbours_server_test {

using Json = value::Json;

constexpr std::int64_t kNow = 1700000000;
constexpr const char* kApi = "/api/v1.0.7-beta/";

class RealmNeighboursServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.setClock(kNow);
    me = server.addPlayer("Mara");
    realmYard(me.id, Json{{"level", 20}, {"savetime", kNow}});
  }
  void realmYard(std::int64_t user, const Json& record) {
    server.control("yard", {{"userid", std::to_string(user)}, {"root", "ashdeep"}, {"record", JSON::encode(record)}});
  }
  Json post(const std::string& route, const std::string& body, const std::string& token) {
    const test::RawReply r = test::rawHttp(
        server.port(), "POST", kApi + route, body,
        {{"Authorization", "Bearer " + token}, {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << r.body;
    return JSON::decode(r.body);
  }
  Json realmList() { return post("qf/neighbours/get", "baseid=0&type=ashdeep", me.token); }
  static Json entryOf(const Json& list, std::int64_t baseid) {
    for (const Json& e : list["bases"])
      if (e.value("baseid", Json(0)) == Json(baseid)) return e;
    return Json();
  }

  test::DevServer server;
  test::DevServer::Player me;
};

TEST_F(RealmNeighboursServerTest, TheRealmListHoldsThePlayersBelowOnly) {
  const auto below = server.addPlayer("Bryn");
  const auto surfaceOnly = server.addPlayer("Cato");
  realmYard(below.id, Json{{"level", 21}, {"savetime", kNow - 30}});
  const Json list = realmList();
  ASSERT_EQ(list.value("error", Json(1)), Json(0));
  ASSERT_EQ(list["bases"].size(), 1u) << "Bryn alone, a player with a realm yard";
  const Json bryn = entryOf(list, below.id);
  ASSERT_TRUE(bryn.is_object());
  EXPECT_EQ(bryn["basename"], "Bryn's Realm");
  EXPECT_EQ(bryn["level"], 21) << "the realm yard's level, not the surface yard's";
  EXPECT_EQ(bryn["saved"], kNow - 30) << "from the last realm save";
  EXPECT_EQ(bryn["userid"], below.id);
  const std::string pic = bryn.value("pic", "");
  EXPECT_EQ(pic.rfind(server.baseUrl() + "assets/", 0), 0u) << pic;
  EXPECT_TRUE(entryOf(list, surfaceOnly.id).is_null()) << "no realm yard, not in the realm's list";
  EXPECT_TRUE(entryOf(list, me.id).is_null());
  // The surface list keeps its own names and every account.
  const Json surface = post("qf/neighbours/get", "baseid=0", me.token);
  EXPECT_EQ(entryOf(surface, below.id)["basename"], "Bryn's Yard");
  EXPECT_TRUE(entryOf(surface, surfaceOnly.id).is_object());
}

TEST_F(RealmNeighboursServerTest, PermissionComesFromTheRealmLevelsProtectionAndTruces) {
  struct Case {
    const char* name;
    Json yard;
    int permitted;
    int protectedFor = 0;  // the player's own protection, kept with its main yard
  } cases[] = {
      {"Even", Json{{"level", 20}}, 1},
      {"Higher", Json{{"level", 30}}, 2},
      {"Lower", Json{{"level", 10}}, 3},
      {"Shielded", Json{{"level", 20}, {"protected", kNow + 600}}, 5},
      {"Shielded above", Json{{"level", 20}}, 5, 600},
  };
  for (const Case& c : cases) {
    const auto p = server.addPlayer(c.name);
    realmYard(p.id, c.yard);
    if (c.protectedFor > 0)
      server.control("player", {{"id", std::to_string(p.id)}, {"protectedfor", std::to_string(c.protectedFor)}});
    SCOPED_TRACE(c.name);
    EXPECT_EQ(entryOf(realmList(), p.id)["attackpermitted"], c.permitted);
    if (c.permitted == 5)
      EXPECT_NE(post("qf/base/load", "userid=&baseid=" + std::to_string(p.id) + "&type=iattack", me.token)["error"], 0)
          << "its attack refused";
  }
  // A truce asked of a realm neighbour by its base id shows at once.
  const auto asked = server.addPlayer("Dara");
  realmYard(asked.id, Json{{"level", 20}});
  const Json sent = post("player/requesttruce",
                         "baseid=" + std::to_string(asked.id) + "&duration=1209600&message=peace", me.token);
  ASSERT_EQ(sent.value("error", Json(1)), Json(0)) << sent.dump();
  EXPECT_EQ(entryOf(realmList(), asked.id)["trucestate"], "requested");
}

TEST_F(RealmNeighboursServerTest, TheTestControlPinsAnyFieldOfARealmNeighbour) {
  const auto other = server.addPlayer("Esk");
  realmYard(other.id, Json{{"level", 20}});
  server.control("neighbourfields", {{"userid", std::to_string(me.id)},
                                     {"baseid", std::to_string(other.id)},
                                     {"root", "ashdeep"},
                                     {"fields", R"({"friend":1,"attackpermitted":7,"attacker":"Vex"})"}});
  const Json e = entryOf(realmList(), other.id);
  EXPECT_EQ(e["friend"], 1);
  EXPECT_EQ(e["attackpermitted"], 7);
  EXPECT_EQ(e["attacker"], "Vex");
  EXPECT_EQ(entryOf(post("qf/neighbours/get", "baseid=0", me.token), other.id)["attackpermitted"], 1)
      << "the surface list is untouched";
}

TEST_F(RealmNeighboursServerTest, ARealmLoadCarriesTheTribesAndAnswersEitherYardByItsBaseId) {
  const Json own = post("qf/base/load", "baseid=0&type=ibuild", me.token);
  ASSERT_TRUE(own["wmstatus"].is_array());
  ASSERT_EQ(own["wmstatus"].size(), 10u);
  std::int64_t lastLevel = 0;
  for (const Json& row : own["wmstatus"]) {
    ASSERT_EQ(row.size(), 3u);
    EXPECT_GE(row[1].get<std::int64_t>(), lastLevel) << "lowest level first";
    lastLevel = row[1].get<std::int64_t>();
    EXPECT_EQ(row[2], 0);
  }
  // A tribe's yard by its base id.
  const std::int64_t tribe = own["wmstatus"][3][0].get<std::int64_t>();
  const Json tribeYard = post("qf/base/load", "baseid=" + std::to_string(tribe) + "&type=iwmattack", me.token);
  EXPECT_EQ(tribeYard["wmid"], tribe);
  EXPECT_FALSE(tribeYard["buildingdata"].empty());
  // A neighbour's realm yard by the base id the realm list gives it.
  const auto other = server.addPlayer("Fen");
  realmYard(other.id, Json{{"level", 22}, {"basename", "Fen below"}});
  const std::string id = std::to_string(other.id);
  const Json visit = post("qf/base/load", "userid=" + id + "&baseid=" + id + "&type=iview", me.token);
  EXPECT_EQ(visit["basename"], "Fen below");
  // As the realm board's view sends it: no user id, the base id alone.
  EXPECT_EQ(post("qf/base/load", "userid=&baseid=" + id + "&type=iview", me.token)["basename"], "Fen below");
}

TEST_F(RealmNeighboursServerTest, ADestroyedRealmTribeIsMarkedByTheAttacksSave) {
  const Json own = post("qf/base/load", "baseid=0&type=ibuild", me.token);
  const std::int64_t tribe = own["wmstatus"][0][0].get<std::int64_t>();
  const Json attack = post("qf/base/load", "baseid=" + std::to_string(tribe) + "&type=iwmattack", me.token);
  ASSERT_TRUE(attack.contains("attackid"));
  const Json saved = post("qf/base/save",
                          "basesaveid=0&attackid=" + std::to_string(attack["attackid"].get<std::int64_t>()) +
                              "&destroyed=1&over=1",
                          me.token);
  ASSERT_EQ(saved.value("error", Json(1)), Json(0)) << saved.dump();
  const Json again = post("qf/base/load", "baseid=0&type=ibuild", me.token);
  EXPECT_EQ(again["wmstatus"][0][2], 1);
  EXPECT_EQ(again["wmstatus"][1][2], 0);
}

// The player's stats are the player's: a realm yard never saved opens with those the main yard
// keeps (the descent passed there), and what the realm yard saves the main yard then opens with.
TEST_F(RealmNeighboursServerTest, TheOwnRealmYardSharesThePlayersStatsWithTheMainYard) {
  const auto fresh = server.addPlayer("Ivo");
  server.control("descent", {{"id", std::to_string(fresh.id)}, {"destroyed", "all"}});
  const Json below = post("qf/base/load", "baseid=0&type=ibuild", fresh.token);
  EXPECT_EQ(below["stats"]["other"].value("descentLvl", Json(0)), 14) << below["stats"].dump();

  const std::string stats = JSON::encode(Json{{"other", Json{{"s", 1}, {"descentLvl", 14}, {"mrlv", 1}}}});
  const Json saved = post("qf/base/save", "baseid=0&basesaveid=0&stats=" + net::urlEncode(stats), fresh.token);
  ASSERT_EQ(saved.value("error", Json(1)), 0) << saved.dump();
  const Json home = post("base/load", "baseid=0&type=build", fresh.token);
  EXPECT_EQ(home["stats"]["other"].value("mrlv", Json(0)), 1) << home["stats"].dump();
  EXPECT_EQ(home["stats"]["other"].value("descentLvl", Json(0)), 14);
  // Another player's realm yard keeps its own record's stats.
  const Json visit = post("qf/base/load", "userid=" + std::to_string(me.id) + "&baseid=" + std::to_string(me.id) + "&type=iview",
                          fresh.token);
  EXPECT_EQ(visit["stats"]["other"].value("mrlv", Json(0)), 0);
}

}  // namespace realm_neighbours_server_test
}  // namespace qf
