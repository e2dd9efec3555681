// Radud, the level, the held items and the protection are the player's: the main yard, an
// outpost and the realm yard load one balance, one level and one protection, a purchase in any
// of them spends the balance, and a yard's own balance stored from before is folded into the
// player's.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/net/http.hpp"
#include "support/devserver_process.hpp"

namespace qf {
namespace {

using Json = json::Json;
using test::DevServer;
using test::FormPairs;

constexpr std::int64_t kOutpost = 5;
constexpr std::int64_t kProtectedUntil = 4102444800;  // an attack on the outpost protected it

struct Yard {
  const char* name;
  const char* load;
  const char* save;
  std::int64_t base;
  const char* pack;  // a tenth of the first resource's storage, 11 Radud here
};
const Yard kYards[] = {{"the main yard", "/base/load", "/base/save", 0, "BR11"},
                       {"an outpost", "/base/load", "/base/save", kOutpost, "BR11"},
                       {"the realm yard", "/api/v1.0.7-beta/qf/base/load", "/api/v1.0.7-beta/qf/base/save", 0, "BR11I"}};

class PlayerRadudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p = server.addPlayer("Tam");
    const std::string id = std::to_string(p.id);
    server.control("yard", {{"userid", id},
                            {"record", Json{{"credits", 500},
                                            {"points", 4000},
                                            {"basevalue", 3000},
                                            {"inventory", Json{{"SP2", 2}}},
                                            {"buildingdata", Json{{"b1", Json{{"t", 14}, {"l", 3}, {"id", 1}}}}}}
                                           .dump()}});
    // An outpost stored as before, with its own Radud, level and items.
    server.control("yard", {{"userid", id},
                            {"baseid", std::to_string(kOutpost)},
                            {"record", Json{{"credits", 1600},
                                            {"points", 90000},
                                            {"basevalue", 50000},
                                            {"inventory", Json{{"FIX", 1}}},
                                            {"protected", kProtectedUntil}}
                                           .dump()}});
    server.control("yard", {{"userid", id}, {"root", "ashdeep"}, {"record", Json{{"credits", 0}}.dump()}});
    server.restart();  // the server opens data stored before
  }
  Json post(const std::string& path, const FormPairs& fields) {
    const test::RawReply r =
        test::rawHttp(server.port(), "POST", path, net::encodeForm(fields),
                      {{"Authorization", "Bearer " + p.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << path << ": " << r.body;
    return json::decode(r.body);
  }
  // What a yard's load answers of the player.
  Json player(const Yard& y) {
    const Json load = post(y.load, {{"baseid", std::to_string(y.base)}});
    return Json{{"credits", load["credits"]},
                {"points", load["points"]},
                {"basevalue", load["basevalue"]},
                {"inventory", load["inventory"]},
                {"protected", load["protected"]}};
  }
  void expectEveryYardAnswers(const Json& want) {
    for (const Yard& y : kYards) EXPECT_EQ(player(y), want) << y.name;
  }

  DevServer server;
  DevServer::Player p;
};

TEST_F(PlayerRadudTest, StoredYardBalancesAreFoldedIntoThePlayersWhenTheServerOpensThem) {
  EXPECT_EQ(post("/base/load", {{"baseid", "0"}})["credits"], 2100) << "the main yard's load, before any other";
  expectEveryYardAnswers(
      Json{{"credits", 2100}, {"points", 4000}, {"basevalue", 3000}, {"inventory", Json{{"SP2", 2}, {"FIX", 1}}}, {"protected", kProtectedUntil}});
  server.restart();
  EXPECT_EQ(player(kYards[0])["credits"], 2100) << "folded once";
}

TEST_F(PlayerRadudTest, EveryYardLoadsAndSpendsTheOneBalanceAndLevel) {
  std::int64_t credits = 2100, points = 4000;
  expectEveryYardAnswers(
      Json{{"credits", credits}, {"points", points}, {"basevalue", 3000}, {"inventory", Json{{"SP2", 2}, {"FIX", 1}}}, {"protected", kProtectedUntil}});
  int saveId = 10;
  for (const Yard& y : kYards) {
    SCOPED_TRACE(y.name);
    points += 100;
    const Json reply = post(y.save, {{"baseid", std::to_string(y.base)},
                                     {"basesaveid", std::to_string(++saveId)},
                                     {"resources", R"({"r1":1000,"r1max":10000})"},
                                     {"points", std::to_string(points)},
                                     {"purchase", Json::array({y.pack, 11}).dump()}});
    ASSERT_EQ(reply["error"], 0) << reply.dump();
    credits -= 11;
    EXPECT_EQ(reply["credits"], credits) << "the save's reply";
    expectEveryYardAnswers(
        Json{{"credits", credits}, {"points", points}, {"basevalue", 3000}, {"inventory", Json{{"SP2", 2}, {"FIX", 1}}}, {"protected", kProtectedUntil}});
  }
  // More than the player holds is refused in an outpost as anywhere.
  server.control("credit", {{"id", std::to_string(p.id)}, {"amount", std::to_string(5 - credits)}});
  const Json refused = post("/base/save", {{"baseid", std::to_string(kOutpost)},
                                           {"basesaveid", "40"},
                                           {"resources", R"({"r1":1000,"r1max":10000})"},
                                           {"purchase", R"(["BR11",11])"}});
  EXPECT_NE(refused["error"], 0);
  EXPECT_EQ(player(kYards[1])["credits"], 5);
}

// Another player's yard, opened from the board to look at, help or attack, answers the
// visitor's balance, which the client takes as its own: a paid attack from a visit or a
// purchase during the attack spends it.
TEST_F(PlayerRadudTest, AnotherPlayersYardAnswersTheVisitorsBalance) {
  const DevServer::Player wren = server.addPlayer("Wren");
  server.control("yard", {{"userid", std::to_string(wren.id)},
                          {"record", Json{{"credits", 7},
                                          {"buildingdata", Json{{"b1", Json{{"t", 14}, {"l", 2}, {"id", 1}}}}}}
                                         .dump()}});
  for (const char* mode : {"view", "help", "attack"}) {
    const Json load = post("/base/load", {{"userid", ""}, {"baseid", std::to_string(wren.id)}, {"type", mode}});
    ASSERT_EQ(load["error"], 0) << mode << ": " << load.dump();
    EXPECT_EQ(load["buildingdata"]["b1"]["l"], 2) << mode << ": Wren's own yard";
    EXPECT_EQ(load["credits"], 2100) << mode;
  }
}

// An attack on a tribe of the realm answers the attacker's balance, the player's.
TEST_F(PlayerRadudTest, ARealmAttacksSaveAnswersThePlayersBalance) {
  const Json realm = post(kYards[2].load, {{"baseid", "0"}});
  ASSERT_TRUE(realm["wmstatus"].is_array() && !realm["wmstatus"].empty()) << realm["wmstatus"].dump();
  const std::string tribe = realm["wmstatus"][0][0].dump();
  const Json attack = post(kYards[2].load, {{"baseid", tribe}, {"type", "iwmattack"}});
  ASSERT_TRUE(attack.contains("attackid")) << attack.dump();
  const Json over = post(kYards[2].save,
                         {{"baseid", tribe}, {"attackid", attack["attackid"].dump()}, {"basesaveid", "1"}, {"over", "1"}});
  EXPECT_EQ(over["credits"], 2100) << over.dump();
}

// The realm's tribes stand round the player's level (4 here, from the main yard's points and
// value), not round the realm yard's record, which holds no level of its own.
TEST_F(PlayerRadudTest, TheRealmsTribesStandRoundThePlayersLevel) {
  const Json realm = post(kYards[2].load, {{"baseid", "0"}});
  ASSERT_TRUE(realm["wmstatus"].is_array() && realm["wmstatus"].size() > 4) << realm["wmstatus"].dump();
  for (std::size_t slot = 0; slot < realm["wmstatus"].size(); ++slot)
    EXPECT_EQ(realm["wmstatus"][slot][1], std::max<std::int64_t>(1, 4 - 3 + static_cast<std::int64_t>(slot)))
        << "tribe " << slot << " of " << realm["wmstatus"].dump();
}

}  // namespace
}  // namespace qf
