// The alliance and its powers over the devserver: the own yard's load and page replies, a
// visit's attack countdown on the second-generation map, and the page callback.
#include "alliances/ALLIANCES.hpp"
#include "alliances/POWERUPS.hpp"
#include "ai/ATTACK.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "yard_server_fixture.hpp"

namespace qf {
namespace {

class AlliancesServerTest : public test::YardServerTest {
 protected:
  // The base setup must come first, since it provides the server and the owner used here. Alliance
  // 7 gets a relationship of -1 towards alliance 8 and one power with an hour left.
  void SetUp() override {
    YardServerTest::SetUp();
    server.control("alliance", {{"id", std::to_string(owner.id)},
                                {"alliance_id", "7"},
                                {"name", "Fenwardens"},
                                {"image", "2"},
                                {"relationships", R"({"8": -1})"},
                                {"powers", R"([{"id": "ap_declarewar", "seconds": 3600}])"}});
  }
};

TEST_F(AlliancesServerTest, TheOwnYardsLoadBringsTheAllianceAndAVisitCountsDownLonger) {
  loadThroughClient();
  finishCatchUp();
  ASSERT_TRUE(ALLIANCES::_myAlliance());
  EXPECT_EQ(ALLIANCES::_allianceID(), 7);
  EXPECT_EQ(ALLIANCES::_myAlliance()->name, "Fenwardens");
  EXPECT_EQ(ALLIANCES::_myAlliance()->relationship, 0);
  EXPECT_EQ(POWERUPS::CheckPowers("ap_declarewar", "DEFENSE"), 1);
  // The bound sits below the 3600 seconds seeded, to allow for time that passes while loading.
  EXPECT_GT(POWERUPS::Timeleft("ap_declarewar"), 3000);

  // The countdown of 420 expected below belongs to a visit on this map version with the power
  // running.
  MapRoomManager::instance().setMapRoomVersion(2);
  const auto neighbour = server.addPlayer("Moss");
  // Emptied so that the wait below ends on the visit's reply and not on what the first load left
  // behind.
  BASE::loadObject() = Json::object();
  ASSERT_TRUE(BASE::LoadBase("", static_cast<double>(neighbour.id), 0, "view"));
  EXPECT_EQ(POWERUPS::CheckPowers("ap_declarewar", "NORMAL"), 1);
  EXPECT_EQ(ATTACK::_countdown(), 420);
  ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty(); }));
  // The visit's reply brings the visitor's powers as the player's own.
  EXPECT_EQ(POWERUPS::CheckPowers("ap_declarewar"), 1);
  EXPECT_EQ(ALLIANCES::_allianceID(), 7) << "another player's yard leaves the alliance as it was";
}

TEST_F(AlliancesServerTest, TheServersUpdateCallPagesOnceAndThePageBringsTheMemberRecord) {
  loadThroughClient();
  // Counted after the load, so the comparison measures only the page that the update call causes.
  const std::size_t before = posted("/base/updatesaved").size();
  ALLIANCES::AlliancesServerUpdate("");
  ASSERT_TRUE(settle());
  EXPECT_EQ(posted("/base/updatesaved").size(), before + 1);
  ASSERT_TRUE(ALLIANCES::_myAlliance());
  // The page's member record carries 4, where the load reply in the test above gave 0.
  EXPECT_EQ(ALLIANCES::_myAlliance()->relationship, 4);
  EXPECT_EQ(POWERUPS::CheckPowers("ap_declarewar", "DEFENSE"), 1);
  // Out of the alliance, the next page forgets it and its powers.
  server.control("alliance", {{"id", std::to_string(owner.id)}, {"alliance_id", "0"}});
  // The argument's text makes no difference; this call pages just as the empty one did.
  ALLIANCES::AlliancesServerUpdate("anything");
  ASSERT_TRUE(settle());
  EXPECT_FALSE(ALLIANCES::_myAlliance());
  EXPECT_EQ(POWERUPS::CheckPowers("", "NORMAL"), 0);
}

TEST_F(AlliancesServerTest, EndedPowersAreNotListedByTheServer) {
  // This replaces the list of powers, so the one from SetUp is gone too, while the relationships
  // are not sent and stay as they were. The negative time means the power has already ended.
  server.control("alliance", {{"alliance_id", "7"}, {"powers", R"([{"id": "ap_conquest", "seconds": -5}])"}});
  const Json reply = loadReply();
  ASSERT_TRUE(reply.contains("alliancedata"));
  EXPECT_EQ(reply["alliancedata"]["relationships"], (Json{{"8", -1}}));
  EXPECT_EQ(reply["powerups"], Json::array());
}

}  // namespace
}  // namespace qf
