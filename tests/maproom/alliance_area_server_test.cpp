// The devserver's area replies name the alliances of the yards shown, each once.
#include <gtest/gtest.h>

#include "platform/core/json.hpp"
#include "support/devserver_process.hpp"

namespace qf {
namespace {

using Json = json::Json;

// Joins one player to an alliance through the control calls, looks up that player's home cell, and
// asks for the block around it over raw HTTP with the player's own token. The home cell must carry
// the alliance id, and the list must hold one record, its id, image and relationships decoded from
// the strings sent.
TEST(AllianceAreaServer, CellsOfMembersCarryTheirAllianceAndTheReplyListsItOnce) {
  test::DevServer server;
  const auto me = server.addPlayer("Oren");
  server.control("alliance", {{"id", std::to_string(me.id)},
                              {"alliance_id", "4"},
                              {"name", "Reeds"},
                              {"image", "3"},
                              {"relationships", R"({"9": -1})"}});
  const Json home = server.control("world", {{"home", std::to_string(me.id)}})["home"];
  const int hx = home[0].get<int>(), hy = home[1].get<int>();
  // Integer division gives the block's corner: a home at x 137 asks for x=130, and width 10 then
  // covers 130 to 139.
  const test::RawReply r =
      test::rawHttp(server.port(), "POST", "/worldmapv2/getarea",
                    "x=" + std::to_string(hx / 10 * 10) + "&y=" + std::to_string(hy / 10 * 10) + "&width=10&height=10",
                    {{"Authorization", "Bearer " + me.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
  ASSERT_EQ(r.status, 200);
  const Json reply = json::decode(r.body);
  EXPECT_EQ(reply["data"][std::to_string(hx)][std::to_string(hy)]["aid"], 4);
  ASSERT_EQ(reply["alliancedata"].size(), 1u);
  EXPECT_EQ(reply["alliancedata"][0],
            (Json{{"alliance_id", 4}, {"name", "Reeds"}, {"image", 3}, {"relationships", {{"9", -1}}}}));
}

}  // namespace
}  // namespace qf
