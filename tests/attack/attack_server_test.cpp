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
    const Json home{{"savetime", kNow},
                    {"resources", Json{{"r1", 1000}, {"r2", 0}, {"r3", 0}, {"r4", 0}}},
                    {"monsters", Json{{"C1", 2}}}};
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

  // One monster flung, and what it did.
  const Json reply = attackSave(attackId, 0, "&attackcreatures={\"C1\":1}&attackloot={\"r1\":300}&protect=2&buildingdata=" + buildings);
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
  attackSave(attackId, 0, "&attackcreatures={\"C1\":1}&buildingdata=" + json::encode(Json{{key, Json{{"hp", 3}}}}));
  attackSave(attackId, 1, "&buildingdata=" + json::encode(Json{{key, Json{{"hp", 9000000}}}}));
  EXPECT_EQ(yardOf(defender)["buildingdata"][key]["hp"], 3);
  // Bombs paid for beyond the stock leave none, not a debt.
  attackSave(attackId, 2, "&attackloot={\"r1\":-5000}");
  EXPECT_EQ(homeTwigs(), 0);
}

// --- loot and the attack's saves, checked by the server ---

class AttackSaveServerTest : public AttackServerTest {
 protected:
  void SetUp() override {
    AttackServerTest::SetUp();
    const Json home{{"savetime", kNow},
                    {"resources", Json{{"r1", 1000}, {"r2", 0}, {"r3", 0}, {"r4", 0}}},
                    {"monsters", Json{{"C1", 5}, {"C2", 1}}}};
    server.seedYard(attacker.id, 0, home.dump());
    const std::vector<std::int64_t> ids = neighbours(3);
    defender = ids[0];
    untouched = ids[1];
    for (std::int64_t id : ids) seedDefender(id);
    attackId = attackLoad(defender)["attackid"];
  }
  // 25,000 twigs in stock and 1,000 in a twig harvester; 300 pebbles; a town hall and a silo.
  void seedDefender(std::int64_t id) {
    const Json yard{{"savetime", kNow - 3600},  // its owner away, so open to attack
                    {"tutorialstage", 205},
                    {"resources", Json{{"r1", 25000}, {"r2", 300}, {"r3", 0}, {"r4", 0}}},
                    {"buildingdata", Json{{"0", Json{{"t", 14}, {"id", 0}, {"X", 0}, {"Y", 0}, {"l", 2}, {"hp", 4000}}},
                                          {"1", Json{{"t", 1}, {"id", 1}, {"X", 200}, {"Y", 0}, {"l", 1}, {"st", 1000}, {"hp", 500}}},
                                          {"2", Json{{"t", 6}, {"id", 2}, {"X", -200}, {"Y", 0}, {"l", 1}, {"hp", 900}}}}}};
    server.seedYard(id, 0, yard.dump());
  }
  // What an attack's save may change: the attacker's stock and roster, the defender's
  // buildings and stock.
  Json stored() {
    const Json home = yardOf(attacker.id), yard = yardOf(defender), other = yardOf(untouched);
    return Json{{"home", home["resources"]}, {"roster", home["monsters"]},
                {"buildings", yard["buildingdata"]}, {"stock", yard["resources"]},
                {"other", other["buildingdata"]}};
  }
  std::int64_t defenderStock(const char* r) { return yardOf(defender)["resources"][r].get<std::int64_t>(); }
  static std::string field(const char* name, const Json& v) { return std::string("&") + name + "=" + json::encode(v); }

  std::int64_t defender = 0, untouched = 0, attackId = 0;
};

TEST_F(AttackSaveServerTest, LootComesOutOfTheDefendersStoresAndHarvestersAndIsBoundedByThem) {
  // The client's save: the monsters flung, the loot credited, the yard's own book of what it
  // lost (its stock's delta) and the emptied harvester.
  Json reply = attackSave(attackId, 0,
                          field("attackcreatures", Json{{"C1", 3}, {"C2", 1}}) + field("attackloot", Json{{"r1", 20000}}) +
                              field("resources", Json{{"r1", -19000}}) +
                              field("buildingdata", Json{{"1", Json{{"hp", 0}, {"st", 0}}}}));
  ASSERT_EQ(reply["error"], 0) << reply;
  EXPECT_EQ(homeTwigs(), 21000);
  const Json yard = yardOf(defender);
  EXPECT_EQ(yard["resources"]["r1"], 6000) << "the stock lost what the save reports";
  EXPECT_EQ(yard["buildingdata"]["1"]["st"], 0) << "and the harvester its store";

  // More than the yard still holds (6,000, with the largest low-level bonus 9,420) is refused.
  const Json before = stored();
  reply = attackSave(attackId, 1, field("attackloot", Json{{"r1", 9421}}));
  EXPECT_NE(reply["error"], 0);
  EXPECT_EQ(stored(), before) << "nothing of the refused save is kept";
  reply = attackSave(attackId, 1, field("attackloot", Json{{"r2", 1000000000}}));
  EXPECT_NE(reply["error"], 0);
  EXPECT_EQ(stored(), before);

  // A save that reports no loss still takes its credit out of the yard (less the bonus at most).
  reply = attackSave(attackId, 1, field("attackloot", Json{{"r1", 1570}, {"r2", 300}}));
  ASSERT_EQ(reply["error"], 0) << reply;
  EXPECT_EQ(defenderStock("r1"), 5000);
  EXPECT_EQ(defenderStock("r2"), 108);
  EXPECT_EQ(homeTwigs(), 22570);
}

