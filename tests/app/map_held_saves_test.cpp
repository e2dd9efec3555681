// The second or the hex map opened over a developed yard takes the yard down while it stands:
// the saves asked meanwhile (the second map's help at its end, a save asked at once, a purchase)
// reach the server only once the yard stands again, so the stored yard never loses its
// buildings, and what they were asked for is stored with the yard the player comes back to.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/game_fixture.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3WindowHUD.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomPopup.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "support/english.hpp"
#include "support/popups.hpp"
#include "support/screen_player.hpp"
#include "ui/POPUPS.hpp"

namespace qf::test {
namespace {

struct Map {
  const char* name;
  const char* option;  // the devserver's map option for the player made
  bool hex;
};

struct MapHeldSaves : GameFixture, ::testing::WithParamInterface<Map> {
  std::string token;
  DevServer* server = nullptr;

  // The player's yard as the server keeps it.
  Json stored() const {
    const RawReply r = rawHttp(server->port(), "POST", "/base/load", "baseid=0",
                               {{"Authorization", "Bearer " + token},
                                {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << r.body;
    return qf::json::decode(r.body);
  }
  int savesPosted() { return static_cast<int>(requestsTo(*server, "base/save").size()); }
  static std::size_t standing() { return InstanceManager::getInstancesByClass<BFOUNDATION>().size(); }
  // Game seconds of frames, each with its requests answered, until done, at most `most` of them.
  bool secondsUntil(const std::function<bool()>& done, int most) {
    for (int s = 0; s < most && !done(); ++s) {
      frames(40);
      GLOBAL::Tick();
      settle();
    }
    return done();
  }
};

TEST_P(MapHeldSaves, SavesAskedWhileTheMapStandsGoWithTheYardThePlayerComesBackTo) {
  const bool hex = GetParam().hex;
  useEnglish();
  server = &serve();
  std::vector<std::string> args = {"--yard", "developed", "--credits", "500"};
  args.insert(args.end(), {GetParam().option});
  if (hex) args.insert(args.end(), "3");
  token = makeWren(*server, args);
  ASSERT_FALSE(token.empty());
  server->control("player", {{"token", token}, {"tutorialstage", "205"}});
  server->control("portal", {{"token", token}, {"level", "5"}, {"upgradeshown", "1"}});
  ASSERT_NO_FATAL_FAILURE(openAs(*server, token));
  ASSERT_TRUE(settle());
  ScreenPlayer player(stage, [this] { frames(2); });
  for (int i = 0; i < 30 && answerQueuedWindow(player); ++i) frames(40);
  ASSERT_TRUE(secondsUntil([] { return BASE::saveSettled(); }, 10));
  const Json before = stored();
  const std::size_t buildings = before["buildingdata"].size();
  ASSERT_GT(buildings, 5u);
  const std::int64_t credits = before["credits"].get<std::int64_t>();

  ASSERT_TRUE(player.press(*UI_BOTTOM::_mc()->bMap)) << player.whyNotReached(*UI_BOTTOM::_mc()->bMap);
  ASSERT_TRUE(runUntil([hex] { return MapRoomManager::instance().isOpen && (hex ? !!MapRoom3::mapRoom3Window() : !!MapRoom::_mc()); },
                       30000));
  ASSERT_TRUE(settle());
  ASSERT_EQ(standing(), 0u) << "the map took the yard down";
  const int savesBefore = savesPosted();

  // The second map's help, read through by its own buttons: its end asks a save.
  if (!hex) {
    ASSERT_LT(GLOBAL::_mr2TutorialId(), 2) << "the help is shown on this first opening";
    for (int i = 0; i < 16 && player.seesText(english("btn_continue")); ++i) {
      ASSERT_TRUE(player.pressText(english("btn_continue")));
      frames(20);
    }
    closeMessages();  // its last, small note
    frames(10);
    EXPECT_EQ(GLOBAL::_mr2TutorialId(), 2) << "the help ran to its end";
  }
  // As the saves asked at once (a reward's new value, the portal's rise, a fed champion)
  // and the purchases (a quest's Radud, a kit) ask them.
  BASE::Save(0, false, true);
  ASSERT_TRUE(BASE::Purchase("POD", 30, "store"));

  // Game seconds with the map standing: nothing of the taken-down yard goes.
  secondsUntil([] { return false; }, 6);
  ASSERT_TRUE(settle());
  ASSERT_FALSE(GLOBAL::_halt());
  EXPECT_EQ(savesPosted(), savesBefore) << "a save of the taken-down yard";
  EXPECT_EQ(stored()["buildingdata"].size(), buildings);

  // The map's close (the hex map's "Exit to Base") takes the player home; the home yard stands
  // again and its saves go.
  DisplayObjectPtr close;
  if (hex) {
    close = MapRoom3::mapRoom3WindowHUD()->enterBaseButton();
  } else {
    player.visitShown([&](const DisplayObjectPtr& o) {
      if (o->name() == "bClose" && o->parent() && o->parent()->name() == "frameArt" && player.reachable(*o)) close = o;
    });
  }
  ASSERT_TRUE(close) << "the map's close is in reach";
  ASSERT_TRUE(player.press(*close));
  ASSERT_TRUE(runUntil([] { return !MapRoomManager::instance().isOpen && yardOpen() && GLOBAL::mode() == "build"; },
                       30000));
  ASSERT_GE(standing(), buildings) << "home stands again, whole";
  ASSERT_TRUE(secondsUntil([] { return BASE::saveSettled() && !BASE::purchasePending(); }, 20))
      << "purchase held: " << BASE::purchasePending() << ", saves posted: " << savesPosted();
  ASSERT_TRUE(settle());
  EXPECT_GT(savesPosted(), savesBefore);
  const Json after = stored();
  EXPECT_EQ(after["buildingdata"].size(), buildings);
  EXPECT_EQ(after["credits"].get<std::int64_t>(), credits - 30) << "the purchase was saved, once";
  const Json stats = after["stats"].is_string() ? qf::json::decode(after["stats"].get<std::string>()) : after["stats"];
  if (!hex) EXPECT_EQ(stats.value("updateid_mr2", Json(0)), 2) << "the help's end was saved";
}

INSTANTIATE_TEST_SUITE_P(Maps, MapHeldSaves,
                         ::testing::Values(Map{"second", "--second-map", false}, Map{"hex", "--map", true}),
                         [](const ::testing::TestParamInfo<Map>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace qf::test
