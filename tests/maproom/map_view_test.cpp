// The neighbour map's board view and mini map over a real layer: the board's limits and
// blocked ground, the ease to a yard and where it starts, the drag, and the mini map's dots,
// click and rectangle, with the tutorial's mouse rule.
#include "maproom/views/MapView.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "maproom/Obstruction.hpp"
#include "maproom/PlayerLayer.hpp"
#include "maproom/views/BaseMarkers.hpp"
#include "platform/display/stage.hpp"
#include "platform/fx/display_filters.hpp"
#include "platform/fx/ease.hpp"
#include "progression/TUTORIAL.hpp"
#include "ui/ui_fixture.hpp"

namespace qf::maproom {
namespace {

using Json = value::Json;

// The view's rectangle is 700 by 385 at the view's origin, so the board's corner travels from
// (700 - 1760, 385 - 1760) to (0, 0).
constexpr double kLeftmost = 700 - 1760, kTopmost = 385 - 1760;

// The fixture puts a real layer and a real view on the stage, without a server. Replies are made
// up by the helpers and merged by hand, and time moves only when a test advances it.
class MapViewTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GLOBAL::t() = 5000;
    // A stage past the limits these tests probe, 110 for the mouse and 130 for the start base, so
    // tutorial rules apply only where a test sets a lower one.
    TUTORIAL::_stage() = 200;
    // The register of blocked ground is static and would otherwise carry over from one test to the
    // next; TearDown clears it as well.
    Obstruction::Clear();
    layer = std::make_shared<PlayerLayer>(14, 14, "");  // the player on (15, 15)
    // The layer is initialised before the view takes it over, since Setup() centres and attaches
    // what is already there.
    layer->init();
    view = MapView::getInstance();
    view->Setup(layer);
    // The view has to be on the stage for injected mouse events and screenshots to reach it.
    GLOBAL::_layerWindows()->addChild(view);
  }
  void TearDown() override {
    // existing() is asked instead of getInstance(), which would create a new view only to clear
    // it. A test may already have cleared its own.
    if (auto v = MapView::existing()) v->Clear();
    Obstruction::Clear();
    UiTest::TearDown();
  }
  static Json neighbour(std::int64_t baseid, std::int64_t seed, int isFriend = 0) {
    return Json{{"baseid", baseid}, {"basename", "N" + std::to_string(baseid) + "'s Yard"},
                {"baseseed", seed}, {"level", 10},
                {"saved", 0},       {"attackpermitted", 1},
                {"trucestate", ""}, {"friend", isFriend}};
  }
  // Tribes are marked by "wm" and are merged from their own list, so they end up in basesWM and
  // not among the neighbours.
  static Json tribe(std::int64_t baseid, const std::string& name) {
    return Json{{"baseid", baseid}, {"basename", name}, {"level", 20}, {"wm", 1}, {"friend", 0}};
  }
  // A reply merged and announced as the layer does after a fetch.
  void merge(const Json& bases, const Json& tribes = Json::array()) {
    // Create() merges the records, and the event then tells the view that data has come. The first
    // such event starts an ease to the start base, so many tests advance 600 ms after it to let
    // that finish.
    layer->Create(Json{{"error", 0}, {"bases", bases}, {"wmbases", tribes}});
    Event complete(PlayerLayer::kComplete);
    layer->dispatchEvent(complete);
    view->miniMap->Update(layer->basesForeign, layer->basesWM);
  }
  // Tweens move only when the tweener is updated, and it reads the clock, so the time is set
  // first. Drags are stepped by nextFrame() instead.
  void advance(int ms) {
    clock->advance(ms);
    GLOBAL::tweener().update();
  }
  Point shellAt() const { return {view->shell->x(), view->shell->y()}; }
  // Where the view puts the board to show a marker in its middle, 30 pixels up.
  static Point centredOn(const BoardMarker& m) {
    // The middle of the view is (350, 192.5). A marker at (1419, 1419) gives x = 350 - 1419 =
    // -1069 and y = 192.5 - 1419 - 30 = -1256.5, cut toward zero to -1256. The limits are not
    // applied here; clampBoard() does that.
    return {std::trunc(350 - m.x()), std::trunc(192.5 - m.y() - 30)};
  }
  // The board's position is negative or zero on both axes, so the far limit is the lower bound and
  // 0 the upper one.
  static Point clampBoard(Point p) {
    return {std::clamp(p.x, kLeftmost, 0.0), std::clamp(p.y, kTopmost, 0.0)};
  }
  // A stage point over the bare board.
  Point boardPoint(double x, double y) {
    // The point is hit-tested before use, so a marker or the mini map lying over it shows up as a
    // failure here and not as a drag that never starts.
    EXPECT_TRUE(view->map_mc->contains(stage->hitTarget(x, y))) << x << ", " << y << " is not on the board";
    return {x, y};
  }

