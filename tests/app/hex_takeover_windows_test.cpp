// A cell beside home on the hex map attacked and wrecked, then the windows that follow answered
// through the screen as a player answers them: the end of the attack's "Open map", the window of
// the cell taken, the map's "Exit to Base". At no second is the screen dimmed without a window
// to answer, and home opens with its bottom bar in reach, after the attack and after a restart.
#include <gtest/gtest.h>

#include <string>

#include "app/hex_cell_fixture.hpp"
#include "frontPage/FrontPageGraphic.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3AttackFinishedPopup.hpp"
#include "maproom3/MapRoom3WindowHUD.hpp"
#include "maproom3/MapRoom3OutpostSecured.hpp"
#include "maproom3/Maproom3JumpPopup.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "support/dead_screen.hpp"
#include "support/popups.hpp"
#include "support/screen_player.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"

namespace qf::test {
namespace {

struct Taken {
  const char* name;
  int cellType;
  int tutorialStage;
};

struct HexTakeoverWindows : HexCellFixture, ::testing::WithParamInterface<Taken> {
  // A game second of frames; the screen must stay playable all through it.
  void second(ScreenPlayer& screen, const std::string& when) {
    for (int i = 0; i < 4 && !locked; ++i) {
      frames(10);
      if (deadScreen(screen)) {
        frames(80);  // a window may be on its way
        if (auto still = deadScreen(screen)) {
          ADD_FAILURE() << when << ": " << *still;
          writeShot(std::string("hex-takeover-dead-") + GetParam().name + ".png");
          locked = true;
        }
      }
    }
    GLOBAL::Tick();
  }
  // The first control drawn under a name inside the window, pressed through the stage.
  bool pressIn(ScreenPlayer& screen, const DisplayObjectPtr& window, const std::string& name) {
    for (const DisplayObjectPtr& c : screen.controlsIn(*window))
      if (c->name() == name) return screen.press(*c);
    return false;
  }

