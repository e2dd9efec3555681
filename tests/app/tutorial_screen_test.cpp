// The tutorial's bubble and arrow as a new player meets them in the whole client, through the
// stage's hit test: the welcome's two choices drawn whole inside the bubble (kept as
// build/release/test-shots/tutorial-welcome-choices.png), the full-screen choice on a window
// the system keeps at its size, a press on the arrow reaching what it points at, and the
// arrows of the bubbles with a Next button pointing at that button.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game_fixture.hpp"
#include "platform/display/presenters.hpp"
#include "progression/TUTORIAL.hpp"
#include "progression/TUTORIALARROWMC.hpp"
#include "progression/TUTORIALPOPUPMC.hpp"
#include "support/english.hpp"
#include "support/screen_player.hpp"
#include "ui/Button.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "ui/frame.hpp"
#include "windows/BUILDINGSPOPUP.hpp"
#include "yard/BUILDINGS.hpp"

namespace qf::test {
namespace {

struct TutorialScreen : GameFixture {
  std::optional<ScreenPlayer> player;
  std::optional<HeadlessPresenter> window;

  // A new player's client at a stage, its first yard open; the screen's acts each run a frame,
  // with the window system answering a full-screen request as the desktop's does.
  void newPlayerAt(int tutorialStage) {
    DevServer& server = serve();
    const DevServer::Player who = server.addPlayer("Newt");
    server.seedPlayer(who.id, 0, tutorialStage);
    runTimers();
    start(settingsFor(server, who.token));
    window.emplace(*stage, *clock);
    beside = [this] { window->pumpEvents(); };
    ASSERT_TRUE(runUntil(hudOpen, 20000));
    ASSERT_TRUE(settle());
    frames(40);
    player.emplace(stage, [this] { frames(2); });
  }
  ScreenPlayer& screen() { return *player; }

  // Where the arrow points: its origin, on the stage.
  static Point arrowTip() {
    const auto arrow = TUTORIAL::_mcArrow();
    EXPECT_TRUE(arrow && arrow->parent()) << "no arrow at " << TUTORIAL::_stage();
    return arrow ? arrow->localToGlobal({0, 0}) : Point{};
  }
  static bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  }
  static bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
  }
  // The product of the scales from the stage down to o: 1 when it is drawn at its own size.
  static double drawnScaleX(const DisplayObject& o) {
    double scale = 1;
    for (const DisplayObject* at = &o; at; at = at->parent()) scale *= at->scaleX();
    return scale;
  }
};

TEST_F(TutorialScreen, TheWelcomeShowsBothItsChoicesWholeInsideTheBubble) {
  useEnglish();
  ASSERT_NO_FATAL_FAILURE(newPlayerAt(0));
  ASSERT_EQ(TUTORIAL::_stage(), 1);
  const auto bubble = TUTORIAL::shownBubble();
  ASSERT_TRUE(bubble);
  const Rect drawnBubble = screen().onScreen(*bubble->mcBubble());
  for (const char* key : {"btn_nothanks", "btn_fullscreen"}) {
    SCOPED_TRACE(key);
    const auto label = screen().findText(english(key));
    ASSERT_TRUE(label) << "not drawn";
    EXPECT_NEAR(drawnScaleX(*label), 1, 1e-9) << "the label is squeezed";
    EXPECT_LE(label->textWidth(), label->width()) << "the label is cut";
    const DisplayObject* button = label->parent();
    ASSERT_TRUE(button);
    EXPECT_TRUE(inside(screen().onScreen(*button), drawnBubble)) << "the button hangs over the bubble's edge";
  }
  writeShotOnceDrawn("tutorial-welcome-choices.png");
  EXPECT_TRUE(screen().pressText(english("btn_nothanks")));
  EXPECT_EQ(TUTORIAL::_stage(), 31);
}

