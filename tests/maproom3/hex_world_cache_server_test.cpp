// The devserver keeps the hex world it decoded between requests: what its cell requests answer
// still follows every change of the world, a cell set, a home taken or moved, and a world made
// anew in another size.
#include <gtest/gtest.h>

#include <string>

#include "hud/hud_fixture.hpp"
#include "platform/core/json.hpp"
#include "platform/net/http.hpp"

namespace qf {
namespace {

using Json = value::Json;

class HexWorldCacheTest : public test::HudTest {
 protected:
  Json cells(const Json& ids) {
    const test::RawReply r = test::rawHttp(
        server.port(), "POST", "/worldmapv3/getcells", "cellids=" + net::urlEncode(json::encode(ids)),
        {{"Authorization", "Bearer " + owner.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << r.body;
    return json::decode(r.body);
  }
  Json header() { return json::decode(test::rawHttp(server.port(), "GET", "/worldmapv3/header.json").body); }
};

TEST_F(HexWorldCacheTest, CellAnswersFollowEveryChangeOfTheWorld) {
  server.control("hexworld", {{"seed", "3"}, {"width", "30"}, {"height", "30"}});
  ASSERT_EQ(header()["width"], 30);
  ASSERT_EQ(cells(Json::array({900}))["error"], 0);  // the world is read and kept

  server.control("hexworld", {{"cellid", "17"}, {"record", R"({"b":102,"bid":4000017,"uid":0,"l":7,"n":"Zoda"})"}});
  EXPECT_EQ(cells(Json::array({17}))["celldata"][0]["l"], 7) << "a cell set after the world was read";

  const int home =
      server.control("hexworld", {{"id", std::to_string(owner.id)}, {"version", "3"}})["home"]["cellid"].get<int>();
  EXPECT_EQ(cells(Json::array({home}))["celldata"][0]["uid"], owner.id) << "a home taken";

  server.control("hexworld", {{"seed", "4"}, {"width", "20"}, {"height", "20"}});
  EXPECT_EQ(header()["width"], 20) << "a world made anew";
  EXPECT_NE(cells(Json::array({900}))["error"], 0) << "a cell of the old world is off the new map";
  EXPECT_EQ(cells(Json::array({17}))["celldata"][0].value("l", Json()), Json())
      << "what stood on the old world is gone, unless the new one's seed put something there";
}

}  // namespace
}  // namespace qf
