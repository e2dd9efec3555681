// The chat and the quest list over views whose lower ground the player must reach, played
// through the screen with the devserver's chat on (flag chat 2): an attack and the world map
// fold them to their headers, so a press on that ground reaches the view; the chat's arrow
// opens the chat again there, and home gives back both as the player had them, the stored
// choices untouched.
#include <gtest/gtest.h>

#include <string>

#include "app/game_fixture.hpp"
#include "chat/Chat.hpp"
#include "chat/chat_fixture.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3AssetCache.hpp"
#include "maproom3/MapRoom3CellMouseover.hpp"
#include "maproom3/MapRoom3Window.hpp"
#include "maproom3/MapRoom3WindowHUD.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomPopup.hpp"
#include "ui/frame.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "missions/UI_MISSIONMENU.hpp"
#include "platform/text/text_field.hpp"
#include "support/english.hpp"
#include "support/popups.hpp"
#include "support/screen_player.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI_BOTTOM.hpp"

namespace qf::test {
namespace {

struct LowerPanels : GameFixture {
  void SetUp() override {
    GameFixture::SetUp();
    useEnglish();
  }
  DevServer& serveWithChat() {
    return serve(chatServerOptions({"--flag", "chat=2", "--flag", "maproom=1", "--flag", "ashdeep=1"}));
  }
  Settings withChat(Settings s) {
    s.extra = {{"chatSalt", kChatSalt}, {"chatModulus", kChatModulus}};
    return s;
  }
  static QFNChat* chat() { return Chat::_qfnChat().get(); }
  static bool inside(const DisplayObject* o, const DisplayObject& root) {
    for (; o; o = o->parent())
      if (o == &root) return true;
    return false;
  }
  // Whether the chat panel or the quest list takes a press at p.
  static bool panelsTake(const ScreenPlayer& player, Point p) {
    const DisplayObject* top = player.topAt(p);
    return (chat() && inside(top, *chat())) || (UI_BOTTOM::_missions() && inside(top, *UI_BOTTOM::_missions()));
  }
  // The tops on the screen of the chat's panel frame and of the quest list's frame.
  static double chatTop(const ScreenPlayer& player) { return player.onScreen(*chat()->chatBox->background).y; }
  static double questsTop(const ScreenPlayer& player) { return player.onScreen(*UI_BOTTOM::_missions()->frame).y; }
  void settled() {
    for (int i = 0; i < 60; ++i) {
      frame();
      GLOBAL::tweener().update();
    }
  }
  // The developed player of a map, past the tutorial with its portal risen, home open with
  // the chat on and settled.
  void openDevelopedWithChat(const std::vector<std::string>& yardArgs) {
    DevServer& server = serveWithChat();
    const std::string token = makeWren(server, yardArgs);
    ASSERT_FALSE(token.empty());
    server.control("player", {{"token", token}, {"tutorialstage", "205"}});
    server.control("portal", {{"token", token}, {"level", "5"}, {"upgradeshown", "1"}});
    ERRORMESSAGE::restartHook() = [] {};
    runTimers();
    start(withChat(settingsFor(server, token)));
    ASSERT_TRUE(runUntil(hudOpen, 30000));
    ASSERT_TRUE(runUntil([] { return chat() && chat()->chatBox; }, 10000));
    settled();
  }
  // The windows the yard opened with, closed by their close boxes.
  void closeWindows(ScreenPlayer& player) {
    for (int i = 0; i < 30 && POPUPS::currentWindow(); ++i) {
      bool pressed = false;
      for (const DisplayObjectPtr& c : player.controlsIn(*POPUPS::currentWindow()))
        if (c->name() == "bClose") pressed = player.press(*c);
      if (!pressed) POPUPS::Next();
      settled();
    }
  }