  std::shared_ptr<PlayerLayer> layer;
  std::shared_ptr<MapView> view;
};

TEST_F(MapViewTest, ScrollToPlacesTheBoardByFractionsOfItsTravelClampedUnlessAskedAndWhole) {
  // Half of the travel is 1060 / 2 = 530 across and 1375 / 2 = 687.5 down, and the half pixel is
  // dropped.
  EXPECT_EQ(shellAt(), (Point{-530, -687})) << "set up on the middle, cut toward zero";
  struct Case {
    double fx, fy;
    bool unclamped;
    // For 0.25 and 0.75 the travel gives -265 and -1031.25, cut to -1031. Fractions outside 0 to 1
    // are held at the nearest end, unless the flag is set: then 2 gives twice the travel, -2120.
    Point at;
  } cases[] = {
      {0, 0, false, {0, 0}},
      {1, 1, false, {kLeftmost, kTopmost}},
      {0.25, 0.75, false, {-265, -1031}},
      {1.5, -2, false, {kLeftmost, 0}},
      {2, 0, true, {-2120, 0}},
  };
  for (const Case& c : cases) {
    view->scrollTo(c.fx, c.fy, c.unclamped);
    EXPECT_EQ(shellAt(), c.at) << c.fx << ", " << c.fy;
  }
  // A position the drag made, sent back as its fraction, lands on the same pixel.
  const double f = -331.0 / (700 - 1760);
  // Dividing and multiplying again can leave a value a hair above -331, and a bare cut toward zero
  // would then show -330. The board would creep by a pixel each time the position came back from
  // the mini map.
  view->scrollTo(f, 0);
  EXPECT_EQ(view->shell->x(), -331);
}