// The same loot in the save shapes of each map: the first map's roster back ("attackcreatures")
// and the yard's buildings; the second map's monsters from the cells ("monsterupdate" as cell
// updates) and the buildings; the hex map's roster ("monsterupdate") without the buildings.
TEST_F(AttackSaveServerTest, EachMapsSaveShapeHasItsLootBoundedAndTakenFromTheDefender) {
  struct Shape {
    const char* map;
    std::string fields;
  };
  const std::vector<Shape> shapes = {
      {"first", field("attackcreatures", Json{{"C1", 3}, {"C2", 1}}) + field("buildingdata", Json{{"2", Json{{"hp", 100}}}})},
      {"second", field("monsterupdate", Json::array({Json{{"baseid", 7}, {"m", Json{{"C1", 2}}}}})) +
                     field("buildingdata", Json{{"2", Json{{"hp", 100}}}})},
      {"hex", field("monsterupdate", Json{{"C1", Json::array({Json{{"health", 40}}})}})},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.map);
    seedDefender(defender);
    const std::int64_t attack = attackLoad(defender)["attackid"];
    const std::int64_t before = homeTwigs();
    // The stock gives 25,000, the harvester 1,000: 26,000 times the bonus, 40,820, is the most.
    EXPECT_NE(attackSave(attack, 0, shape.fields + field("attackloot", Json{{"r1", 40821}}))["error"], 0);
    EXPECT_EQ(defenderStock("r1"), 25000);
    const Json reply = attackSave(attack, 0, shape.fields + field("attackloot", Json{{"r1", 15700}}) +
                                                 field("resources", Json{{"r1", -12000}}));
    ASSERT_EQ(reply["error"], 0) << reply;
    EXPECT_EQ(homeTwigs(), before + 15700);
    EXPECT_EQ(defenderStock("r1"), 25000 - 12000) << "the loss the save reports, above the credit less the bonus";
    EXPECT_EQ(attackSave(attack, 1, "&over=1")["error"], 0);
  }
}

TEST_F(AttackSaveServerTest, ForgedAttackSavesAreRefusedWithNothingStoredChanged) {
  // A first honest save: monsters flung, a building hurt.
  ASSERT_EQ(attackSave(attackId, 0, field("attackcreatures", Json{{"C1", 4}, {"C2", 1}}) +
                                        field("buildingdata", Json{{"2", Json{{"hp", 700}}}}))["error"],
            0);
  const Json before = stored();
  const std::string everyBuildingDown = field("buildingdata", Json{{"0", Json{{"hp", 0}}}, {"1", Json{{"hp", 0}}}, {"2", Json{{"hp", 0}}}});
  const test::DevServer::Player other = server.addPlayer("Bo");
  // A second attack of the same attacker, on which nothing has been sent in yet.
  const std::int64_t second = attackLoad(untouched)["attackid"];
  struct Case {
    const char* what;
    const test::DevServer::Player* who;
    std::int64_t attack;
    std::string fields;
  };
  const std::vector<Case> cases = {
      {"every building zeroed with nothing sent in", &attacker, second, everyBuildingDown},
      {"more loot than the yard held", &attacker, attackId, field("attackloot", Json{{"r1", 100000}})},
      {"a roster that gained a monster", &attacker, attackId, field("attackcreatures", Json{{"C1", 5}, {"C2", 1}})},
      {"a roster swapped for another kind", &attacker, attackId, field("attackcreatures", Json{{"C1", 1}, {"C7", 3}})},
      {"the third map's roster form swapped", &attacker, attackId,
       field("monsterupdate", Json{{"C2", Json::array({Json{{"health", 9}}, Json{{"health", 9}}})}})},
      {"another caller's save", &other, attackId, field("attackloot", Json{{"r1", 50}}) + everyBuildingDown},
      {"an attack never started", &attacker, second + 50, field("attackloot", Json{{"r1", 50}})},
  };
  std::int64_t saveId = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Json reply = post(*c.who, "/base/save",
                            "baseid=0&basesaveid=" + std::to_string(saveId++) + "&attackid=" + std::to_string(c.attack) + c.fields);
    EXPECT_NE(reply["error"], 0) << reply;
    EXPECT_EQ(stored(), before);
  }

  // Once the attack is over, no later save of it is taken; the final one sent again is
  // answered as before.
  const Json last = attackSave(attackId, 20, "&over=1");
  ASSERT_EQ(last["error"], 0);
  const Json after = stored();
  EXPECT_EQ(attackSave(attackId, 20, "&over=1"), last);
  EXPECT_NE(attackSave(attackId, 21, field("attackloot", Json{{"r1", 50}}) + everyBuildingDown)["error"], 0);
  EXPECT_EQ(stored(), after);
}

}  // namespace
}  // namespace qf
