// The hex map opened from the yard by its map button, as a player opens it, with the mission
// list on the screen: every button of the map's two bottom bars is drawn whole, a press at its
// middle reaches it through the stage's hit test, and it does what it says; also when a raid's
// bar stood over the yard as the map was asked for. The second map's window beside the mission
// list likewise.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_fixture.hpp"
#include "chat/Chat.hpp"
#include "chat/chat_fixture.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3WindowHUD.hpp"
#include "maproom3/Maproom3JumpPopup.hpp"
#include "maproom3/bookmarks/BookmarksPopup.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomPopup.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "missions/UI_MISSIONMENU.hpp"
#include "progression/TUTORIAL.hpp"
#include "support/popups.hpp"
#include "support/screen_player.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_BOTTOM.hpp"

namespace qf::test {
namespace {

// How the map is come to: with the chat service and its panel, as the live game has it, or
// without; with a raid's bar over the yard or without.
struct Serving {
  const char* name;
  bool chat;
  bool raidBar;  // a wild-monster raid's bar stands over the yard as the map is asked for
};

struct HexBottomBars : GameFixture, ::testing::WithParamInterface<Serving> {
  // A player past the tutorial with a developed yard on the map of this generation (2 or 3),
  // the portal's emergence over.
  static DevServer::Player developedOnMap(DevServer& server, int generation) {
    server.setClock(3000000);
    const DevServer::Player player = server.addPlayer("ada");
    server.seedPlayer(player.id, 1, TUTORIAL::_endstage);
    const std::string g = std::to_string(generation);
    server.control("hexworld", {{"id", std::to_string(player.id)}, {"version", g}});
    server.control("yard", {{"userid", std::to_string(player.id)}, {"developed", "1"}, {"seed", "3"},
                            {"townhall", "4"}, {"maproom", "1"}, {"generation", g}});
    endEmergence(server, player.id);
    return player;
  }
  // The middle of what the player sees of o.
  static Point middle(const ScreenPlayer& screen, const DisplayObject& o) {
    const Rect r = screen.onScreen(o);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // o drawn, and a press at its middle is o's.
  static void expectPressableAtItsMiddle(const ScreenPlayer& screen, const DisplayObject& o, const std::string& what) {
    EXPECT_TRUE(screen.draws(o)) << what << " is drawn";
    const Rect r = screen.onScreen(o);
    EXPECT_GE(r.width, o.getBounds(&screen.stage()).width) << what << " is drawn whole, none of it off the screen";
    EXPECT_GE(r.height, o.getBounds(&screen.stage()).height) << what << " is drawn whole, none of it off the screen";
    const Point m = middle(screen, o);
    EXPECT_TRUE(screen.reachesAt(o, m)) << what << " at its middle (" << m.x << ", " << m.y
                                        << ") is covered by " << ScreenPlayer::describe(screen.topAt(m));
  }
};

struct HexBottomBarsSecondMap : HexBottomBars {};  // one opening, no serving cases

TEST_P(HexBottomBars, EveryButtonOfTheHexMapsBottomBarsIsDrawnAndTakesAPressAtItsMiddle) {
  DevServer& server = serve(GetParam().chat ? chatServerOptions({"--flag", "chat=2"}) : DevServer::Options{});
  const DevServer::Player player = developedOnMap(server, 3);

  runTimers();
  Settings settings = settingsFor(server, player.token);
  if (GetParam().chat) settings.extra = {{"chatSalt", kChatSalt}, {"chatModulus", kChatModulus}};
  start(std::move(settings));
  ASSERT_TRUE(runUntil(hudOpen, 30000));
  ASSERT_TRUE(settle());
  ScreenPlayer screen(stage, [this] { frame(); });
  // A few seconds at home: the map room's first second finds it working; the windows of the
  // login answered.
  for (int s = 0; s < 10; ++s) {
    answerQueuedWindow(screen);
    frames(20);
    GLOBAL::Tick();
  }
  ASSERT_TRUE(UI_BOTTOM::_missions()) << "the mission list is on the screen";
  if (GetParam().chat) ASSERT_TRUE(Chat::_qfnChat()) << "the chat panel is on the screen";

  if (GetParam().raidBar) {
    // The bar of an announced raid, and the screen laid out around it as a window's dimmer
    // lays it out.
    UI2::Show("wmbar");
    ASSERT_TRUE(UI2::wildMonsterBarShown());
    GLOBAL::RefreshScreen();
  }
  ASSERT_TRUE(UI_BOTTOM::_mc() && UI_BOTTOM::_mc()->bMap);
  ASSERT_TRUE(screen.press(*UI_BOTTOM::_mc()->bMap));
  ASSERT_TRUE(playUntil([] { return MapRoomManager::instance().isOpen && MapRoom3::mapRoom3WindowHUD(); }));
  ASSERT_TRUE(settle());
  writeShotOnceDrawn(std::string("hex-bottom-bars-") + GetParam().name + ".png");
  MapRoom3WindowHUD& hud = *MapRoom3::mapRoom3WindowHUD();
  // The mission list stays over the hex map, the raid's bar went with the yard.
  EXPECT_TRUE(screen.draws(*UI_BOTTOM::_missions()));
  EXPECT_FALSE(UI2::wildMonsterBarShown());
  ASSERT_TRUE(hud.resourcesDisplay());
  EXPECT_EQ(screen.onScreen(*hud.resourcesDisplay()).y, 0) << "the map's HUD starts at the screen's top";

  const struct {
    const char* what;
    const std::shared_ptr<StoneButton>& button;
  } buttons[] = {{"Bookmarks", hud.bookmarksButton()},
                 {"Jump", hud.jumpButton()},
                 {"Find Base", hud.findBaseButton()},
                 {"Exit to Base", hud.enterBaseButton()}};
  for (const auto& b : buttons) {
    ASSERT_TRUE(b.button) << b.what;
    expectPressableAtItsMiddle(screen, *b.button, b.what);
  }
  ASSERT_TRUE(hud.coordinatesPanel());
  EXPECT_TRUE(screen.draws(*hud.coordinatesPanel()));

  // Pressed at their middles, the left bar's buttons open their windows.
  screen.pressAt(middle(screen, *hud.bookmarksButton()));
  frames(20);
  ASSERT_TRUE(std::dynamic_pointer_cast<BookmarksPopup>(POPUPS::currentWindow())) << "the bookmarks window is shown";
  EXPECT_TRUE(screen.draws(*POPUPS::currentWindow()));
  ASSERT_TRUE(answerQueuedWindow(screen)) << "the bookmarks window closes by its own button";
  frames(20);
  ASSERT_FALSE(POPUPS::currentWindow());

  screen.pressAt(middle(screen, *hud.jumpButton()));
  frames(20);
  ASSERT_TRUE(std::dynamic_pointer_cast<Maproom3JumpPopup>(POPUPS::currentWindow())) << "the jump window is shown";
  EXPECT_TRUE(screen.draws(*POPUPS::currentWindow()));
  ASSERT_TRUE(answerQueuedWindow(screen)) << "the jump window closes by its own button";
  frames(20);

  // And the right bar's way home.
  screen.pressAt(middle(screen, *hud.enterBaseButton()));
  ASSERT_TRUE(runUntil([] { return GLOBAL::mode() == "build" && yardOpen() && BASE::isMainYard(); }, 30000));
  EXPECT_FALSE(MapRoomManager::instance().isOpen);
}

// The second-generation map keeps the mission list beside it too: none of the map window's
// controls lies under it.
TEST_F(HexBottomBarsSecondMap, EveryControlOfTheSecondMapsWindowTakesAPressAtItsMiddle) {
  DevServer& server = serve();
  const DevServer::Player player = developedOnMap(server, 2);
  runTimers();
  start(settingsFor(server, player.token));
  ASSERT_TRUE(runUntil(hudOpen, 30000));
  ASSERT_TRUE(settle());
  ScreenPlayer screen(stage, [this] { frame(); });
  for (int s = 0; s < 10; ++s) {
    answerQueuedWindow(screen);
    frames(20);
    GLOBAL::Tick();
  }
  ASSERT_TRUE(UI_BOTTOM::_mc() && UI_BOTTOM::_mc()->bMap);
  ASSERT_TRUE(screen.press(*UI_BOTTOM::_mc()->bMap));
  ASSERT_TRUE(playUntil([] { return MapRoomManager::instance().isOpen && MapRoom::_mc() && MapRoom::_mc()->mc; }));
  ASSERT_TRUE(settle());
  frames(40);
  // The map's first-visit help, answered by its own buttons.
  const auto help = [&screen] {
    DisplayObjectPtr found;
    screen.visitShown([&](const DisplayObjectPtr& o) {
      if (o->name() == "popup_mr2tutorial") found = o;
    });
    return found;
  };
  for (int s = 0; s < 8 && help(); ++s) {
    ASSERT_TRUE(screen.pressControlIn(*help()));
    frames(40);
  }
  ASSERT_FALSE(help());
  ASSERT_FALSE(POPUPS::currentWindow());
  writeShotOnceDrawn("second-map-bottom.png");
  ASSERT_TRUE(UI_BOTTOM::_missions());
  EXPECT_TRUE(screen.draws(*UI_BOTTOM::_missions())) << "the mission list stays beside the map";

  int controls = 0;
  screen.visitShown([&](const DisplayObjectPtr& o) {
    if (!ScreenPlayer::takesPresses(*o) || !screen.draws(*o)) return;
    for (const DisplayObject* p = o.get(); p; p = p->parent()) {
      if (p->name() == "mcMask") return;  // the board's cells, which scroll under the frame
      if (p == MapRoom::_mc()->mc.get()) {
        ++controls;
        expectPressableAtItsMiddle(screen, *o, ScreenPlayer::describe(o.get()));
        return;
      }
    }
  });
  EXPECT_GT(controls, 0) << "the map window offers its controls";
}

INSTANTIATE_TEST_SUITE_P(Serving, HexBottomBars,
                         ::testing::Values(Serving{"withoutChat", false, false}, Serving{"withChat", true, false},
                                           Serving{"raidBarWithoutChat", false, true},
                                           Serving{"raidBarWithChat", true, true}),
                         [](const ::testing::TestParamInfo<Serving>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace qf::test
