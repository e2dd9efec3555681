// The devserver's end of a hex-map attack over loopback: a won final save passes a resource,
// stronghold or fortification cell and its yard to the attacker and answers what the cell
// brings; what counts as won; the neighbour a taken fortification strengthens or weakens; a
// player's outpost changing hands; and a wild yard on open ground wrecked instead of taken.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/net/http.hpp"
#include "support/devserver_process.hpp"

namespace qf::hex_takeover_server_test {
namespace {

using Json = json::Json;
using Player = test::DevServer::Player;

constexpr int kSide = 40;
constexpr int kResource = 102, kStronghold = 103, kFortification = 104;

class HexTakeoverServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.setClock(2000000);  // a wild yard is made the same at every load
    server.control("hexworld", {{"seed", "7"}, {"width", std::to_string(kSide)}, {"height", std::to_string(kSide)}});
    me = server.addPlayer("Oren");
    home = server.control("hexworld", {{"id", std::to_string(me.id)}, {"version", "3"}})["home"]["cellid"].get<int>();
  }
  Json post(const std::string& path, const std::string& body, const Player& who) {
    const test::RawReply r = test::rawHttp(server.port(), "POST", path, body,
                                           {{"Authorization", "Bearer " + who.token},
                                            {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << path;
    return json::decode(r.body);
  }
  Json record(int cellId, const Player& who) {
    return post("/worldmapv3/getcells", "cellids=%5B" + std::to_string(cellId) + "%5D", who)["celldata"][0];
  }
  void setRecord(int cellId, const Json& r) {
    server.control("hexworld", {{"cellid", std::to_string(cellId)}, {"record", json::encode(r)}});
  }
  // The six cells around one, those on the map; odd rows sit half a cell to the right.
  static std::vector<int> around(int cellId) {
    const int x = (cellId - 1) % kSide, y = (cellId - 1) / kSide, s = y % 2;
    std::vector<int> out;
    for (auto [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x - 1 + s, y - 1}, {x + s, y - 1}, {x - 1 + s, y + 1},
                          {x + s, y + 1}})
      if (nx >= 0 && ny >= 0 && nx < kSide && ny < kSide) out.push_back(ny * kSide + nx + 1);
    return out;
  }
  // Wild holdings of a kind, away from every home, none of them twice.
  int wildCell(int kind) {
    Json ids = Json::array();
    for (int id = 1; id <= kSide * kSide; ++id) ids.push_back(id);
    const Json all = post("/worldmapv3/getcells", "cellids=" + net::urlEncode(json::encode(ids)), me)["celldata"];
    const std::vector<int> near = around(home);
    for (int id = 1; id <= kSide * kSide; ++id) {
      const Json& r = all[id - 1];
      if (r.value("b", 0) != kind || r.value("uid", -1) != 0 || used.count(id)) continue;
      if (std::find(near.begin(), near.end(), id) != near.end()) continue;
      used.insert(id);
      return id;
    }
    ADD_FAILURE() << "no wild cell of kind " << kind;
    return 0;
  }
  int besideHome(int kind) {
    for (int id : around(home))
      if (record(id, me).value("b", 0) == kind) return id;
    ADD_FAILURE() << "nothing of kind " << kind << " beside home";
    return 0;
  }
  // Starts an attack on the cell's yard; answers its attack id.
  std::int64_t attack(int cellId, const Player& who) {
    const Json r = record(cellId, who);
    const std::string type = r.value("uid", 0) == 0 ? "wmattack" : "attack";
    const Json load = post("/base/load",
                           "type=" + type + "&baseid=" + json::encode(r["bid"]) + "&cellid=" + std::to_string(cellId),
                           who);
    EXPECT_TRUE(load.contains("attackid")) << json::encode(load);
    return load.value("attackid", std::int64_t{0});
  }
  Json attackSave(std::int64_t attackId, const std::string& damage, bool over, const Player& who, int saveId = 1) {
    std::string body = "attackid=" + std::to_string(attackId) + "&basesaveid=" + std::to_string(saveId) +
                       "&damage=" + net::urlEncode(damage);
    if (over) body += "&over=1";
    return post("/base/save", body, who);
  }
  // The attack on the cell, ended by one final save with the damage; its reply.
  Json wonOrLost(int cellId, const std::string& damage, const Player& who) {
    return attackSave(attack(cellId, who), damage, true, who);
  }
  Json stored(std::int64_t user, std::int64_t base) {
    return server.control("storedyard", {{"userid", std::to_string(user)}, {"baseid", std::to_string(base)}});
  }

  test::DevServer server;
  Player me;
  int home = 0;
  std::set<int> used;
};

TEST_F(HexTakeoverServerTest, AWonFinalSavePassesAResourceCellAndItsYardToTheAttacker) {
  const int cell = besideHome(kResource);
  const Json was = record(cell, me);
  ASSERT_EQ(was["uid"], 0);
  const std::int64_t bid = was["bid"].get<std::int64_t>();
  // The yard the attack fought, as the attack's load answered it.
  const Json fought = post("/base/load", "type=wmview&baseid=" + std::to_string(bid) + "&cellid=" + std::to_string(cell), me);
  const std::int64_t attackId = attack(cell, me);

  const Json midway = attackSave(attackId, "95", false, me, 1);
  EXPECT_FALSE(midway.contains("takeover")) << "a save during the attack settles nothing";
  const Json reply = attackSave(attackId, "95", true, me, 2);
  ASSERT_TRUE(reply.contains("takeover")) << json::encode(reply);
  EXPECT_EQ(reply["takeover"], (Json{{"2", 5}, {"10", 25000}, {"7", 1}, {"level", 10}}));

  const Json now = record(cell, me);
  EXPECT_EQ(now["uid"], me.id);
  EXPECT_EQ(now["b"], kResource);
  EXPECT_EQ(now["bid"], bid) << "the yard keeps its id";
  EXPECT_EQ(now["n"], "Oren");
  EXPECT_EQ(now["rel"], 0) << "the player's own now";
  EXPECT_FALSE(now.contains("tid")) << "no tribe holds it";
  // The cell is among the player's own, and its yard is the player's to build in.
  bool listed = false;
  const Json owned = post("/worldmapv3/initworldmap", "", me);
  for (const Json& own : owned["celldata"]) listed |= own["bid"] == bid;
  EXPECT_TRUE(listed);
  const Json built = post("/base/load", "type=build&baseid=" + std::to_string(bid), me);
  EXPECT_EQ(built["buildingdata"], fought["buildingdata"]);
  EXPECT_FALSE(built.contains("wmid")) << "no longer a tribe's";
  EXPECT_EQ(post("/base/load", "type=build&baseid=" + std::to_string(bid) + "&cellid=" + std::to_string(cell), me)
                ["buildingdata"],
            fought["buildingdata"]);

  // Sent again (its reply lost), the final save answers the same; another final save nothing.
  EXPECT_EQ(attackSave(attackId, "95", true, me, 2), reply);
  EXPECT_FALSE(attackSave(attackId, "95", true, me, 3).contains("takeover"));
}

TEST_F(HexTakeoverServerTest, OnlyAFinalSaveWithNinetyPercentOrMoreTakesTheCell) {
  const struct {
    const char* name;
    int kind;
    const char* damage;
    bool over;
    Json takeover;  // null: none
  } rows[] = {
      {"stronghold wrecked", kStronghold, "100", true, Json{{"5", -1}, {"6", -1}, {"7", -1}, {"level", -1}}},
      {"fortification at the line", kFortification, "90", true, Json{{"level", -1}}},
      {"resource just short", kResource, "89.9", true, nullptr},
      {"resource over the top, held to 100", kResource, "250", true, Json{{"2", -1}, {"10", -1}, {"7", -1}, {"level", -1}}},
      {"below nothing", kResource, "-40", true, nullptr},
      {"no number", kResource, "abc", true, nullptr},
      {"won but not the final save", kStronghold, "95", false, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const int cell = wildCell(row.kind);
    const Json reply = attackSave(attack(cell, me), row.damage, row.over, me);
    EXPECT_EQ(reply["error"], 0);
    const Json now = record(cell, me);
    if (row.takeover.is_null()) {
      EXPECT_FALSE(reply.contains("takeover")) << json::encode(reply);
      EXPECT_EQ(now["uid"], 0);
      continue;
    }
    ASSERT_TRUE(reply.contains("takeover")) << json::encode(reply);
    std::set<std::string> keys;
    for (const auto& [k, v] : reply["takeover"].items()) keys.insert(k);
    std::set<std::string> wanted;
    for (const auto& [k, v] : row.takeover.items()) wanted.insert(k);
    if (row.kind == kFortification) keys.erase("fortified"), keys.erase("weakened");
    EXPECT_EQ(keys, wanted);
    EXPECT_EQ(reply["takeover"]["level"], now["l"]);
    EXPECT_EQ(now["uid"], me.id);
  }
}

TEST_F(HexTakeoverServerTest, ATakenFortificationNamesTheNeighbourItStrengthensOrWeakens) {
  const Player other = server.addPlayer("Mab");
  // Beside the player's home: it strengthens the home.
  EXPECT_EQ(wonOrLost(besideHome(kFortification), "95", me)["takeover"],
            (Json{{"level", 10}, {"fortified", 101}}));

  // Beside another player's resource cell: it weakens that.
  const int far = wildCell(kFortification);
  const int next = around(far).front();
  setRecord(next, Json{{"b", kResource}, {"bid", 777}, {"uid", other.id}, {"n", "Mab"}, {"l", 4}});
  Json t = wonOrLost(far, "95", me)["takeover"];
  EXPECT_FALSE(t.contains("fortified"));
  EXPECT_EQ(t["weakened"], kResource);

  // Beside a resource cell of the player's own: it strengthens that, whatever else is near.
  const int third = wildCell(kFortification);
  const std::vector<int> ring = around(third);
  setRecord(ring.front(), Json{{"b", kStronghold}, {"bid", 778}, {"uid", other.id}, {"n", "Mab"}, {"l", 4}});
  setRecord(ring.back(), Json{{"b", kResource}, {"bid", 779}, {"uid", me.id}, {"n", "Oren"}, {"l", 4}});
  t = wonOrLost(third, "95", me)["takeover"];
  EXPECT_EQ(t["fortified"], kResource);
  EXPECT_FALSE(t.contains("weakened"));

  // Nothing held around it: it weakens the first cell beside it, by that cell's kind.
  const int lone = wildCell(kFortification);
  for (int id : around(lone)) setRecord(id, Json::object());
  t = wonOrLost(lone, "95", me)["takeover"];
  EXPECT_FALSE(t.contains("fortified"));
  const int firstKind =
      json::decode(test::rawHttp(server.port(), "GET", "/worldmapv3/header.json").body)["data"][around(lone).front() - 1]["t"];
  EXPECT_EQ(t["weakened"], firstKind == -1 ? 100 : firstKind);
}

TEST_F(HexTakeoverServerTest, AnotherPlayersOutpostChangesHandsWithItsYard) {
  const Player other = server.addPlayer("Mab");
  const int cell = wildCell(kStronghold);
  const std::int64_t bid = 4100000;
  setRecord(cell, Json{{"b", kStronghold}, {"bid", bid}, {"uid", other.id}, {"n", "Mab"}, {"l", 25}, {"pl", 20}});
  const Json yard{{"buildingdata", {{"0", {{"t", 14}, {"l", 3}, {"X", 0}, {"Y", 0}}}}}, {"resources", {{"r1", 5}}}};
  server.control("yard", {{"userid", std::to_string(other.id)}, {"baseid", std::to_string(bid)}, {"record", json::encode(yard)}});

  // Lost: nothing moves.
  EXPECT_FALSE(wonOrLost(cell, "60", me).contains("takeover"));
  EXPECT_EQ(record(cell, me)["uid"], other.id);

  // Two attacks started while it was Mab's; the first to win takes it, the second nothing.
  const Player third = server.addPlayer("Ivo");
  server.control("hexworld", {{"id", std::to_string(third.id)}, {"version", "3"}});
  const std::int64_t mine = attack(cell, me), late = attack(cell, third);
  const Json reply = attackSave(mine, "97", true, me);
  EXPECT_EQ(reply["takeover"], (Json{{"5", 12}, {"6", 12}, {"7", 3}, {"level", 25}}));
  EXPECT_EQ(record(cell, other)["uid"], me.id);
  EXPECT_EQ(record(cell, other)["rel"], 3) << "someone else's to its old holder";
  EXPECT_EQ(stored(me.id, bid)["buildingdata"], yard["buildingdata"]);
  EXPECT_FALSE(stored(other.id, bid).contains("buildingdata")) << "the old holder keeps no yard there";
  EXPECT_FALSE(attackSave(late, "97", true, third).contains("takeover")) << "no longer the yard it attacked";
  EXPECT_EQ(record(cell, me)["uid"], me.id);
}

TEST_F(HexTakeoverServerTest, AWonWildYardOnOpenGroundIsWreckedInsteadOfTaken) {
  const Json header = json::decode(test::rawHttp(server.port(), "GET", "/worldmapv3/header.json").body);
  std::vector<int> open;
  for (int id = 1; id <= kSide * kSide && open.size() < 2; ++id)
    if (header["data"][id - 1]["t"] == 100 && record(id, me).size() == 2 && id != home) open.push_back(id);
  ASSERT_EQ(open.size(), 2u);
  for (int id : open) setRecord(id, Json{{"bid", 4000000 + id}, {"uid", 0}, {"tid", 2}, {"l", 8}, {"n", "Zoda"}});

  EXPECT_FALSE(wonOrLost(open[0], "50", me).contains("takeover"));
  EXPECT_FALSE(record(open[0], me).contains("d")) << "a lost attack leaves it standing";

  EXPECT_FALSE(wonOrLost(open[1], "92", me).contains("takeover"));
  const Json wrecked = record(open[1], me);
  EXPECT_EQ(wrecked["d"], 1);
  EXPECT_EQ(wrecked["uid"], 0) << "nobody holds it";
}

}  // namespace
}  // namespace qf::hex_takeover_server_test