// The window system may grant full screen and keep the window at its size (a desktop without
// a window manager): the bubbles of the stages after it stay where they were, clear of the
// Build button. The player opens the build menu and closes it again, back at the Build button.
TEST_F(TutorialScreen, FullScreenOnAWindowThatKeepsItsSizeLeavesTheBuildButtonFree) {
  useEnglish();
  ASSERT_NO_FATAL_FAILURE(newPlayerAt(0));
  ASSERT_EQ(TUTORIAL::_stage(), 1);
  const int width = stage->stageWidth(), height = stage->stageHeight();
  const auto fullScreen = TUTORIAL::shownBubble()->mcButton2();
  ASSERT_TRUE(fullScreen);
  ASSERT_TRUE(screen().press(*fullScreen));
  ASSERT_TRUE(GLOBAL::isFullScreen());
  ASSERT_EQ(stage->stageWidth(), width);
  ASSERT_EQ(stage->stageHeight(), height);

  const auto& build = UI_BOTTOM::_mc()->bBuild;
  const auto buildIsFree = [&](const char* when) {
    SCOPED_TRACE(when);
    ASSERT_EQ(TUTORIAL::_stage(), 31);
    const auto bubble = TUTORIAL::shownBubble();
    ASSERT_TRUE(bubble);
    EXPECT_FALSE(overlap(screen().onScreen(*bubble->mcBubble()), screen().onScreen(*build)))
        << "the bubble lies over the Build button";
    const Point tip = arrowTip();
    EXPECT_TRUE(screen().reachesAt(*build, tip)) << screen().describe(screen().topAt(tip));
    screen().pressAt(tip);
    frames(40);  // the menu scales in
    EXPECT_TRUE(BUILDINGS::_open());
    EXPECT_EQ(TUTORIAL::_stage(), 32);
  };
  ASSERT_NO_FATAL_FAILURE(buildIsFree("after the choice"));
  const auto menuFrame = BUILDINGS::_mc() ? BUILDINGS::_mc()->findChild<qf::frame>("mcFrame") : nullptr;
  ASSERT_TRUE(menuFrame && menuFrame->closeHolder());
  ASSERT_TRUE(screen().press(*menuFrame->closeHolder()));
  frames(2);
  ASSERT_FALSE(BUILDINGS::_open());
  ASSERT_NO_FATAL_FAILURE(buildIsFree("the menu closed again"));
}

// The arrow lies over a corner of the Build button it points at; a press there is the
// button's, in the desktop client too (which has no hosting page).
TEST_F(TutorialScreen, APressOnTheArrowOverTheBuildButtonOpensTheBuildMenu) {
  ASSERT_NO_FATAL_FAILURE(newPlayerAt(31));
  ASSERT_TRUE(GLOBAL::_local());
  ASSERT_EQ(TUTORIAL::_stage(), 31);
  const auto arrow = TUTORIAL::_mcArrow();
  ASSERT_TRUE(arrow && arrow->parent());
  const auto& build = UI_BOTTOM::_mc()->bBuild;
  // A point of the button that the drawn arrow covers.
  std::optional<Point> covered;
  const Rect r = screen().onScreen(*build);
  for (double y = r.y + 1; y < r.y + r.height && !covered; y += 2)
    for (double x = r.x + 1; x < r.x + r.width && !covered; x += 2)
      if (arrow->hitTestPoint(x, y, true) && build->hitTestPoint(x, y, true)) covered = Point{x, y};
  ASSERT_TRUE(covered) << "the arrow covers no part of the button";
  EXPECT_TRUE(screen().reachesAt(*build, *covered)) << screen().describe(screen().topAt(*covered));
  screen().pressAt(*covered);
  EXPECT_TRUE(BUILDINGS::_open());
  EXPECT_EQ(TUTORIAL::_stage(), 32);
}

// The stages whose bubble has a Next button point the arrow at it: a press where the arrow
// points is the Next button's.
TEST_F(TutorialScreen, TheArrowOfABubbleWithANextButtonPointsAtTheButton) {
  ASSERT_NO_FATAL_FAILURE(newPlayerAt(44));
  for (const int at : {44, 180, 181}) {
    SCOPED_TRACE(at);
    if (TUTORIAL::_stage() != at) {
      TUTORIAL::_stage() = at;
      frames(2);
    }
    ASSERT_EQ(TUTORIAL::_stage(), at);
    const auto bubble = TUTORIAL::shownBubble();
    ASSERT_TRUE(bubble);
    frames(40);  // the arrow has dropped in
    const Point tip = arrowTip();
    EXPECT_TRUE(screen().reachesAt(*bubble->mcButton(), tip)) << "the arrow points at " << screen().describe(screen().topAt(tip));
    screen().pressAt(tip);
    EXPECT_GT(TUTORIAL::_stage(), at);
  }
}

}  // namespace
}  // namespace qf::test
