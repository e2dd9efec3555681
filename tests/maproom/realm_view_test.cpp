// The realm map's view and the shared minimap over a real board and the real renderer: the
// realm's board sizes and obstacles, the scroll to a marker (cut, then raised 30, held within
// the range, the selector following every step), the drag that is never held back and stops
// at the board's edge with the selector, the dot colours and the own yard's dot, the descent
// art's dots and fog, and the ring burst.
#include "maproom_ashdeep/MapView.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "maproom_ashdeep/BaseMarkers.hpp"
#include "maproom_ashdeep/BaseObject.hpp"
#include "maproom_ashdeep/MAPROOM_ASHDEEP.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_ashdeep/MapRoom.hpp"
#include "maproom_ashdeep/Obstruction.hpp"
#include "maproom_ashdeep/PlayerLayer.hpp"
#include "platform/display/stage.hpp"
#include "platform/fx/display_filters.hpp"
#include "progression/TUTORIAL.hpp"
#include "ui/ui_fixture.hpp"

namespace qf::maproom_ashdeep {
namespace {

using Json = value::Json;

// The view's window is 700 by 385 at its origin: the shell travels from (700 - 1600,
// 385 - 1200) to (0, 0).
constexpr double kLeftmost = 700 - 1600, kTopmost = 385 - 1200;

// Changes process-wide state. A test that wants another level calls this before open(), because
// the minimap picks its art when it is made.
void setDescent(int level) {
  MAPROOM_DESCENT::SetDescentLevel(level, false);

}

class RealmViewTest : public test::UiTest {
 protected:
  // The tutorial stage, the descent level and the bridge are all in place before open() builds the
  // view. Level 14 counts as past the descent, so the tests start with the realm's own art.
  void SetUp() override {
    UiTest::SetUp();
    GLOBAL::t() = 5000;
    TUTORIAL::_stage() = 205;
    setDescent(14);
    bridge = std::make_shared<MapRoomBridge>();
    bridge->playerBaseID = 77;
    MapRoom::BRIDGE() = bridge;
    MAPROOM_ASHDEEP::_open() = true;
    open();
  }
  // existing() may return null, so a test that has already cleared its view still gets through
  // here. The bridge, the open flag, the obstacles and the descent level are static and would
  // otherwise reach the next test.
  void TearDown() override {
    if (auto v = MapView::existing()) v->Clear();
    if (auto m = MiniMap::existing()) m->Clear();
    MapRoom::BRIDGE().reset();
    MAPROOM_ASHDEEP::_open() = false;
    Obstruction::Clear();
    setDescent(1);
    UiTest::TearDown();
  }
  // SetUp() calls this once. A test that needs another tutorial stage or descent level calls
  // view->Clear(), changes the state and calls this again, which replaces layer, view and mini
  // together. The minimap is read from the view after its Setup().
  void open() {
    layer = PlayerLayer::create();
    view = MapView::getInstance();
    view->Setup(layer);
    GLOBAL::_layerWindows()->addChild(view);
    mini = std::static_pointer_cast<MiniMap>(view->miniMap);
  }
  // The base id and the seed are separate arguments, and isFriend decides between the green and
  // the orange dot.
  static Json player(std::int64_t baseid, std::int64_t seed, int isFriend = 0) {
    return Json{{"baseid", baseid}, {"basename", "P's Realm"}, {"baseseed", seed}, {"level", 20}, {"saved", 0},
                {"attackpermitted", 1}, {"trucestate", ""},    {"friend", isFriend}};
  }
  static Json tribe(std::int64_t baseid) {
    return Json{{"baseid", baseid}, {"basename", "Zoviza"}, {"level", 20}, {"wm", 1}, {"friend", 0}};
  }
  // Plays one server reply by hand: the layer builds its markers, the completion event tells its
  // listeners, and the minimap then draws from the two marker lists. The first reply also starts a
  // scroll, so tests that measure positions let 600 ms pass first.
  void merge(const Json& bases, const Json& tribes = Json::array()) {
    layer->Create(Json{{"error", 0}, {"bases", bases}, {"wmbases", tribes}});
    Event complete(PlayerLayer::kComplete);
    layer->dispatchEvent(complete);
    mini->Update(layer->basesForeign, layer->basesWM);
  }
  // Moves the clock and updates the tweener once, without running a frame. A scroll is therefore
  // sampled exactly at the end of each step.
  void advance(int ms) {
    clock->advance(ms);
    GLOBAL::tweener().update();
  }
  Point shellAt() const { return {view->shell->x(), view->shell->y()}; }
  // Turns a point of the given object into a whole screen pixel and drops the alpha byte, so the
  // result compares directly with a 0xRRGGBB colour.
  std::uint32_t pixelAt(const BitmapData& frame, const DisplayObject& layerOf, Point local) const {
    const Point p = layerOf.localToGlobal(local);
    return frame.getPixel32(static_cast<int>(p.x), static_cast<int>(p.y)) & 0xFFFFFF;
  }

