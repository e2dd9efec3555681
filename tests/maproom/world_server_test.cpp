// The devserver's second-generation world over loopback: one seed gives one world, the
// zones it answers, the player's own cells from the stored yards, the housing records a save
// changes, and the world fields of a second-generation yard load.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "platform/core/json.hpp"
#include "platform/core/md5.hpp"
#include "platform/net/http.hpp"
#include "support/devserver_process.hpp"

namespace qf {
namespace {

using Json = json::Json;

class WorldServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto p = server.addPlayer("Oren");
    id = p.id;
    token = p.token;
  }
  Json post(const std::string& path, const std::string& body) {
    const test::RawReply r = test::rawHttp(server.port(), "POST", path, body,
                                           {{"Authorization", "Bearer " + token},
                                            {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << path;
    return json::decode(r.body);
  }
  Json area(int x, int y, int w = 10, int h = 10, int resources = 0) {
    return post("/worldmapv2/getarea", "x=" + std::to_string(x) + "&y=" + std::to_string(y) +
                                           "&width=" + std::to_string(w) + "&height=" + std::to_string(h) +
                                           "&sendresources=" + std::to_string(resources));
  }
  // Every zone of the world in order, hashed.
  std::string worldHash() {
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
  EXPECT_EQ(first, "2e627955982bcf4dd410ab78ca561734");
  server.control("world", {{"seed", "8"}});
  EXPECT_NE(worldHash(), first);
  server.control("world", {{"seed", "7"}});
  EXPECT_EQ(worldHash(), first);
}

TEST_F(WorldServerTest, TheWorldHasWaterLandRockAndTheFiveTribes) {
  server.control("world", {{"seed", "7"}});
  int water = 0, sand = 0, grass = 0, rock = 0, tribes = 0;
  Json names = Json::object();
  for (int x = 0; x < 100; x += 10)
    for (int y = 0; y < 100; y += 10) {
      const Json data = area(x, y)["data"];
      for (const auto& [cx, column] : data.items())
        for (const auto& [cy, cell] : column.items()) {
          const int i = cell["i"].get<int>();
          (i < 100 ? water : i < 110 ? sand : i < 170 ? grass : rock)++;
          if (cell["b"] == 1) {
            ++tribes;
            names[cell["n"].get<std::string>()] = true;
            EXPECT_GE(i, 100);
          }
        }
    }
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
  EXPECT_EQ(reply["data"]["37"].size(), 10u);
  EXPECT_TRUE(reply["data"]["37"]["52"].contains("i"));
  EXPECT_FALSE(reply.contains("resources"));
  EXPECT_EQ(reply["alliancedata"], Json::array());
  for (const auto& [x, y, w, h] : {std::tuple{0, 0, 11, 10}, {0, 0, 10, 0}, {100, 0, 10, 10}, {-1, 0, 1, 1}})
    EXPECT_EQ(area(x, y, w, h)["error"], "Invalid area");
}

TEST_F(WorldServerTest, OwnCellsComeFromTheStoredYards) {
  server.seedYard(id, 0, R"({"resources":{"r1":10,"r2":20,"r3":30,"r4":40},"flinger":3,"catapult":2,
      "monsters":{"saved":5,"housed":{"C1":4},"h":[],"hcc":[],"overdrivepower":1}})");
  const Json home = server.control("world", {{"home", std::to_string(id)}})["home"];
  const int hx = home[0].get<int>(), hy = home[1].get<int>();
  const Json reply = area(hx / 10 * 10, hy / 10 * 10, 10, 10, 1);
  const Json cell = reply["data"][std::to_string(hx)][std::to_string(hy)];
  EXPECT_EQ(cell["b"], 2);
  EXPECT_EQ(cell["mine"], 1);
  EXPECT_EQ(cell["bid"], id);
  EXPECT_EQ(cell["f"], 3);
  EXPECT_EQ(cell["c"], 2);
  EXPECT_EQ(cell["r"]["r3"], 30);
  EXPECT_EQ(cell["m"]["housed"]["C1"], 4);
  EXPECT_GE(cell["i"].get<int>(), 100);
  EXPECT_EQ(reply["resources"]["r4"], 40);
  // Another player sees the same cell without its yard's inside.
  const auto other = server.addPlayer("Pell");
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
  const Json outpost = server.control("world", {{"outpost", std::to_string(id)}});
  const Json load = post("/base/load", "type=build");
  EXPECT_EQ(load["usemap"], 1);
  EXPECT_EQ(load["worldsize"], Json::parse("[100,100]"));
  EXPECT_EQ(load["homebaseid"], id);
  EXPECT_EQ(load["homebase"].size(), 2u);
  EXPECT_EQ(load["outposts"], Json::array({Json::array({outpost["x"], outpost["y"], outpost["id"]})}));
  EXPECT_EQ(load["empiredestroyed"], 0);
  // The map names the main yard by the owner's id; it is the main yard.
  EXPECT_EQ(post("/base/load", "type=build&baseid=" + std::to_string(id))["baseid"], 0);

  // A save's housing updates reach the named yards of the player only.
  const Json m{{"saved", 99}, {"housed", {{"C2", 3}}}, {"h", Json::array()}, {"hcc", Json::array()}, {"overdrivepower", 1}};
  const auto other = server.addPlayer("Quill");
  const Json updates = Json::array({Json{{"baseid", outpost["id"]}, {"m", m}, {"p", 1}},
                                    Json{{"baseid", other.id}, {"m", m}}});
  post("/base/save", "baseid=0&basesaveid=1&monsterupdate=" + net::urlEncode(json::encode(updates)));
  const Json ox = outpost["x"], oy = outpost["y"];
  const Json cell = area(ox.get<int>() / 10 * 10, oy.get<int>() / 10 * 10)["data"][json::encode(ox)][json::encode(oy)];
  EXPECT_EQ(cell["b"], 3);
  EXPECT_EQ(cell["m"], m);
  const test::RawReply theirs = test::rawHttp(server.port(), "POST", "/base/load", "type=build",
                                              {{"Authorization", "Bearer " + other.token},
                                               {"Content-Type", "application/x-www-form-urlencoded"}});
  EXPECT_NE(json::decode(theirs.body)["monsters"], m);
}

}  // namespace
}  // namespace qf