  // Points of the lower band, under the open chat and under the open quest list.
  static constexpr Point kUnderChat{150, 560}, kUnderQuests{560, 560};
};

TEST_F(LowerPanels, AnAttackFoldsThemAndTheGroundBelowTakesThePress) {
  DevServer& server = serveWithChat();
  server.setClock(3000000);
  const DevServer::Player ada = server.addPlayer("ada");
  server.seedPlayer(ada.id, 1, 205);
  server.control("yard", {{"userid", std::to_string(ada.id)}, {"developed", "1"}, {"seed", "3"}, {"townhall", "6"}});
  endEmergence(server, ada.id);
  const Json made = server.control("neighbours", {{"userid", std::to_string(ada.id)}, {"townhall", "2"}, {"seed", "5"}});
  ASSERT_FALSE(made["ids"].empty());
  runTimers();
  start(withChat(settingsFor(server, ada.token)));
  ASSERT_TRUE(runUntil(hudOpen, 30000));
  ASSERT_TRUE(runUntil([] { return chat() && chat()->chatBox; }, 10000)) << "the load made the chat panel";
  settled();
  ScreenPlayer player(stage, [this] {
    frame();
    GLOBAL::tweener().update();
  });
  closeWindows(player);
  // At home both stand open over the lower band, as the player left them.
  EXPECT_TRUE(panelsTake(player, kUnderChat));
  EXPECT_TRUE(panelsTake(player, kUnderQuests));

  ASSERT_TRUE(BASE::LoadBase("", static_cast<double>(made["ids"][0].get<std::int64_t>()), 0, "attack"));
  ASSERT_TRUE(runUntil([] { return GLOBAL::mode() == "attack" && yardOpen() && UI2::_top(); }, 30000));
  settled();
  EXPECT_FALSE(panelsTake(player, kUnderChat)) << ScreenPlayer::describe(player.topAt(kUnderChat));
  EXPECT_FALSE(panelsTake(player, kUnderQuests)) << ScreenPlayer::describe(player.topAt(kUnderQuests));
  EXPECT_TRUE(inside(player.topAt(kUnderChat), *GLOBAL::_layerMap())) << "the yard's ground takes the press";
  EXPECT_GE(chatTop(player), stage->stageHeight() - 40) << "only the chat's header is drawn";
  EXPECT_GE(questsTop(player), stage->stageHeight() - 40) << "only the quest list's header is drawn";
  writeShot("attack-lower-panels-folded.png");

  // The arrow on the folded header opens the chat again over the attack.
  for (int i = 0; i < 400 && chat()->IsAnimating(); ++i) {
    frame();
    GLOBAL::tweener().update();
  }
  ASSERT_FALSE(chat()->IsAnimating());
  ASSERT_TRUE(player.press(*chat()->chatBox->arrowUp())) << player.whyNotReached(*chat()->chatBox->arrowUp());
  settled();
  EXPECT_TRUE(panelsTake(player, kUnderChat)) << "the chat opened again";
  EXPECT_LT(chatTop(player), kUnderChat.y);

  // Home: both as the player had them, and neither stored choice moved.
  ASSERT_TRUE(BASE::LoadBase("", 0, 0, "build"));
  ASSERT_TRUE(runUntil([] { return GLOBAL::mode() == "build" && yardOpen() && UI2::_top(); }, 30000));
  settled();
  EXPECT_TRUE(panelsTake(player, kUnderChat));
  EXPECT_TRUE(panelsTake(player, kUnderQuests));
  EXPECT_EQ(GLOBAL::StatGet("chatmin"), 0);
  EXPECT_EQ(GLOBAL::StatGet("missionmin"), 0);
}

TEST_F(LowerPanels, TheWorldMapKeepsItsLocationInSight) {
  ASSERT_NO_FATAL_FAILURE(openDevelopedWithChat({"--yard", "developed", "--second-map"}));
  ScreenPlayer player(stage, [this] {
    frame();
    GLOBAL::tweener().update();
  });
  closeWindows(player);
  ASSERT_TRUE(player.press(*UI_BOTTOM::_mc()->bMap)) << player.whyNotReached(*UI_BOTTOM::_mc()->bMap);
  ASSERT_TRUE(runUntil([] { return MapRoomManager::instance().isOpen && MapRoom::_mc(); }, 30000));
  settled();
  // The map's lesson, read through.
  for (int i = 0; i < 10 && player.seesText(english("btn_continue")); ++i) {
    player.pressText(english("btn_continue"));
    settled();
  }
  closeWindows(player);
  ASSERT_TRUE(runUntil([] { return ImageCache::waitingKeys().empty() && ImageCache::inFlightKeys().empty(); }));
  settled();
  player.hoverAt({470, 400});  // a cell of free land: the info panel tells its place
  settled();

  const auto location = player.findText(english("label_location"));
  if (!location) writeShot("map-lower-panels-folded.png");
  ASSERT_TRUE(location) << "the info panel's Location is drawn";
  const Rect at = player.onScreen(*location);
  const Point middle{at.x + at.width / 2, at.y + at.height / 2};
  EXPECT_FALSE(panelsTake(player, middle)) << ScreenPlayer::describe(player.topAt(middle));
  EXPECT_FALSE(panelsTake(player, kUnderChat));
  EXPECT_FALSE(panelsTake(player, kUnderQuests));
  EXPECT_GE(chatTop(player), stage->stageHeight() - 40);
  EXPECT_GE(questsTop(player), stage->stageHeight() - 40);
  writeShot("map-lower-panels-folded.png");
}

// The quest list's pinned quest, under the list at home, is there again when the player comes
// back from the world map, which folded the list away.
TEST_F(LowerPanels, ThePinnedQuestComesBackWithTheListAfterTheWorldMap) {
  ASSERT_NO_FATAL_FAILURE(openDevelopedWithChat({"--yard", "developed", "--second-map"}));
  ScreenPlayer player(stage, [this] {
    frame();
    GLOBAL::tweener().update();
  });
  closeWindows(player);
  const std::string pinned = english("q_fan_name");
  ASSERT_TRUE(player.seesText(pinned)) << "the pinned quest shows at home";

  ASSERT_TRUE(player.press(*UI_BOTTOM::_mc()->bMap)) << player.whyNotReached(*UI_BOTTOM::_mc()->bMap);
  ASSERT_TRUE(runUntil([] { return MapRoomManager::instance().isOpen && MapRoom::_mc(); }, 30000));
  settled();
  for (int i = 0; i < 10 && player.seesText(english("btn_continue")); ++i) {
    player.pressText(english("btn_continue"));
    settled();
  }
  closeWindows(player);
  const auto close = MapRoom::_mc()->art()->child<frame1>("mcFrame")->closeHolder();
  ASSERT_TRUE(player.press(*close)) << player.whyNotReached(*close);
  ASSERT_TRUE(runUntil([] { return !GLOBAL::isMapOpen() && GLOBAL::mode() == "build" && yardOpen() && UI2::_top(); }, 30000));
  settled();
  closeWindows(player);
  EXPECT_TRUE(player.seesText(pinned)) << "the pinned quest is gone after the map";
}

// The hex map folds them too: a press on its lower band reaches a cell, the cell's card and the
// map's bottom bars stand clear of both headers; the quest list opened again there keeps the
// bar that stands on it in reach; Exit to Base gives both back open, as the player had them.
TEST_F(LowerPanels, TheHexMapKeepsItsLowerCellsCardAndBarsInSight) {
  ASSERT_NO_FATAL_FAILURE(openDevelopedWithChat({"--yard", "developed", "--map", "3"}));
  ScreenPlayer player(stage, [this] {
    frame();
    GLOBAL::tweener().update();
  });
  closeWindows(player);
  EXPECT_TRUE(panelsTake(player, kUnderChat));
  EXPECT_TRUE(panelsTake(player, kUnderQuests));

  // The map's own pictures in (the bars take their height from theirs), then the map opened.
  ASSERT_TRUE(runUntil([] { return MapRoom3AssetCache::instance().areAssetsLoaded(); }, 30000));
  ASSERT_TRUE(player.press(*UI_BOTTOM::_mc()->bMap)) << player.whyNotReached(*UI_BOTTOM::_mc()->bMap);
  ASSERT_TRUE(runUntil([] { return MapRoom3::mapRoom3Window() && MapRoom3::mapRoom3WindowHUD(); }, 30000));
  ASSERT_TRUE(settle());
  settled();
  for (int i = 0; i < 10 && player.seesText(english("btn_continue")); ++i) {
    player.pressText(english("btn_continue"));
    settled();
  }
  closeWindows(player);
  ASSERT_TRUE(runUntil([] { return ImageCache::waitingKeys().empty() && ImageCache::inFlightKeys().empty(); }));
  settled();
  const MapRoom3Window& window = *MapRoom3::mapRoom3Window();
  MapRoom3WindowHUD& hud = *MapRoom3::mapRoom3WindowHUD();

  EXPECT_GE(chatTop(player), stage->stageHeight() - 40) << "only the chat's header is drawn";
  EXPECT_GE(questsTop(player), stage->stageHeight() - 40) << "only the quest list's header is drawn";
  // The bars stand on the headers, every button of them in reach.
  auto expectBarsInReach = [&] {
    for (const auto& b : {hud.bookmarksButton(), hud.jumpButton(), hud.findBaseButton(), hud.enterBaseButton()}) {
      ASSERT_TRUE(b);
      const Rect r = player.onScreen(*b);
      const Point middle{r.x + r.width / 2, r.y + r.height / 2};
      EXPECT_TRUE(player.reachesAt(*b, middle)) << ScreenPlayer::describe(player.topAt(middle));
    }
    // Each bar on its panel's top edge, not left floating where the open panel was.
    EXPECT_NEAR(player.onScreen(*hud.leftMenuButtonsBar()).bottom(), chatTop(player), 2);
    EXPECT_NEAR(player.onScreen(*hud.rightMenuButtonsBar()).bottom(), questsTop(player), 2);
  };
  expectBarsInReach();
  // The lower band's cells take the press: the cell's card opens, clear of both panels.
  EXPECT_FALSE(panelsTake(player, kUnderChat)) << ScreenPlayer::describe(player.topAt(kUnderChat));
  EXPECT_FALSE(panelsTake(player, kUnderQuests)) << ScreenPlayer::describe(player.topAt(kUnderQuests));
  EXPECT_TRUE(inside(player.topAt(kUnderChat), window)) << "a cell of the map takes the press";
  // The map dragged down until the yards round home lie in the lower band, where the open
  // panels stood, and the lowest of them pressed: its card opens.
  player.drag({560, 200}, {560, 400});
  settled();
  std::shared_ptr<TextField> lowYard;
  for (const auto& t : player.drawnTexts()) {
    const Rect r = player.onScreen(*t);
    if (inside(t.get(), window) && r.y > 470 && r.bottom() < stage->stageHeight() - 80 &&
        (!lowYard || r.y > player.onScreen(*lowYard).y))
      lowYard = t;
  }
  ASSERT_TRUE(lowYard) << "no yard's name in the lower band";
  const Rect name = player.onScreen(*lowYard);
  const Point yard{name.x + name.width / 2, name.y - 12};  // the yard's picture above its name
  EXPECT_FALSE(panelsTake(player, yard)) << ScreenPlayer::describe(player.topAt(yard));
  player.pressAt(yard);
  settled();
  const auto& card = window.mouseoverInfo();
  ASSERT_TRUE(card && player.draws(*card)) << "the card of " << lowYard->text() << " is drawn";
  for (const DisplayObjectPtr& c : player.controlsIn(*card)) {
    const auto at = player.reachPoint(*c);
    ASSERT_TRUE(at) << ScreenPlayer::describe(c.get());
    EXPECT_FALSE(panelsTake(player, *at)) << ScreenPlayer::describe(c.get());
  }
  writeShot("hex-map-lower-cells-and-a-cells-card-clear-of-folded-chat-and-quests.png");

  // The quest list opened again over the map: the right bar moves up with it, still in reach.
  const auto toggle = UI_BOTTOM::_missions()->mcToggle;
  ASSERT_TRUE(player.press(*toggle)) << player.whyNotReached(*toggle);
  settled();
  EXPECT_TRUE(panelsTake(player, kUnderQuests)) << "the quest list opened again";
  expectBarsInReach();

  // Home: both as the player had them, and neither stored choice moved.
  ASSERT_TRUE(player.press(*hud.enterBaseButton())) << player.whyNotReached(*hud.enterBaseButton());
  ASSERT_TRUE(runUntil([] { return !GLOBAL::isMapOpen() && hudOpen() && yardOpen(); }, 30000));
  settled();
  closeWindows(player);
  EXPECT_TRUE(panelsTake(player, kUnderChat));
  EXPECT_TRUE(panelsTake(player, kUnderQuests));
  EXPECT_EQ(GLOBAL::StatGet("chatmin"), 0);
  EXPECT_EQ(GLOBAL::StatGet("missionmin"), 0);
}

}  // namespace
}  // namespace qf::test