  std::shared_ptr<MapRoomBridge> bridge;
  std::shared_ptr<PlayerLayer> layer;
  std::shared_ptr<MapView> view;
  std::shared_ptr<MiniMap> mini;
};

TEST_F(RealmViewTest, TheViewSizesTheRealmsBoardRegistersItsObstaclesAndPlacesTheMinimap) {
  // The rectangle holds the shell's allowed positions, not the board: from (-900, -815), with a
  // width and height that end at (0, 0).
  EXPECT_EQ(view->hardBounds, (Rect{kLeftmost, kTopmost, 900, 815}));
  EXPECT_EQ(layer->mapWidth, 1340);
  EXPECT_EQ(layer->mapHeight, 1000);
  // Half of -900 is -450; half of -815 is -407.5, which becomes -407.
  EXPECT_EQ(shellAt(), (Point{-450, -407})) << "the middle, cut toward zero";
  ASSERT_GE(view->map_mc->numChildren(), 2);
  // Child 0 is the visible picture; each further child of the map counts as one obstacle, hence
  // the minus one.
  EXPECT_EQ(Obstruction::Obstructions().size(), static_cast<std::size_t>(view->map_mc->numChildren() - 1));
  EXPECT_TRUE(view->map_mc->getChildAt(0)->visible());
  EXPECT_FALSE(view->map_mc->getChildAt(1)->visible());
  EXPECT_EQ(mini->artName(), MiniMap::kAshdeepArt);
  EXPECT_EQ((Point{mini->x(), mini->y()}), (Point{560, 8}));
  EXPECT_EQ(mini->parent(), view.get());
  const double s = mini->scale();
  EXPECT_DOUBLE_EQ(s, mini->background()->width() / 1600);
  // The selector is the 700-wide window in minimap scale. Its height comes from 560, not from the
  // 385 that limits the shell's travel.
  EXPECT_NEAR(mini->selector->width(), 700 * s + 1, 0.01) << "with its 1-pixel outline";
  EXPECT_NEAR(mini->selector->height(), 560 * s + 1, 0.01);
}

TEST_F(RealmViewTest, ScrollingToAMarkerCutsThenRaisesHoldsItInRangeAndTheSelectorFollowsEveryStep) {
  merge(Json::array({player(1000, 77)}));
  advance(600);  // the first reply's scroll to the own yard
  const auto& marker = layer->basesForeign.at(0);  // at (490, 580)
  // Puts the shell at a known corner, so the steps below cover a real distance on both axes.
  view->scrollTo(0, 0);
  view->scrollToBase(marker);
  // 350 - 490 = -140; 192.5 - 580 = -387.5, cut to -387, then raised to -417.
  for (int step = 0; step < 5; ++step) {
    // Five steps here and one after the loop make the 600 ms a scroll takes. The fractions are
    // compared on the way, which a selector that jumps at the end would fail.
    advance(100);
    SCOPED_TRACE(step);
    // The fraction is the shell's position over its furthest position: at the target, -140 / -900
    // gives about 0.156.
    EXPECT_DOUBLE_EQ(mini->pctX, std::clamp(view->shell->x() / kLeftmost, 0.0, 1.0));
    EXPECT_DOUBLE_EQ(mini->pctY, std::clamp(view->shell->y() / kTopmost, 0.0, 1.0));
  }
  advance(100);
  EXPECT_EQ(shellAt(), (Point{-140, -417}));
  EXPECT_EQ(mini->rings->numChildren(), 1) << "a player's marker is pointed out";

  // Near the corner the target stops at the range's edge; no marker aims at (0, -30).
  view->scrollToBase(layer->player);  // (740, 200): y 192.5 - 200 = -7.5, cut -7, raised -37
  // Horizontally the own yard gives 350 - 740 = -390, which is inside the range and stays as it
  // is.
  advance(600);
  EXPECT_EQ(shellAt(), (Point{-390, -37}));
  // Without a marker the target is the top left corner, and the raise of 30 still applies, giving
  // (0, -30).
  view->scrollToBase(nullptr);
  advance(600);
  EXPECT_EQ(shellAt(), (Point{0, -30}));
}

TEST_F(RealmViewTest, DuringTheTutorialAFirstReplyWithoutTribesAimsAtTheTopLeft) {
  // The view from SetUp() was made at stage 205, so it is cleared and built again at stage 100.
  view->Clear();
  TUTORIAL::_stage() = 100;
  open();
  // Starts from the middle, so that ending at (0, -30) shows the empty reply really moved the
  // board.
  view->scrollTo(0.5, 0.5);
  merge(Json::array());
  advance(600);
  EXPECT_EQ(shellAt(), (Point{0, -30}));
}

TEST_F(RealmViewTest, ADragIsNeverHeldBackAndStopsAtTheBoardsEdgeWithTheSelector) {
  // Stage 0 is the very start of the tutorial, and the drag has to work there as well.
  TUTORIAL::_stage() = 0;
  view->scrollTo(0.5, 0.5);
  const Point start = shellAt();
  stage->injectMouseDown(100, 200);
  ASSERT_TRUE(view->dragging());
  stage->injectMouseMove(200, 150);
  nextFrame();
  // The pointer moved by (100, -50), and one frame carries the shell 28 percent of that way: 28
  // and -14. The board trails the pointer instead of jumping to it.
  EXPECT_EQ(shellAt(), (Point{start.x + 28, start.y - 14}));
  // The pointer goes thousands of pixels past the range, and 80 frames give the trailing shell
  // time to come to rest at the limit.
  stage->injectMouseMove(5100, 5200);
  for (int i = 0; i < 80; ++i) nextFrame();
  EXPECT_EQ(shellAt(), (Point{0, 0}));
  EXPECT_EQ(mini->selector->x(), mini->background()->x());
  EXPECT_EQ(mini->selector->y(), mini->background()->y());
  stage->injectMouseMove(-5000, -5000);
  for (int i = 0; i < 80; ++i) nextFrame();
  const Point rest = shellAt();
  EXPECT_GE(rest.x, kLeftmost);
  EXPECT_GE(rest.y, kTopmost);
  // At this far corner the shell may rest up to 3 pixels short of the limit, but it must not pass
  // it. At the other corner the match is exact.
  EXPECT_LE(rest.x - kLeftmost, 3);
  EXPECT_LE(rest.y - kTopmost, 3);
  // The selector's room to move is what the picture's width leaves beside it; the tiny allowance
  // below covers floating point rounding.
  const double travelX = mini->background()->width() - mini->selector->width();
  EXPECT_LE(mini->selector->x(), mini->background()->x() + travelX + 1e-9) << "the selector stops with the board";
  // Resting 3 pixels short costs 3 / 900, about 0.003, so a tolerance of 0.01 is enough.
  EXPECT_NEAR(mini->pctX, 1, 0.01);
  stage->injectMouseUp(0, 0);
  EXPECT_FALSE(view->dragging());
}

TEST_F(RealmViewTest, ASelectorWithNoRoomToTravelGivesTheFractionZero) {
  // A selector exactly as large as the small picture: nothing to divide by.
  mini->mapSize = {0, 0, 1120, 840};  // scale 1/8
  // At scale 1/8 the picture is 1120 / 8 = 140 wide. A selector of (140 - 1) * 8 = 1112 scales to
  // 139, and its outline makes it 140, leaving a travel of exactly zero.
  mini->selectorSize = {(mini->background()->width() - 1) * 8, (mini->background()->height() - 1) * 8};
  mini->Setup();
  ASSERT_EQ(mini->selector->width(), mini->background()->width()) << "with its 1-pixel outline";
  ASSERT_EQ(mini->selector->height(), mini->background()->height());
  // Starting at -1 shows that the callback really ran, since the expected value is 0.
  double sentX = -1, sentY = -1;
  mini->dragCallBack = [&](double fx, double fy) { sentX = fx, sentY = fy; };
  const Rect sel = onStage(*mini->selector);
  stage->injectMouseDown(sel.x + 3, sel.y + 3);
  ASSERT_TRUE(mini->dragging());
  stage->injectMouseMove(sel.x + 10, sel.y + 10);
  nextFrame();
  stage->injectMouseUp(sel.x + 10, sel.y + 10);
  // Dividing zero by the zero travel would give a NaN, which equals nothing and would fail here.
  EXPECT_EQ(mini->pctX, 0);
  EXPECT_EQ(mini->pctY, 0);
  EXPECT_EQ(sentX, 0);
  EXPECT_EQ(sentY, 0);
}

TEST_F(RealmViewTest, TheDotsShowFriendsGreenOthersOrangeTribesRedAndTheOwnYardYellow) {
  merge(Json::array({player(1000, 77, 1), player(1001, 5)}), Json::array({tribe(123)}));
  const double s = mini->scale();
  // Players come first in the order of the reply, then tribes. The own yard is not in this list,
  // because it has a dot object of its own.
  ASSERT_EQ(mini->dots().size(), 3u);
  EXPECT_EQ(mini->dots()[0].colour, 0x00FF00u);
  EXPECT_EQ(mini->dots()[1].colour, 0xFF9900u);
  EXPECT_EQ(mini->dots()[2].colour, 0xFF0000u);
  // This tribe's marker stands at (120, 750). Listed dots are shifted by 2 pixels up and left from
  // the scaled position, while the own yard's dot below is not shifted.
  EXPECT_DOUBLE_EQ(mini->dots()[2].at.x, 120 * s - 2);
  EXPECT_DOUBLE_EQ(mini->dots()[2].at.y, 750 * s - 2);
  const Rect me = mini->playerDot->getBounds(mini->playerDot.get());
  EXPECT_NEAR(me.x, 740 * s, 0.01);
  EXPECT_NEAR(me.y, 200 * s, 0.01);
  EXPECT_TRUE(fx::effectsOf(*mini->neighbourDots).cacheAsBitmap());
  EXPECT_TRUE(fx::effectsOf(*mini->tribeDots).cacheAsBitmap());

  // The selector (white, half seen through) to the far corner, clear of the dots.
  advance(600);
  view->scrollTo(1, 1);
  mini->scrollTo(1, 1);
  const BitmapData& frame = shoot("realm_minimap_dots");
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const Point at = mini->dots()[i].at;
    // The sample lies 1.5 pixels inside the dot, away from its edge, where the colour could be
    // blended.
    EXPECT_EQ(pixelAt(frame, *mini->neighbourDots, {at.x + 1.5, at.y + 1.5}), mini->dots()[i].colour);
  }
  const Point tribeAt = mini->dots()[2].at;
  EXPECT_EQ(pixelAt(frame, *mini->tribeDots, {tribeAt.x + 1.5, tribeAt.y + 1.5}), 0xFF0000u);
  EXPECT_EQ(pixelAt(frame, *mini->playerDot, {me.x + 2.5, me.y + 2.5}), 0xFFFF00u);
}

TEST_F(RealmViewTest, OnTheDescentArtOnlyTheDescentBasesStillAheadGetADot) {
  view->Clear();
  setDescent(5);
  open();
  ASSERT_EQ(mini->artName(), MiniMap::kDescentArt) << "chosen when the minimap is made";
  // With the descent at level 5, a dot needs a level of 5 or more, a yard still standing and an id
  // other than 200. The id 200 row would pass on its level alone.
  struct Case {
    const char* what;
    Json record;
    bool dot;
  } cases[] = {
      {"ahead", Json{{"baseid", 205}, {"level", 5}, {"destroyed", 0}}, true},
      {"deeper", Json{{"baseid", 209}, {"level", 9}, {"destroyed", 0}}, true},
      {"destroyed", Json{{"baseid", 204}, {"level", 6}, {"destroyed", 1}}, false},
      {"id 200", Json{{"baseid", 200}, {"level", 7}, {"destroyed", 0}}, false},
      {"shallower", Json{{"baseid", 203}, {"level", 4}, {"destroyed", 0}}, false},
  };
  std::vector<PlayerLayer::MarkerPtr> markers;
  for (const Case& c : cases) {
    Json r = c.record;
    r["wm"] = 1;
    r["basename"] = "Depth";
    auto marker = WildMonsterBase::create();
    marker->Setup(BaseObject::create(r));
    // Each marker gets its own height, 100, 200 and so on, so a dot's y tells which record it
    // belongs to.
    marker->setPosition(100, 100 * static_cast<double>(markers.size() + 1));
    markers.push_back(marker);
  }
  mini->Update({}, markers);
  ASSERT_EQ(mini->dots().size(), 2u);
  const double s = mini->scale();
  EXPECT_DOUBLE_EQ(mini->dots()[0].at.y, 100 * s - 2) << cases[0].what;
  EXPECT_DOUBLE_EQ(mini->dots()[1].at.y, 200 * s - 2) << cases[1].what;
  // Once the descent is passed, every wild marker has its dot.
  setDescent(14);
  // The minimap is not rebuilt, so the descent art stays. Update() reads the level afresh and
  // replaces the earlier dots, giving five instead of two.
  mini->Update({}, markers);
  EXPECT_EQ(mini->dots().size(), markers.size());
}

TEST_F(RealmViewTest, TheFogStandsByTheDescentLevelHeldToItsTable) {
  struct Case {
    int level;
    double y;
  } cases[] = {{0, 25}, {1, 25}, {2, 35}, {6, 148}, {7, 190}, {13, 190}};
  // Levels 0 and 1 share a line, and so do 7 and 13, which shows levels outside 1 to 7 being held
  // to the nearest end.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    view->Clear();
    setDescent(c.level);
    open();
    ASSERT_TRUE(mini->fog());
    EXPECT_EQ(mini->fog()->y(), c.y);
  }
  // On the screen the fog covers the small picture from its line down, and nothing beyond it.
  const BitmapData& frame = shoot("descent_minimap_fog");
  const DisplayObject& bg = *mini->background();
  const std::uint32_t above = pixelAt(frame, bg, {40, 180});
  const std::uint32_t below = pixelAt(frame, bg, {40, 200});
  // Sums the three colour channels, from 0 to 765, so the comparison does not depend on the hue.
  const auto brightness = [](std::uint32_t p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF); };
  EXPECT_GT(brightness(above), brightness(below) + 60);
  const std::uint32_t outside = pixelAt(frame, bg, {40, bg.height() + 20});
  EXPECT_NE(outside, below) << "the fog does not spill below the minimap";
  EXPECT_EQ(MiniMap::fogAt(14), 190);
}