TEST_F(MapViewTest, TheBoardIsSeenThroughItsRectangleAndItsBlockedGroundIsRegistered) {
  EXPECT_EQ(view->view.width, 700);
  EXPECT_EQ(view->view.height, 385);
  // The art's own mask clip is hidden, and the shell is cut by its mask to the view's rectangle
  // instead.
  EXPECT_FALSE(view->child<DisplayObject>("mask_mc")->visible());
  ASSERT_TRUE(view->shell->mask());
  // Measured in the view's space, because the mask must stay still while the shell moves beneath
  // it.
  const Rect mask = view->shell->mask()->getBounds(view.get());
  EXPECT_EQ(mask.x, 0);
  EXPECT_EQ(mask.y, 0);
  EXPECT_EQ(mask.width, 700);
  EXPECT_EQ(mask.height, 385);
  EXPECT_EQ(layer->mapWidth, 1500);
  EXPECT_EQ(layer->parent(), view->shell.get());
  // A higher child index is drawn later, so the yards appear over the ground.
  EXPECT_GT(view->shell->getChildIndex(layer.get()), view->shell->getChildIndex(view->map.get())) << "above the board";

  const auto& board = *view->map_mc;
  ASSERT_GT(board.numChildren(), 1);
  // Child 0 of the board is the ground. Every other child marks a blocked area, which is why the
  // register is one shorter than the list of children.
  ASSERT_EQ(Obstruction::Obstructions().size(), static_cast<std::size_t>(board.numChildren() - 1));
  for (int i = 1; i < board.numChildren(); ++i) {
    const DisplayObjectPtr area = board.getChildAt(i);
    SCOPED_TRACE(area->name());
    // The areas are registered in child order, so child i is found at i - 1.
    const Rect r = Obstruction::Obstructions()[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(r.x, area->x());
    EXPECT_EQ(r.y, area->y());
    // The areas only serve as shapes to measure and are hidden once registered.
    EXPECT_FALSE(area->visible());
    EXPECT_TRUE(Obstruction::pointIsBlocked(r.x + r.width / 2, r.y + r.height / 2));
  }
  EXPECT_TRUE(board.getChildAt(0)->visible()) << "the ground itself is no obstruction";

  // A second opening starts from an empty register.
  view->Clear();
  view = MapView::getInstance();
  // A new layer is needed as well, because Clear() empties the old one and takes it off the view.
  layer = std::make_shared<PlayerLayer>(14, 14, "");
  layer->init();
  view->Setup(layer);
  EXPECT_EQ(Obstruction::Obstructions().size(), static_cast<std::size_t>(view->map_mc->numChildren() - 1));
}

TEST_F(MapViewTest, TheStartBaseIsTheFirstTribeDuringTheTutorialAndTheEaseIsHalfASecondQuadOut) {
  // Two tribes are merged so that the first one being picked is a real choice.
  merge(Json::array({neighbour(5, 7)}), Json::array({tribe(1, "Kozu"), tribe(2, "Legion")}));
  struct Case {
    int stage;
    // The change lies between 129, the last stage that starts on the tribe, and 130, the first
    // that starts on the player.
    std::shared_ptr<BoardMarker> start;
  } cases[] = {{120, layer->basesWM[0]}, {129, layer->basesWM[0]}, {130, layer->player}, {200, layer->player}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    TUTORIAL::_stage() = c.stage;
    advance(600);  // the ease the reply started
    // Each case begins from the middle again, so the ease has a known start that does not depend
    // on the case before.
    view->scrollTo(0.5, 0.5);
    EXPECT_EQ(view->startBase(), c.start);
    view->onAdd();
    // Both ends are noted before any time passes. The target is clamped, since a marker close to
    // the edge cannot be brought to the middle.
    const Point from = shellAt(), to = clampBoard(centredOn(*c.start));
    advance(250);
    // Quadratic ease-out is 1 - (1 - t) squared, so after 250 of 500 ms the board has covered 0.75
    // of the way and not half.
    const double eased = fx::ease::quadOut(0.5);
    // On the way the position is not cut to whole pixels, hence the small tolerance; at the end it
    // must match exactly.
    EXPECT_NEAR(view->shell->x(), from.x + (to.x - from.x) * eased, 1e-6);
    EXPECT_NEAR(view->shell->y(), from.y + (to.y - from.y) * eased, 1e-6);
    EXPECT_NEAR(view->miniMap->pctX, (view->shell->x()) / (700 - 1760), 1e-9) << "the mini map follows";
    advance(250);
    EXPECT_EQ(shellAt(), to);
    EXPECT_FALSE(view->scrolling());
  }
}

TEST_F(MapViewTest, TheFirstDataScrollsToTheStartBaseOnceAndLaterRepliesLeaveTheBoardAlone) {
  TUTORIAL::_stage() = 120;
  layer->_wmbToDisplay = 1;
  merge(Json::array(), Json::array({tribe(1, "Kozu")}));
  EXPECT_TRUE(view->gotFirstData);
  advance(600);
  const Point tribeView = centredOn(*layer->basesWM[0]);
  EXPECT_EQ(shellAt(), tribeView);
  // The board is moved away by hand, so a second scroll to the start base would be noticed.
  view->scrollTo(0, 0);
  // Even an empty reply announces itself in the same way, but the first data has been dealt with
  // and must not pull the board back.
  merge(Json::array());
  advance(600);
  EXPECT_EQ(shellAt(), (Point{0, 0}));
}

TEST_F(MapViewTest, AMarkerNearACornerStopsTheBoardAtItsLimitAndNoMarkerMeansTheTopLeft) {
  merge(Json::array({neighbour(15, 15)}));
  advance(600);
  ASSERT_EQ(layer->basesForeign.size(), 1u);
  const auto& corner = layer->basesForeign[0];
  // The wanted position would be 350 - 40 = 310 and 192.5 - 60 - 30 = 102.5. Both are past the
  // upper limit, so each axis is held at 0.
  corner->setPosition(40, 60);  // further into the corner than the layer's margin lets a yard stand
  view->scrollToBase(corner);
  advance(500);
  EXPECT_EQ(shellAt(), (Point{0, 0})) << "held at (L, T)";

  view->scrollToBase(layer->player);  // drawn at (1419, 1419): only the left edge reaches its limit
  advance(500);
  // Across, the wanted -1069 is held at -1060; down, -1256 is within the limit of -1375 and is
  // used as it is. The axes are clamped independently.
  EXPECT_EQ(shellAt(), (Point{kLeftmost, -1256}));
  EXPECT_DOUBLE_EQ(view->miniMap->pctX, 1);
  EXPECT_DOUBLE_EQ(view->miniMap->pctY, -1256 / kTopmost);

  view->scrollToBase(nullptr);
  advance(500);
  // Without a marker the board goes to the top left, though the 30 pixels that place a marker
  // above the middle still apply.
  EXPECT_EQ(shellAt(), (Point{0, -30}));
}

TEST_F(MapViewTest, ScrollingToABaseIdFindsItsNeighbourMarkerOrDoesNothing) {
  merge(Json::array({neighbour(20, 40), neighbour(33, 21)}), Json::array({tribe(7, "Dread")}));
  view->scrollTo(0.5, 0.5);
  view->scrollToBaseId(33);
  advance(500);
  EXPECT_EQ(shellAt(), clampBoard(centredOn(*layer->markerFor(33))));
  const Point before = shellAt();
  // Only neighbours are searched, so the tribe's id finds nothing although its marker is on the
  // board. The view must then neither move nor fail.
  for (std::int64_t missing : {999, 7}) {  // unknown, and a tribe's id
    view->scrollToBaseId(missing);
    advance(500);
    EXPECT_EQ(shellAt(), before) << missing;
  }
}

TEST_F(MapViewTest, OnlyANeighboursMarkerGetsRingsOnTheMiniMap) {
  merge(Json::array({neighbour(20, 40, 1), neighbour(33, 21)}), Json::array({tribe(7, "Dread")}));
  const MiniMap& mini = *view->miniMap;
  advance(600);
  // The tutorial is over at stage 200, so the first data scrolls to the player's own yard, which
  // draws no rings.
  ASSERT_EQ(mini.rings->numChildren(), 0) << "the first data went to the player's yard";
  view->scrollToBase(layer->basesWM[0]);
  view->scrollToBase(layer->player);
  EXPECT_EQ(mini.rings->numChildren(), 0);

  const double s = mini.scale();
  // One neighbour is a friend and the other is not, and both get rings.
  for (const auto& marker : {layer->basesForeign[0], layer->basesForeign[1]}) {
    view->scrollToBase(marker);
    ASSERT_GT(mini.rings->numChildren(), 0);
    // A new burst is added on top, so the last child belongs to the scroll just made.
    const DisplayObjectPtr burst = mini.rings->getChildAt(mini.rings->numChildren() - 1);
    EXPECT_EQ(burst->x(), std::trunc(marker->x() * s - 0.5));
    EXPECT_EQ(burst->y(), std::trunc(marker->y() * s - 0.5));
  }
  // No time has passed between the two scrolls, so the first burst is still there beside the
  // second.
  EXPECT_EQ(mini.rings->numChildren(), 2);
  pass(1500);
  advance(1100);
  EXPECT_EQ(mini.rings->numChildren(), 0) << "three rings each, gone once grown";
}

TEST_F(MapViewTest, ADragMovesTheBoardAQuarterOfTheWayEachFrameWithinItsLimitsUntilTheRelease) {
  view->scrollTo(0.5, 0.5);
  const Point start = shellAt();
  const Point press = boardPoint(100, 200);
  stage->injectMouseDown(press.x, press.y);
  EXPECT_TRUE(view->dragging());
  // The move alone does not shift the board; the drag is worked out once per frame, so nextFrame()
  // has to follow.
  stage->injectMouseMove(press.x + 100, press.y - 50);
  nextFrame();
  EXPECT_EQ(shellAt(), (Point{start.x + 28, start.y - 14}));
  EXPECT_NEAR(view->miniMap->pctX, (start.x + 28) / (700 - 1760), 1e-9);
  for (int i = 0; i < 60; ++i) nextFrame();
  // The tolerances differ because of the cut toward zero. Across, the board moves toward zero and
  // the cut helps it along; down, it moves away from zero and the cut eats the last small steps,
  // leaving it up to 3 pixels short.
  EXPECT_NEAR(view->shell->x(), start.x + 100, 1);
  EXPECT_NEAR(view->shell->y(), start.y - 50, 3);

  // Far past the corner: the board stops at its limits. Each step is cut toward zero, so
  // towards the far limits it comes to rest within 3 pixels.
  stage->injectMouseMove(press.x + 5000, press.y + 5000);
  for (int i = 0; i < 80; ++i) nextFrame();
  EXPECT_EQ(shellAt(), (Point{0, 0}));
  stage->injectMouseMove(press.x - 5000, press.y - 5000);
  for (int i = 0; i < 80; ++i) nextFrame();
  const Point rest = shellAt();
  // The rest position is checked from both sides: never beyond the limit, and no more than 3
  // pixels before it.
  EXPECT_GE(rest.x, kLeftmost);
  EXPECT_GE(rest.y, kTopmost);
  EXPECT_LE(rest.x - kLeftmost, 3);
  EXPECT_LE(rest.y - kTopmost, 3);

  // The release is at an unrelated place, which must neither matter for ending the drag nor move
  // the board there.
  stage->injectMouseUp(20, 20);
  EXPECT_FALSE(view->dragging());
  stage->injectMouseMove(300, 300);
  nextFrame();
  EXPECT_EQ(shellAt(), rest) << "the board stays where the last step left it";
}

TEST_F(MapViewTest, APressDuringTheEaseStopsItWhereItIs) {
  merge(Json::array({neighbour(20, 40)}));
  view->scrollTo(0, 0);
  view->scrollToBase(layer->player);
  advance(200);
  const Point midway = shellAt();
  ASSERT_TRUE(view->scrolling());
  stage->injectMouseDown(300, 100);
  EXPECT_FALSE(view->scrolling());
  stage->injectMouseUp(300, 100);
  // This would be more than enough to finish the ease, so an unchanged position shows that it was
  // ended and not merely paused.
  advance(500);
  EXPECT_EQ(shellAt(), midway);
}

TEST_F(MapViewTest, BelowStage110TheMouseOnlyStopsTheEase) {
  // 109 is the last stage at which the player may not move the board with the mouse.
  TUTORIAL::_stage() = 109;
  view->scrollTo(0, 0);
  // Scrolling started by the game itself still works at this stage; only the player's mouse is
  // limited.
  view->scrollToBase(layer->player);
  advance(200);
  const Point midway = shellAt();
  const Point press = boardPoint(300, 100);
  stage->injectMouseDown(press.x, press.y);
  EXPECT_FALSE(view->scrolling()) << "the press still stops the scroll";
  EXPECT_FALSE(view->dragging());
  stage->injectMouseMove(press.x + 200, press.y + 200);
  for (int i = 0; i < 10; ++i) nextFrame();
  stage->injectMouseUp(press.x + 200, press.y + 200);
  EXPECT_EQ(shellAt(), midway);

  // Neither a click on the mini map nor its rectangle moves anything.
  const MiniMap& mini = *view->miniMap;
  const Rect bg = onStage(*mini.background());
  // The click goes near the bottom right corner of the mini map, far from where the board stands,
  // so any response would show as a clear movement.
  stage->injectClick(bg.x + bg.width - 5, bg.y + bg.height - 5);
  advance(400);
  // The rectangle is measured after the click has had time to act, so the check at the end is
  // about the drag alone.
  const Rect sel = onStage(*mini.selector);
  stage->injectMouseDown(sel.x + 3, sel.y + 3);
  EXPECT_FALSE(mini.dragging());
  stage->injectMouseMove(sel.x + 60, sel.y + 60);
  nextFrame();
  stage->injectMouseUp(sel.x + 60, sel.y + 60);
  EXPECT_EQ(shellAt(), midway);
  EXPECT_EQ(onStage(*mini.selector).x, sel.x);
}

TEST_F(MapViewTest, TheMiniMapDrawsADotPerMarkerInItsColourAndThePlayersYellowDot) {
  merge(Json::array({neighbour(20, 40, 1), neighbour(33, 21), neighbour(41, 3)}), Json::array({tribe(7, "Dread")}));
  // A neighbour with no place on the board: every cell blocked.
  Obstruction::Register(Rect{0, 0, 3000, 3000});
  // The first three neighbours got their places before the ground was blocked and keep them. Only
  // yard 77 has to look for one now and finds none.
  merge(Json::array({neighbour(20, 40, 1), neighbour(33, 21), neighbour(41, 3), neighbour(77, 5)}));
  // The record is kept even without a marker, so a yard being known does not mean that it can be
  // drawn or scrolled to.
  ASSERT_TRUE(layer->recordFor(77));
  ASSERT_FALSE(layer->markerFor(77));

  const MiniMap& mini = *view->miniMap;
  const double s = mini.scale();
  // The mini map is 160 wide for a board of 1760, a scale of 1 to 11, so a marker at 1419 lands on
  // 129.
  EXPECT_DOUBLE_EQ(s, 160.0 / 1760);
  ASSERT_EQ(mini.dots().size(), 4u) << "three neighbours and the tribe; none for the yard off the board";
  // The dots come in this order: the neighbours as the layer lists them, then the tribes. Colours
  // and markers below are matched by index.
  const std::uint32_t colours[] = {MiniMap::kFriendColour, MiniMap::kNeighbourColour, MiniMap::kNeighbourColour,
                                   MiniMap::kTribeColour};
  const std::vector<PlayerLayer::MarkerPtr> markers = {layer->basesForeign[0], layer->basesForeign[1],
                                                       layer->basesForeign[2], layer->basesWM[0]};
  for (std::size_t i = 0; i < markers.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(mini.dots()[i].colour, colours[i]);
    // Neighbour and tribe dots are drawn 2 pixels up and left of the scaled position, while the
    // player's dot begins exactly on it.
    EXPECT_DOUBLE_EQ(mini.dots()[i].at.x, markers[i]->x() * s - 2);
    EXPECT_DOUBLE_EQ(mini.dots()[i].at.y, markers[i]->y() * s - 2);
  }
  const Rect tribeDot = mini.tribeDots->getBounds(mini.tribeDots.get());
  EXPECT_NEAR(tribeDot.width, 3, 0.01);
  const Rect me = mini.playerDot->getBounds(mini.playerDot.get());
  EXPECT_NEAR(me.x, layer->player->x() * s, 0.01);
  EXPECT_NEAR(me.y, layer->player->y() * s, 0.01);
  EXPECT_NEAR(me.width, 5, 0.01);

  // On the screen: the tribe's dot is red, the player's yellow.
  const BitmapData& frame = shoot("mini_map_dots");
  // The pixel is read from the middle of the 3 pixel dot, 1.5 in from its corner, to stay clear of
  // softened edges. The player's dot is 5 wide, hence 2.5 below.
  const Point tribeOnStage = mini.tribeDots->localToGlobal({tribeDot.x + 1.5, tribeDot.y + 1.5});
  // The mask drops the alpha byte, so only the colour is compared.
  EXPECT_EQ(frame.getPixel32(static_cast<int>(tribeOnStage.x), static_cast<int>(tribeOnStage.y)) & 0xFFFFFF, 0xFF0000u);
  const Point meOnStage = mini.playerDot->localToGlobal({me.x + 2.5, me.y + 2.5});
  EXPECT_EQ(frame.getPixel32(static_cast<int>(meOnStage.x), static_cast<int>(meOnStage.y)) & 0xFFFFFF, 0xFFFF00u);
}

TEST_F(MapViewTest, TheDotLayersAreKeptAsPicturesUntilTheNextReply) {
  merge(Json::array({neighbour(20, 40), neighbour(33, 21)}), Json::array({tribe(7, "Dread")}));
  const MiniMap& mini = *view->miniMap;
  auto& dots = fx::effectsOf(*mini.neighbourDots);
  ASSERT_TRUE(dots.cacheAsBitmap());
  ASSERT_TRUE(fx::effectsOf(*mini.tribeDots).cacheAsBitmap());
  shoot("dots_1");
  // The first shot fills the cache. The count is noted afterwards because only further renders
  // matter.
  const int drawn = dots.contentRenders();
  view->scrollTo(0.2, 0.7);  // the board moves, the dots do not
  shoot("dots_2");
  shoot("dots_3");
  EXPECT_EQ(dots.contentRenders(), drawn);
  merge(Json::array({neighbour(20, 40), neighbour(33, 21), neighbour(52, 9)}));
  shoot("dots_4");
  // Exactly one more: the new dot has to appear, but a reply must not make the layer redraw on
  // every frame.
  EXPECT_EQ(dots.contentRenders(), drawn + 1);
}

TEST_F(MapViewTest, AClickOnTheMiniMapEasesItsRectangleAndTheBoardToThatPlace) {
  const MiniMap& mini = *view->miniMap;
  const Rect bg = onStage(*mini.background());
  view->scrollTo(0, 0);
  view->miniMap->scrollTo(0, 0);
  // Half the width and a quarter of the height are clicked, so the fractions to reach are 0.5 and
  // 0.25. Two different values would expose swapped axes.
  stage->injectClick(bg.x + bg.width / 2, bg.y + bg.height / 4);
  advance(150);
  // After 150 ms the ease is under way but not done, which the two bounds check without fixing its
  // exact curve.
  EXPECT_GT(mini.pctX, 0.3);
  EXPECT_LT(mini.pctX, 0.5);
  EXPECT_EQ(view->shell->x(), std::trunc(mini.pctX * (700 - 1760))) << "the board follows every step";
  advance(200);
  EXPECT_DOUBLE_EQ(mini.pctX, 0.5);
  EXPECT_DOUBLE_EQ(mini.pctY, 0.25);
  // A quarter of 1375 is 343.75, which is cut to -343.
  EXPECT_EQ(shellAt(), (Point{-530, std::trunc(0.25 * (385 - 1760))}));
  // The rectangle can travel only the mini map's width less its own, so the fraction 0.5 is half
  // of that and not the middle of the background.
  const double travel = mini.background()->width() - mini.selector->width();
  EXPECT_NEAR(mini.selector->x(), mini.background()->x() + 0.5 * travel, 1e-9);
}

TEST_F(MapViewTest, DraggingTheRectangleScrollsTheBoardToItsPlaceEachFrame) {
  MiniMap& mini = *view->miniMap;
  view->scrollTo(0, 0);
  mini.scrollTo(0, 0);
  const Rect sel = onStage(*mini.selector);
  const double travelX = mini.background()->width() - mini.selector->width();
  // The press is 5 pixels inside the rectangle, and that grip is kept: moving the mouse by 40
  // moves the rectangle by 40, without a jump to the pointer.
  stage->injectMouseDown(sel.x + 5, sel.y + 5);
  ASSERT_TRUE(mini.dragging());
  stage->injectMouseMove(sel.x + 5 + 40, sel.y + 5);
  nextFrame();
  EXPECT_DOUBLE_EQ(mini.selector->x(), 40);
  EXPECT_DOUBLE_EQ(mini.pctX, 40 / travelX);
  EXPECT_EQ(view->shell->x(), std::trunc(40 / travelX * (700 - 1760)));
  // Past the edge: the rectangle stops a pixel beyond its travel and the board at its limit.
  stage->injectMouseMove(sel.x + 500, sel.y + 500);
  nextFrame();
  // One pixel past the travel makes the fraction slightly more than 1. The board clamps it, so it
  // stops exactly at its limit.
  EXPECT_DOUBLE_EQ(mini.selector->x(), travelX + 1);
  EXPECT_EQ(shellAt(), (Point{kLeftmost, kTopmost}));
  stage->injectMouseMove(sel.x - 500, sel.y - 500);
  nextFrame();
  EXPECT_EQ(shellAt(), (Point{0, 0}));
  stage->injectMouseUp(0, 0);
  EXPECT_FALSE(mini.dragging());
  stage->injectMouseMove(sel.x + 60, sel.y + 60);
  nextFrame();
  EXPECT_EQ(shellAt(), (Point{0, 0}));
}

TEST_F(MapViewTest, ClearTakesEverythingOffAndLetsBothInstancesGo) {
  merge(Json::array({neighbour(20, 40)}));
  // An ease is started and left running, so Clear() has to stop it as well.
  view->scrollToBase(layer->player);
  // Clear() lets go of these objects, so the test holds them itself to be able to look at them
  // afterwards.
  const auto shell = view->shell;
  const auto mini = view->miniMap;
  view->Clear();
  EXPECT_FALSE(view->scrolling());
  EXPECT_FALSE(shell->parent());
  EXPECT_FALSE(mini->parent());
  EXPECT_FALSE(layer->parent());
  // The layer is emptied along with the view, so it cannot be handed to another view as it is.
  EXPECT_TRUE(layer->basesAll.empty());
  EXPECT_FALSE(MapView::existing());
  EXPECT_FALSE(MiniMap::existing());
  // The test still holds the old view, so its address cannot be used again and the comparison is
  // meaningful. The new instance is cleared by TearDown.
  EXPECT_NE(MapView::getInstance(), view);
}

}  // namespace
}  // namespace qf::maproom