  bool locked = false;
};

TEST_P(HexTakeoverWindows, TheWindowsAfterATakenCellLeadOnAndHomeOpensPlayable) {
  server = &serve();
  player = server->addPlayer("ada");
  server->seedPlayer(player.id, 1, GetParam().tutorialStage);
  const int home = server->control("hexworld", {{"id", std::to_string(player.id)}, {"version", "3"}})["home"]["cellid"];
  const int width = json::decode(rawHttp(server->port(), "GET", "/worldmapv3/header.json").body)["width"];
  const auto [cell, record] = cellBesideHome(home, width, GetParam().cellType);
  ASSERT_GT(cell, 0) << "no wild cell of the type beside home";
  const double bid = record["bid"].get<double>();

  runTimers();
  start(settingsFor(*server, player.token));
  ASSERT_TRUE(runUntil(yardOpen, 20000));
  ASSERT_TRUE(settle());
  ScreenPlayer screen(stage, [this] { frame(); });
  for (int s = 0; s < 10 && POPUPS::currentWindow(); ++s) {
    answerQueuedWindow(screen);
    second(screen, "at home");
  }

  ASSERT_NO_FATAL_FAILURE(attackAndWreck(bid, GetParam().cellType, cell));

  // The windows answered by their drawn buttons until the map or home is open with none left.
  bool answered = false;
  const auto shownWindow = [&screen] {
    const DisplayObjectPtr& w = POPUPS::currentWindow();
    return w && screen.draws(*w) ? w : nullptr;
  };
  const auto arrived = [] {
    return !BASE::_loading() && (MapRoomManager::instance().isOpen || (GLOBAL::mode() == "build" && yardOpen()));
  };
  for (int s = 0; s < 90 && !locked && !(answered && arrived() && !shownWindow()); ++s) {
    second(screen, "after the attack");
    const DisplayObjectPtr w = shownWindow();
    if (!w || !BASE::saveSettled()) continue;
    if (std::dynamic_pointer_cast<MapRoom3OutpostSecured>(w)) {
      answered = true;
      ASSERT_TRUE(pressIn(screen, w, "mcMap")) << "the window's map button is in reach";
    } else if (dynamic_cast<MapRoom3AttackFinishedPopup*>(w.get())) {
      // Its window of the cell taken comes with the same save's reply.
      answered = true;
      pressIn(screen, w, "bAction");
    } else {
      answerQueuedWindow(screen);
    }
  }
  ASSERT_FALSE(locked);
  ASSERT_TRUE(answered) << "the attack's end was announced";
  for (int s = 0; s < 20 && !locked && BASE::_loading(); ++s) second(screen, "as home loads");

  // On the map its "Jump" window, then "Exit to Base"; during the tutorial the window of the
  // cell taken has sent the player home already.
  if (MapRoomManager::instance().isOpen) {
    MapRoom3WindowHUD* hud = MapRoom3::mapRoom3WindowHUD();
    ASSERT_TRUE(hud && hud->jumpButton() && hud->enterBaseButton());
    // The map's own windows still come up: the queue holds nothing the map has dropped.
    ASSERT_TRUE(screen.press(*hud->jumpButton()));
    frames(20);
    ASSERT_TRUE(POPUPS::currentWindow()) << "the jump window is shown";
    EXPECT_TRUE(std::dynamic_pointer_cast<Maproom3JumpPopup>(POPUPS::currentWindow()));
    EXPECT_TRUE(screen.draws(*POPUPS::currentWindow()));
    ASSERT_TRUE(answerQueuedWindow(screen)) << "the jump window closes by its own button";
    second(screen, "on the map after the jump window");
    ASSERT_FALSE(locked);
    ASSERT_TRUE(screen.press(*hud->enterBaseButton()));
  }
  ASSERT_TRUE(runUntil([] { return GLOBAL::mode() == "build" && yardOpen() && BASE::isMainYard(); }, 30000));
  for (int s = 0; s < 10 && !locked; ++s) {
    answerQueuedWindow(screen);
    second(screen, "at home after the attack");
  }
  ASSERT_FALSE(locked);
  ASSERT_TRUE(UI_BOTTOM::_mc() && UI_BOTTOM::_mc()->bBuild);
  EXPECT_TRUE(screen.reachable(*UI_BOTTOM::_mc()->bBuild)) << screen.whyNotReached(*UI_BOTTOM::_mc()->bBuild);

  // What the attack left stored, brought back by a restart: a fresh client logged in on it.
  ASSERT_TRUE(settle());
  stage->removeChildren();
  GameContext::reset();
  timers.reset();
  runTimers();
  start(settingsFor(*server, player.token));
  ASSERT_TRUE(runUntil(hudOpen, 30000)) << "the yard opened after the restart";
  ScreenPlayer again(stage, [this] { frame(); });
  // The front page is read and closed by its close box: its news' own button leads on (a
  // building's news to the build menu), not home.
  const auto readAndClose = [](ScreenPlayer& p) {
    const auto w = std::dynamic_pointer_cast<clips::LibraryClip>(POPUPS::currentWindow());
    if (w && w->artName() == FrontPageGraphic::kArt)
      for (const DisplayObjectPtr& c : p.controlsIn(*w))
        if (c->name() == "bClose") return p.press(*c);
    return answerQueuedWindow(p);
  };
  for (int s = 0; s < 10 && !locked; ++s) {
    readAndClose(again);
    second(again, "after the restart");
  }
  ASSERT_FALSE(locked);
  ASSERT_TRUE(UI_BOTTOM::_mc() && UI_BOTTOM::_mc()->bBuild);
  EXPECT_TRUE(again.reachable(*UI_BOTTOM::_mc()->bBuild)) << again.whyNotReached(*UI_BOTTOM::_mc()->bBuild);
}

INSTANTIATE_TEST_SUITE_P(Cells, HexTakeoverWindows,
                         ::testing::Values(Taken{"resource", EnumYardType::RESOURCE, TUTORIAL::_endstage},
                                           Taken{"fortification", EnumYardType::FORTIFICATION, TUTORIAL::_endstage},
                                           Taken{"fortificationInTutorial", EnumYardType::FORTIFICATION, 110}),
                         [](const ::testing::TestParamInfo<Taken>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace qf::test