TEST_F(RealmViewTest, ARingBurstStartsItsRingsAt0And500And1000Ms) {
  merge(Json::array({player(1000, 77)}));
  advance(600);
  // The first scroll goes to the own yard and leaves no burst, so the one counted below comes from
  // highlightBase().
  ASSERT_EQ(mini->rings->numChildren(), 0);
  mini->highlightBase(layer->basesForeign.at(0));
  ASSERT_EQ(mini->rings->numChildren(), 1);
  const auto burst = std::dynamic_pointer_cast<DisplayObjectContainer>(mini->rings->getChildAt(0));
  ASSERT_TRUE(burst);
  const double s = mini->scale();
  EXPECT_EQ(burst->x(), std::trunc(490 * s - 0.5));
  EXPECT_EQ(burst->y(), std::trunc(580 * s - 0.5));
  struct Step {
    int ms;
    int rings;
  } steps[] = {{0, 1}, {499, 1}, {1, 2}, {499, 2}, {1, 3}};
  // The steps add up, to 0, 499, 500, 999 and 1000 ms, so each new ring is checked one millisecond
  // before it is due and again when it is. Earlier rings are still there at 1000 ms.
  for (const Step& st : steps) {
    pass(st.ms);
    EXPECT_EQ(burst->numChildren(), st.rings) << "after " << st.ms;
  }
}

}  // namespace
}  // namespace qf::maproom_ashdeep
