// The devserver's first-generation player, as `scripts/play --map 1` makes it: a developed yard
// with a working level-1 map room (a higher one would move the player to the second map), a
// flinger and housed monsters, the tutorial done, tribe rows, three developed neighbours of
// which one is a friend, each loading as its developed yard; and the client opens the
// neighbour board from that yard.
#include <gtest/gtest.h>

#include <string>

#include "maproom/MAPROOM.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "shell/JSON.hpp"
#include "support/devserver_process.hpp"
#include "support/http_wait.hpp"
#include "yard/yard_server_fixture.hpp"

namespace qf {
namespace first_map_seed_test {

using Json = value::Json;

class FirstMapSeedTest : public test::YardServerTest {
 protected:
  // The player made on the command line, the server started again with the flags of local play.
  void makePlayer() {
    server.stop();
    const test::CommandResult made = test::runDevServerCommand(
        {"--data", server.dataDir().string(), "--new-player", "Ash", "--yard", "developed", "--map", "1"});
    ASSERT_EQ(made.exitCode, 0) << made.out;
    token = made.out.substr(0, made.out.find('\n'));
    server.startAgain();
    pointAtServer();
  }
  Json post(const std::string& path, const std::string& body) {
    const test::RawReply r =
        test::rawHttp(server.port(), "POST", path, body,
                      {{"Authorization", "Bearer " + token}, {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << r.body;
    return JSON::decode(r.body);
  }
  static std::vector<Json> ofType(const Json& yard, int type) {
    std::vector<Json> out;
    for (const auto& [id, b] : yard["buildingdata"].items())
      if (b.value("t", 0) == type) out.push_back(b);
    return out;
  }
  std::string token;
};

TEST_F(FirstMapSeedTest, TheCommandLinesFirstMapPlayerHasWhatTheBoardNeeds) {
  makePlayer();
  const Json own = post("/base/load", "baseid=0");
  const std::vector<Json> rooms = ofType(own, 11);
  ASSERT_EQ(rooms.size(), 1u);
  EXPECT_EQ(rooms[0].value("l", 0), 1);
  EXPECT_EQ(ofType(own, 5).size(), 1u) << "a flinger";
  EXPECT_FALSE(own["monsters"]["housed"].empty());
  EXPECT_GE(own.value("tutorialstage", 0), 131);
  EXPECT_FALSE(own.contains("usemap")) << "on the first map";
  ASSERT_TRUE(own["wmstatus"].is_array());
  EXPECT_FALSE(own["wmstatus"].empty());

  const Json list = post("/api/v1.0.7-beta/qf/neighbours/get", "baseid=0");
  int friends = 0;
  Json mate;
  for (const Json& e : list["bases"])
    if (e.value("friend", 0) == 1) {
      ++friends;
      mate = e["baseid"];
    }
  EXPECT_GE(list["bases"].size(), 3u) << "its three neighbours and the fixture's own player, every entry a player";
  ASSERT_EQ(friends, 1);
  // A neighbour loads as its developed yard, as the board names it, the same one each time.
  const std::string view = "userid=&baseid=" + mate.dump() + "&type=help";
  const Json yard = post("/base/load", view);
  EXPECT_EQ(ofType(yard, 14).size(), 1u) << "a town hall";
  EXPECT_GT(yard["buildingdata"].size(), 10u);
  EXPECT_EQ(post("/base/load", view)["buildingdata"], yard["buildingdata"]);
}

TEST_F(FirstMapSeedTest, TheClientOpensTheNeighbourBoardFromThatYard) {
  makePlayer();
  LOGIN::token() = token;
  LOGIN::_playerID() = post("/base/load", "baseid=0").value("userid", std::int64_t{0});
  loadThroughClient();
  finishCatchUp();
  // The server flags local play starts with.
  GLOBAL::_flags()["maproom"] = 1;
  GLOBAL::_flags()["maproom2"] = 1;
  tick();
  EXPECT_TRUE(posted("/worldmapv2/setmapversion").empty()) << "the room stays on the first map";
  EXPECT_FALSE(MapRoomManager::instance().isInMapRoom2or3());
  GLOBAL::ShowMap();
  EXPECT_TRUE(MAPROOM::_open());
  MAPROOM::Hide();
}

}  // namespace first_map_seed_test
}  // namespace qf
