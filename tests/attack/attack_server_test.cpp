// The devserver's side of an attack: the neighbours a new player gets, the attack a load
// starts, and the attack saves, each applied once whatever the client sends again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "support/devserver_process.hpp"

namespace qf {
namespace {

using Json = json::Json;

class AttackServerTest : public ::testing::Test {
 protected:
  static constexpr std::int64_t kNow = 2000000;

  void SetUp() override {
    server.setClock(kNow);
    attacker = server.addPlayer("Ada");
    const Json home{{"savetime", kNow}, {"resources", Json{{"r1", 1000}, {"r2", 0}, {"r3", 0}, {"r4", 0}}}};
    server.seedYard(attacker.id, 0, home.dump());
  }

  Json post(const test::DevServer::Player& who, const std::string& path, const std::string& body) {
    test::RawReply r = test::rawHttp(server.port(), "POST", path, body,
                                     {{"Authorization", "Bearer " + who.token},
                                      {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << r.body;
    return json::decode(r.body);
  }
  std::vector<std::int64_t> neighbours(int townHall) {
    std::vector<std::int64_t> ids;
    const Json made = server.control(
        "neighbours", {{"userid", std::to_string(attacker.id)}, {"townhall", std::to_string(townHall)}, {"seed", "2"}});
    for (const Json& id : made["ids"]) ids.push_back(id.get<std::int64_t>());
    return ids;
  }
  Json attackLoad(std::int64_t user = 0) {
    return post(attacker, "/base/load", "userid=" + (user ? std::to_string(user) : std::string()) + "&baseid=0&type=attack");
  }
  // An attack save as the client sends it: the attack's id and save id, then the fields.
  Json attackSave(std::int64_t attackId, std::int64_t saveId, const std::string& fields) {
    return post(attacker, "/base/save",
                "baseid=0&basesaveid=" + std::to_string(saveId) + "&attackid=" + std::to_string(attackId) + fields);
  }
  // Another player as itself, by a login token of its own.
  test::DevServer::Player as(std::int64_t id) {
    return {id, server.control("token", {{"userid", std::to_string(id)}})["token"].get<std::string>()};
  }
  // The player's main yard as its owner loads it (a load that is no visit).
  Json yardOf(std::int64_t user) { return post(user == attacker.id ? attacker : as(user), "/base/load", "baseid=0"); }
  std::vector<int> townHalls(const std::vector<std::int64_t>& ids) {
    std::vector<int> halls;
    for (std::int64_t id : ids) {
      const Json yard = yardOf(id);
      for (const auto& [key, b] : yard["buildingdata"].items())
        if (b["t"] == 14) halls.push_back(b["l"].get<int>());
    }
    return halls;
  }
  std::int64_t homeTwigs() { return yardOf(attacker.id)["resources"]["r1"].get<std::int64_t>(); }

  test::DevServer server;
  test::DevServer::Player attacker;
};

TEST_F(AttackServerTest, NeighboursAreDevelopedBelowAtAndAboveThePlayersLevel) {
  const std::vector<std::int64_t> ids = neighbours(4);
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(townHalls(ids), (std::vector<int>{3, 4, 5}));
  for (std::int64_t id : ids) EXPECT_FALSE(yardOf(id)["name"].get<std::string>().empty());
  // Kept within the town hall's levels; a second call adds three more.
  const std::vector<std::int64_t> all = neighbours(1);
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(townHalls({all.begin() + 3, all.end()}), (std::vector<int>{1, 1, 2}));
}

TEST_F(AttackServerTest, AnAttackLoadAnswersANeighbourWithAFreshAttackId) {
  // Nobody to attack yet.
  EXPECT_NE(attackLoad()["error"], 0);
  const std::vector<std::int64_t> ids = neighbours(5);
  const Json first = attackLoad(), second = attackLoad(), named = attackLoad(ids[2]);
  EXPECT_EQ(first["userid"], ids[0]);
  EXPECT_FALSE(first["buildingdata"].empty());
  EXPECT_GT(first["attackid"].get<std::int64_t>(), 0);
  EXPECT_NE(second["attackid"], first["attackid"]);
  EXPECT_EQ(named["userid"], ids[2]);
  // A plain load is no attack.
  EXPECT_FALSE(post(attacker, "/base/load", "baseid=0").contains("attackid"));
}

// The attack's confirmation tells a protected player that attacking ends the protection.
TEST_F(AttackServerTest, AttackingAnotherPlayerEndsTheAttackersProtection) {
  server.control("player", {{"id", std::to_string(attacker.id)}, {"protectedfor", "86400"}});
  ASSERT_GT(yardOf(attacker.id)["protected"].get<std::int64_t>(), kNow);
  const std::int64_t defender = neighbours(3)[0];
  ASSERT_GT(attackLoad(defender)["attackid"].get<std::int64_t>(), 0);
  EXPECT_LE(yardOf(attacker.id)["protected"].get<std::int64_t>(), kNow) << "the protection ended with the attack";
  EXPECT_EQ(yardOf(attacker.id)["resources"]["r1"], 1000) << "the rest of the yard is as it was";
}

TEST_F(AttackServerTest, EachSaveOfAnAttackAppliesOnceAndTheDefenderLearnsOfIt) {
  const std::int64_t defender = neighbours(3)[1];
  const Json load = attackLoad(defender);
  const std::int64_t attackId = load["attackid"];
  std::string hurt;  // the first building of the yard, left at 5 health
  for (const auto& [key, b] : load["buildingdata"].items()) {
    hurt = key;
    break;
  }
  const std::string buildings = json::encode(Json{{hurt, Json{{"hp", 5}}}});

  const Json reply = attackSave(attackId, 0, "&attackloot={\"r1\":300}&protect=2&buildingdata=" + buildings);
  EXPECT_EQ(reply["error"], 0);
  EXPECT_EQ(reply["basesaveid"], 1);
  EXPECT_EQ(homeTwigs(), 1300);
  // Sent again (its reply was lost): the same answer, nothing applied twice.
  EXPECT_EQ(attackSave(attackId, 0, "&attackloot={\"r1\":300}&protect=2"), reply);
  EXPECT_EQ(homeTwigs(), 1300);
  // The next save's credits add up; the final one too, once.
  attackSave(attackId, 1, "&attackloot={\"r1\":50}");
  attackSave(attackId, 2, "&over=1&attackloot={\"r1\":25}");
  attackSave(attackId, 2, "&over=1&attackloot={\"r1\":25}");
  EXPECT_EQ(homeTwigs(), 1375);

  const Json yard = yardOf(defender);
  EXPECT_EQ(yard["buildingdata"][hurt]["hp"], 5);
  EXPECT_EQ(yard["protected"], kNow + 24 * 3600);
  // The neighbour's next load lists the attack once; its own loads after that no more.
  const test::DevServer::Player owner = as(defender);
  const Json seen = post(owner, "/base/load", "baseid=0&type=build");
  ASSERT_EQ(seen["attacks"].size(), 1u);
  EXPECT_EQ(seen["attacks"][0], (Json{{"fbid", attacker.id}, {"name", "Ada"}, {"pic_square", ""}, {"friend", 0}, {"starttime", kNow}}));
  EXPECT_TRUE(post(owner, "/base/load", "baseid=0&type=build")["attacks"].empty());
}

TEST_F(AttackServerTest, OnlyTheAttackerOfAnAttackTheServerStartedGetsItsLootAndNoHealthRises) {
  const std::int64_t defender = neighbours(3)[0];
  const std::int64_t attackId = attackLoad(defender)["attackid"];
  const test::DevServer::Player other = server.addPlayer("Bo");
  post(other, "/base/save", "baseid=0&basesaveid=0&attackid=" + std::to_string(attackId) + "&attackloot={\"r1\":900}");
  attackSave(attackId + 50, 0, "&attackloot={\"r1\":900}");  // never started
  EXPECT_EQ(homeTwigs(), 1000);
  EXPECT_TRUE(yardOf(defender)["attacks"].empty());

  // A save that sends a building's health above what the yard holds leaves it as it was.
  const Json before = yardOf(defender);
  std::string key;
  for (const auto& [k, b] : before["buildingdata"].items()) key = k;
  attackSave(attackId, 0, "&buildingdata=" + json::encode(Json{{key, Json{{"hp", 3}}}}));
  attackSave(attackId, 1, "&buildingdata=" + json::encode(Json{{key, Json{{"hp", 9000000}}}}));
  EXPECT_EQ(yardOf(defender)["buildingdata"][key]["hp"], 3);
  // Bombs paid for beyond the stock leave none, not a debt.
  attackSave(attackId, 2, "&attackloot={\"r1\":-5000}");
  EXPECT_EQ(homeTwigs(), 0);
}

}  // namespace
}  // namespace qf
