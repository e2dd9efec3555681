// The devserver's second-generation world over loopback: one seed gives one world, the
// zones it answers, the player's own cells from the stored yards, the housing records a save
// changes, and the world fields of a second-generation yard load.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/core/md5.hpp"
#include "platform/net/http.hpp"
#include "support/devserver_process.hpp"

namespace qf {
namespace {

using Json = json::Json;

// Drives the server with plain HTTP requests and judges only the JSON that comes back. SetUp adds
// a player and keeps its token, post sends a form as that player, and area and worldHash build on
// post to read the map. The control calls take the other road: they set up the world or read it
// without the player's token. Tests that depend on what lies where seed the world first, then ask
// for its cells.
class WorldServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto p = server.addPlayer("Oren");
    id = p.id;
    token = p.token;
  }
  // The body must already be form-encoded, so callers pass JSON values through urlEncode first.
  // Refusals are expected to arrive with status 200 too, told by the reply's "error" field, which
  // is why the status check holds for the invalid areas as well.
  Json post(const std::string& path, const std::string& body) {
    const test::RawReply r = test::rawHttp(server.port(), "POST", path, body,
                                           {{"Authorization", "Bearer " + token},
                                            {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << path;
    return json::decode(r.body);
  }
  // The reply's "data" is keyed by x and then by y, both as text. The defaults ask for one full
  // zone, and resources = 1 asks for the player's "resources" beside the cells.
  Json area(int x, int y, int w = 10, int h = 10, int resources = 0) {
    return post("/worldmapv2/getarea", "x=" + std::to_string(x) + "&y=" + std::to_string(y) +
                                           "&width=" + std::to_string(w) + "&height=" + std::to_string(h) +
                                           "&sendresources=" + std::to_string(resources));
  }
  // Every zone of the world in order, hashed.
  std::string worldHash() {
    // The order of the zones is part of the hash, so it must stay x first, then y. Only "data"
    // goes in; the rest of each reply cannot change the result.
    std::string all;
    for (int x = 0; x < 100; x += 10)
      for (int y = 0; y < 100; y += 10) all += json::encode(area(x, y)["data"]);
    return md5Hex(all);
  }
  test::DevServer server;
  std::int64_t id = 0;
  std::string token;
};

TEST_F(WorldServerTest, OneSeedMakesOneWorld) {
  server.control("world", {{"seed", "7"}});
  const std::string first = worldHash();
  // Pins the world of seed 7 from one run to the next, where the comparisons below only hold
  // within this run. A change to how the world is made, to a cell's fields or to their encoding
  // changes this value.
  EXPECT_EQ(first, "2e627955982bcf4dd410ab78ca561734");
  // Seed 8 in between replaces the first world, so the last hash comes from seed 7 made anew and
  // not from a world left standing.
  server.control("world", {{"seed", "8"}});
  EXPECT_NE(worldHash(), first);
  server.control("world", {{"seed", "7"}});
  EXPECT_EQ(worldHash(), first);
}

TEST_F(WorldServerTest, TheWorldHasWaterLandRockAndTheFiveTribes) {
  server.control("world", {{"seed", "7"}});
  int water = 0, sand = 0, grass = 0, rock = 0, tribes = 0;
  // Used as a set: the names are the keys, so a tribe met many times counts once.
  Json names = Json::object();
  for (int x = 0; x < 100; x += 10)
    for (int y = 0; y < 100; y += 10) {
      const Json data = area(x, y)["data"];
      for (const auto& [cx, column] : data.items())
        for (const auto& [cy, cell] : column.items()) {
          // The cell's "i" decides its ground: 99 is still water, 100 to 109 sand, 110 to 169
          // grass, and 170 or more rock.
          const int i = cell["i"].get<int>();
          (i < 100 ? water : i < 110 ? sand : i < 170 ? grass : rock)++;
          if (cell["b"] == 1) {
            ++tribes;
            names[cell["n"].get<std::string>()] = true;
            // Tribes stand on land, since everything below 100 is water.
            EXPECT_GE(i, 100);
          }
        }
    }
  // A hundred zones of a hundred cells each. A cell left out of a reply would make the sum fall
  // short.
  EXPECT_EQ(water + sand + grass + rock, 10000);
  for (int n : {water, sand, grass, rock}) EXPECT_GT(n, 100);
  EXPECT_GT(tribes, 100);
  EXPECT_EQ(names.size(), 5u);
}

TEST_F(WorldServerTest, AnAreaIsAtMostOneZone) {
  const Json reply = area(30, 50);
  EXPECT_EQ(reply["error"], 0);
  EXPECT_EQ(reply["x"], 30);
  EXPECT_EQ(reply["y"], 50);
  EXPECT_EQ(reply["data"].size(), 10u);
  // Keys are places in the world, not offsets into the area: columns 30 to 39 and rows 50 to 59
  // were asked for, so 37 and 52 are among them.
  EXPECT_EQ(reply["data"]["37"].size(), 10u);
  EXPECT_TRUE(reply["data"]["37"]["52"].contains("i"));
  // This request sent sendresources=0, and the field is then left out altogether.
  EXPECT_FALSE(reply.contains("resources"));
  EXPECT_EQ(reply["alliancedata"], Json::array());
  // Each row breaks one limit: a width of 11 is wider than a zone, a height of 0 is empty, x = 100
  // lies just past the last column and x = -1 just before the first.
  for (const auto& [x, y, w, h] : {std::tuple{0, 0, 11, 10}, {0, 0, 10, 0}, {100, 0, 10, 10}, {-1, 0, 1, 1}})
    EXPECT_EQ(area(x, y, w, h)["error"], "Invalid area");
}

TEST_F(WorldServerTest, OwnCellsComeFromTheStoredYards) {
  server.seedYard(id, 0, R"({"resources":{"r1":10,"r2":20,"r3":30,"r4":40},"flinger":3,"catapult":2,
      "monsters":{"saved":5,"housed":{"C1":4},"h":[],"hcc":[],"overdrivepower":1}})");
  const Json home = server.control("world", {{"home", std::to_string(id)}})["home"];
  const int hx = home[0].get<int>(), hy = home[1].get<int>();
  // The integer division finds the corner of the zone that holds the home: a home at x = 37 asks
  // from 30, so its cell is in the reply.
  const Json reply = area(hx / 10 * 10, hy / 10 * 10, 10, 10, 1);
  const Json cell = reply["data"][std::to_string(hx)][std::to_string(hy)];
  EXPECT_EQ(cell["b"], 2);
  EXPECT_EQ(cell["mine"], 1);
  EXPECT_EQ(cell["bid"], id);
  EXPECT_EQ(cell["f"], 3);
  EXPECT_EQ(cell["c"], 2);
  EXPECT_EQ(cell["r"]["r3"], 30);
  EXPECT_EQ(cell["m"]["housed"]["C1"], 4);
  // A player's home lies on land, never on water.
  EXPECT_GE(cell["i"].get<int>(), 100);
  EXPECT_EQ(reply["resources"]["r4"], 40);
  // Another player sees the same cell without its yard's inside.
  const auto other = server.addPlayer("Pell");
  // Sent by hand because post would carry the first player's token, and the answer depends on who
  // asks.
  const test::RawReply seen = test::rawHttp(
      server.port(), "POST", "/worldmapv2/getarea",
      "x=" + std::to_string(hx / 10 * 10) + "&y=" + std::to_string(hy / 10 * 10) + "&width=10&height=10",
      {{"Authorization", "Bearer " + other.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
  const Json theirs = json::decode(seen.body)["data"][std::to_string(hx)][std::to_string(hy)];
  EXPECT_EQ(theirs["uid"], id);
  EXPECT_FALSE(theirs.contains("m"));
  EXPECT_FALSE(theirs.contains("mine"));
}

TEST_F(WorldServerTest, ASecondGenerationLoadPlacesThePlayerAndASaveUpdatesHousing) {
  EXPECT_EQ(post("/worldmapv2/setmapversion", "version=2")["worldsize"], Json::parse("[100,100]"));
  // The outpost must be there before the load, which is expected to list it.
  const Json outpost = server.control("world", {{"outpost", std::to_string(id)}});
  const Json load = post("/base/load", "type=build");
  EXPECT_EQ(load["usemap"], 1);
  EXPECT_EQ(load["worldsize"], Json::parse("[100,100]"));
  EXPECT_EQ(load["homebaseid"], id);
  EXPECT_EQ(load["homebase"].size(), 2u);
  // Each outpost is listed as x, y and id, in that order.
  EXPECT_EQ(load["outposts"], Json::array({Json::array({outpost["x"], outpost["y"], outpost["id"]})}));
  EXPECT_EQ(load["empiredestroyed"], 0);
  // The map names the main yard by the owner's id; it is the main yard.
  EXPECT_EQ(post("/base/load", "type=build&baseid=" + std::to_string(id))["baseid"], 0);

  // A save's housing updates reach the named yards of the player only.
  const Json m{{"saved", 99}, {"housed", {{"C2", 3}}}, {"h", Json::array()}, {"hcc", Json::array()}, {"overdrivepower", 1}};
  const auto other = server.addPlayer("Quill");
  // One entry names the player's own outpost, the other a yard of somebody else. Both carry the
  // same housing, so whether it turns up tells which entry was taken.
  const Json updates = Json::array({Json{{"baseid", outpost["id"]}, {"m", m}, {"p", 1}},
                                    Json{{"baseid", other.id}, {"m", m}}});
  post("/base/save", "baseid=0&basesaveid=1&monsterupdate=" + net::urlEncode(json::encode(updates)));
  const Json ox = outpost["x"], oy = outpost["y"];
  // Encoding the numbers gives the text keys of the cell, and the division finds its zone as
  // above.
  const Json cell = area(ox.get<int>() / 10 * 10, oy.get<int>() / 10 * 10)["data"][json::encode(ox)][json::encode(oy)];
  EXPECT_EQ(cell["b"], 3);
  EXPECT_EQ(cell["m"], m);
  const test::RawReply theirs = test::rawHttp(server.port(), "POST", "/base/load", "type=build",
                                              {{"Authorization", "Bearer " + other.token},
                                               {"Content-Type", "application/x-www-form-urlencoded"}});
  // Asked with the other player's token, so this is that player's own main yard, which must not
  // have taken the housing.
  EXPECT_NE(json::decode(theirs.body)["monsters"], m);
}

// The yards behind the world's cells: a tribe's made once from its cell and kept, hurt by an
// attack and by nothing else; the neighbours' outposts, placed by the world's seed, each with
// its own yard.
class WorldYardsTest : public WorldServerTest {
 protected:
  // The town hall's level and the number of towers (types 20, 21, 23, 25) in a yard.
  static std::pair<int, int> hallAndTowers(const Json& buildings, int hall = 14) {
    // A yard without a building of the type in hall gives level 0, which the outpost test relies
    // on. That type is 14 unless the caller names another.
    int level = 0, towers = 0;
    for (const auto& [key, b] : buildings.items()) {
      const int t = b["t"].get<int>();
      if (t == hall) level = b["l"].get<int>();
      if (t == 20 || t == 21 || t == 23 || t == 25) ++towers;
    }
    return {level, towers};
  }
  // The first tribes' cells of the world, as the map shows them.
  std::vector<Json> tribes(std::size_t wanted) {
    // Looks only along the top row of zones, y from 0 to 9, and always in the same order, so the
    // same world gives the same tribes again. It may return fewer than wanted, so callers check
    // the size or use at().
    std::vector<Json> found;
    for (int x = 0; x < 100 && found.size() < wanted; x += 10) {
      const Json data = area(x, 0)["data"];
      for (const auto& [cx, column] : data.items())
        for (const auto& [cy, cell] : column.items())
          if (cell["b"] == 1 && found.size() < wanted)
            found.push_back(Json{{"x", std::stoi(cx)}, {"y", std::stoi(cy)}, {"bid", cell["bid"]}});
    }
    return found;
  }
  // The user id is left empty: the base id alone says which yard is meant, be it a tribe's, an
  // outpost's or a neighbour's main yard.
  Json load(const Json& bid, const std::string& type) {
    return post("/base/load", "userid=&baseid=" + json::encode(bid) + "&type=" + type);
  }
  // Every outpost on the world: {owner id: [[x, y, id], ...]}.
  Json outposts() {
    // The scan runs in a fixed order, so the results for two worlds can be compared whole, places
    // and ids included.
    Json out = Json::object();
    for (int x = 0; x < 100; x += 10)
      for (int y = 0; y < 100; y += 10) {
        const Json data = area(x, y)["data"];
        for (const auto& [cx, column] : data.items())
          for (const auto& [cy, cell] : column.items())
            if (cell["b"] == 3) out[json::encode(cell["uid"])].push_back(Json::array({std::stoi(cx), std::stoi(cy), cell["bid"]}));
      }
    return out;
  }
};

TEST_F(WorldYardsTest, ATribesCellHasAYardOfItsLevelKeptFromItsFirstLoad) {
  server.control("world", {{"seed", "7"}});
  post("/worldmapv2/setmapversion", "version=2");
  const std::vector<Json> cells = tribes(2);
  ASSERT_EQ(cells.size(), 2u);
  // Four levels to a town hall: 38 makes a hall of 10, 2 one of 1.
  const struct {
    // The division by four rounds up: 38 / 4 is 9.5 and gives 10, 2 / 4 is 0.5 and gives 1.
    int level, hall;
  } levels[] = {{38, 10}, {2, 1}};
  // Filled by the first row and compared in the second, so the higher level must stay first in
  // levels.
  int towersAtTop = 0;
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(levels[i].level);
    // The level has to be set before the first load, because that load makes the yard from the
    // cell as it stands then.
    server.control("worldcell", {{"x", json::encode(cells[i]["x"])}, {"y", json::encode(cells[i]["y"])},
                                 {"fields", Json{{"l", levels[i].level}, {"n", "Zoda"}}.dump()}});
    const Json yard = load(cells[i]["bid"], "attack");
    ASSERT_TRUE(yard.contains("attackid")) << yard.dump();
    // A tribe's yard belongs to no player, so its owner is 0.
    EXPECT_EQ(yard["userid"], 0);
    EXPECT_EQ(yard["wmid"], cells[i]["bid"]);
    const auto [hall, towers] = hallAndTowers(yard["buildingdata"]);
    EXPECT_EQ(hall, levels[i].hall);
    if (i == 0) towersAtTop = towers;
    if (i == 1) EXPECT_LT(towers, towersAtTop);
    // The same yard again, however the cell is loaded: kept, not made anew.
    server.control("worldcell", {{"x", json::encode(cells[i]["x"])}, {"y", json::encode(cells[i]["y"])},
                                 {"fields", Json{{"l", 20}}.dump()}});
    // The cell now says level 20, which would make a hall of 5. Finding the first buildings again
    // shows that the stored yard answers, not the cell.
    EXPECT_EQ(load(cells[i]["bid"], "view")["buildingdata"], yard["buildingdata"]);
    EXPECT_EQ(load(cells[i]["bid"], "wmattack")["buildingdata"], yard["buildingdata"]);
  }
  EXPECT_GT(towersAtTop, 0) << "an attack meets defences";
}

TEST_F(WorldYardsTest, AnAttackOnATribesYardKeepsItsDamageAndNoOtherSaveReachesIt) {
  server.control("world", {{"seed", "7"}});
  post("/worldmapv2/setmapversion", "version=2");
  const Json bid = tribes(1).at(0)["bid"];
  // Loading as an attack hands out the attack id, and the save below must carry it to reach the
  // tribe's yard.
  const Json attack = load(bid, "attack");
  ASSERT_TRUE(attack.contains("attackid"));
  // One building wrecked, one hurt, one untouched.
  std::vector<std::string> keys;
  for (const auto& [key, b] : attack["buildingdata"].items()) keys.push_back(key);
  // Keys 0, 1 and 2 are used below, so a smaller yard has to end the test here.
  ASSERT_GE(keys.size(), 3u);
  // Names just two buildings. The others are left out of the save and must come through it
  // unchanged.
  const Json sent{{keys[0], {{"hp", 0}}}, {keys[1], {{"hp", 7}}}};
  const Json saved = post("/base/save", "attackid=" + json::encode(attack["attackid"]) + "&basesaveid=0&baseid=" +
                                            json::encode(bid) + "&destroyed=1&protect=2&buildingdata=" +
                                            net::urlEncode(json::encode(sent)));
  EXPECT_EQ(saved["error"], 0) << saved.dump();
  // The player's own save of a yard of that id is the player's, not the tribe's.
  post("/base/save", "baseid=" + json::encode(bid) + "&basesaveid=0&buildingdata=" +
                         net::urlEncode(json::encode(Json{{keys[2], {{"hp", 1}}}})));
  const Json after = load(bid, "attack");
  EXPECT_EQ(after["buildingdata"][keys[0]]["hp"], 0);
  EXPECT_EQ(after["buildingdata"][keys[1]]["hp"], 7);
  // The third building was named only in the player's own save. No "hp" on it means that save did
  // not touch the tribe's yard.
  EXPECT_FALSE(after["buildingdata"][keys[2]].contains("hp"));
  for (const auto& [key, b] : attack["buildingdata"].items())
    EXPECT_EQ(after["buildingdata"][key]["l"], b["l"]) << "the same buildings";
  // A wild tribe takes no damage protection and lists no attacks.
  EXPECT_EQ(after["protected"], 0);
  EXPECT_TRUE(after["attacks"].empty());
  // And the world shows it destroyed.
  const std::vector<Json> cells = tribes(1);
  // Without "fields" this call is used just to read the cell. Its "d" comes from the destroyed=1
  // sent with the attack.
  const Json cell = server.control("worldcell", {{"x", json::encode(cells[0]["x"])}, {"y", json::encode(cells[0]["y"])}});
  EXPECT_EQ(cell["cell"]["d"], 1);
}

TEST_F(WorldYardsTest, TheSeedsNeighboursSettleWithOutpostsThatLoadTheirOwnYards) {
  // The neighbours have to exist before the world is seeded, since seeding is what gives them
  // their outposts.
  const Json ids = server.control("neighbours", {{"userid", std::to_string(id)}, {"townhall", "5"}, {"seed", "3"}})["ids"];
  ASSERT_EQ(ids.size(), 3u);
  server.control("world", {{"seed", "7"}});
  post("/worldmapv2/setmapversion", "version=2");
  const Json held = outposts();
  std::size_t total = 0;
  for (const auto& [owner, list] : held.items()) {
    SCOPED_TRACE(owner);
    // Owners are text keys in held but numbers in ids, so the key is decoded before the search.
    EXPECT_NE(std::find(ids.begin(), ids.end(), json::decode(owner)), ids.end()) << "only the neighbours hold outposts";
    EXPECT_GE(list.size(), 1u);
    EXPECT_LE(list.size(), 2u);
    total += list.size();
    const Json neighbour = json::decode(owner);
    const int townHall = hallAndTowers(load(neighbour, "view")["buildingdata"]).first;
    EXPECT_GE(townHall, 4) << "the neighbour's main yard, by its map id";
    for (const Json& o : list) {
      const Json yard = load(o[2], "view");
      EXPECT_EQ(yard["userid"], neighbour);
      // Here 112 takes the place of the town hall's type, so the first number is the level of the
      // outpost's core.
      const auto [core, towers] = hallAndTowers(yard["buildingdata"], 112);
      EXPECT_EQ(core, 1);
      EXPECT_GT(towers, 0);
      EXPECT_EQ(hallAndTowers(yard["buildingdata"]).first, 0) << "an outpost has no town hall";
      // Nothing in an outpost stands higher than the town hall of its owner's main yard.
      for (const auto& [key, b] : yard["buildingdata"].items()) EXPECT_LE(b["l"].get<int>(), townHall);
      EXPECT_EQ(load(o[2], "view")["buildingdata"], yard["buildingdata"]);
    }
  }
  // With no outposts at all the loop above would check nothing and still pass.
  EXPECT_GT(total, 0u);
  // The same seed settles them alike again; the player itself holds none.
  server.control("world", {{"seed", "7"}});
  post("/worldmapv2/setmapversion", "version=2");
  // Outposts left over from the first seeding, or placed elsewhere by the second, would make the
  // two differ.
  EXPECT_EQ(outposts(), held);
  EXPECT_FALSE(held.contains(std::to_string(id)));
}

}  // namespace
}  // namespace qf
