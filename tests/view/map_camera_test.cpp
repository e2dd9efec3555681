// The yard scene: layers, the canvas and its render handler, the camera and the view rectangle.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/sprite.hpp"
#include "rendering/MAP.hpp"
#include "yard_view_fixture.hpp"

namespace qf {
namespace {

class MapTest : public test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    // Build hangs the ground on this layer, so it has to be in place before a test calls build().
    GLOBAL::_layerMap() = std::make_shared<Sprite>();
    GLOBAL::stage()->addChild(GLOBAL::_layerMap());
  }
  // One ground image: no noise masks to make.
  MAP& build() { return MAP::Build("crater"); }
  // Moves the ground itself and leaves the camera's target alone; a test that goes on to call
  // Scroll sets tx and ty as well, or the ground would ease towards the old target.
  static void groundAt(double x, double y) { MAP::_GROUND()->setPosition(x, y); }
  static Point ground() { return {MAP::_GROUND()->x(), MAP::_GROUND()->y()}; }
};

TEST_F(MapTest, SceneLayout) {
  MAP& map = build();
  ASSERT_TRUE(MAP::inited());
  auto& g = MAP::_GROUND();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->parent(), GLOBAL::_layerMap().get());
  // The middle of the 760 by 670 screen.
  EXPECT_EQ(ground(), (Point{380, 335}));
  ASSERT_EQ(g->numChildren(), 11);
  EXPECT_EQ(g->getChildAt(0), map.canvasContainer());
  // This offset ties the two coordinate systems together: a ground point (x, y) is canvas pixel (x
  // + 1997, y + 997).
  EXPECT_EQ(map.canvasContainer()->x(), -1997);
  EXPECT_EQ(map.canvasContainer()->y(), -997);
  EXPECT_EQ(g->getChildAt(1), MAP::_UNDERLAY());
  EXPECT_EQ(g->getChildAt(5), MAP::_BUILDINGTOPS());
  EXPECT_EQ(g->getChildAt(10), MAP::_EFFECTSTOP());
  EXPECT_TRUE(MAP::_BUILDINGTOPS()->mouseChildren());
  EXPECT_FALSE(MAP::_BUILDINGTOPS()->mouseEnabled());
  EXPECT_FALSE(MAP::_PROJECTILES()->mouseChildren());
  EXPECT_EQ(MAP::_CREEPSMC()->parent(), nullptr);
  EXPECT_EQ(map.canvas()->width(), MAP::MAP_WIDTH);
  EXPECT_EQ(map.canvas()->height(), MAP::MAP_HEIGHT);
  // The ground-effects item is the first unsorted item, at the canvas corner, depth 0.
  ASSERT_FALSE(RasterData::unsortedData().empty());
  EXPECT_EQ(RasterData::unsortedData()[0], MAP::effectsRasterData().get());
  EXPECT_EQ(*MAP::effectsRasterData()->pt(), (Point{0, 0}));
}

TEST_F(MapTest, RenderEventPaintsTheViewAndClearLetsGo) {
  MAP& map = build();
  // Holding the old canvas to the end keeps its address in use, so the last check cannot be fooled
  // by a new canvas allocated in the same place.
  BitmapDataPtr canvas = map.canvas();
  MAP::effectsBMD()->fillRect(MAP::effectsBMD()->rect(), 0xFF336699);
  // Screen point (0, 0) sits at canvas (1997 - 380, 997 - 335).
  RasterData::create(std::make_shared<BitmapData>(4, 4, true, 0xFFFF0000),
                     std::make_shared<Point>(Point{1617, 662}), 5);
  GLOBAL::stage()->enterFrame();
  GLOBAL::stage()->invalidate();
  const BitmapData& frame = GLOBAL::stage()->render();
  EXPECT_EQ(canvas->getPixel32(1617, 662), 0xFFFF0000u);
  // Canvas (1997, 997) is the ground's origin, shown at screen (380, 335), well away from the red
  // square, so the effects colour shows there.
  EXPECT_EQ(canvas->getPixel32(1997, 997), 0xFF336699u);
  EXPECT_EQ(canvas->getPixel32(10, 10), 0xFF000000u) << "off screen is not painted";
  EXPECT_EQ(frame.getPixel32(1, 1), 0xFFFF0000u);
  EXPECT_EQ(frame.getPixel32(759, 669), 0xFF336699u) << "the screen's far corner is painted";

  RasterData::clearAll();
  MAP::Clear();
  EXPECT_FALSE(MAP::inited());
  EXPECT_FALSE(MAP::_GROUND());
  EXPECT_EQ(GLOBAL::_layerMap()->numChildren(), 0);
  GLOBAL::stage()->invalidate();
  GLOBAL::stage()->render();  // no handler left to run
  MAP& next = build();
  EXPECT_TRUE(MAP::inited());
  EXPECT_NE(next.canvas(), canvas);
}

TEST_F(MapTest, ClampLimitsOfTheDesignLayout) {
  struct Case {
    bool zoomed;
    double minX, maxX, minY, maxY;
  } cases[] = {{false, -1235, 1995, -315, 990}, {true, -237, 997, 177, 495}};
  for (const Case& c : cases) {
    // Targets far outside on either side come back as the limits themselves.
    double tx = -1e6, ty = -1e6;
    MAP::clampTarget(tx, ty, 760, 670, c.zoomed);
    EXPECT_EQ(tx, c.minX) << c.zoomed;
    EXPECT_EQ(ty, c.minY) << c.zoomed;
    tx = 1e6, ty = 1e6;
    MAP::clampTarget(tx, ty, 760, 670, c.zoomed);
    EXPECT_EQ(tx, c.maxX) << c.zoomed;
    EXPECT_EQ(ty, c.maxY) << c.zoomed;
    // Inside the limits of both cases, though near the zoomed minimum of 177 for y, so the target
    // must come back unchanged.
    tx = 100, ty = 200;
    MAP::clampTarget(tx, ty, 760, 670, c.zoomed);
    EXPECT_EQ(tx, 100);
    EXPECT_EQ(ty, 200);
  }
  // A stage wider than 3990 pixels: the bounds cross and the lower one wins for x.
  double tx = 0, ty = 0;
  // The lower x limit is -1615 plus half the stage width: 380 - 1615 = -1235 in the cases above,
  // 2000 - 1615 = 385 here.
  MAP::clampTarget(tx, ty, 4000, 670, false);
  EXPECT_EQ(tx, -1615 + 2000);
}

TEST_F(MapTest, TenPixelDragIsAClickElevenIsADrag) {
  build();
  auto& stage = *GLOBAL::stage();
  for (int distance : {10, 11}) {
    // The mouse has to be in place before Click, which takes the start of the drag from where the
    // mouse is.
    stage.injectMouseMove(300, 300);
    MAP::Click();
    stage.injectMouseMove(300 + distance, 300);
    MAP::Scroll();
    // The distance is kept squared: 10 pixels give 100 and are still a click, 11 give 121 and
    // count as a drag.
    EXPECT_EQ(MAP::camera().dragDistance, distance * distance);
    EXPECT_EQ(MAP::camera().dragged, distance > 10) << distance;
    MAP::Release();
    EXPECT_FALSE(MAP::camera().dragging);
  }
  // A real release on the stage ends the drag.
  stage.injectMouseMove(300, 300);
  MAP::Click();
  // MAP::Release is not called here: the stage's own mouse event has to reach the camera.
  stage.injectMouseUp(300, 300);
  EXPECT_FALSE(MAP::camera().dragging);
  // The HUD may forbid drag scrolling.
  MAP::hooks().scrollMap = [] { return false; };
  MAP::Click();
  EXPECT_FALSE(MAP::camera().dragging);
}

TEST_F(MapTest, DragMovesTheTargetWithTheMouse) {
  build();
  auto& stage = *GLOBAL::stage();
  stage.injectMouseMove(300, 300);
  MAP::Click();
  stage.injectMouseMove(340, 280);
  MAP::Scroll();
  // The ground started at (380, 335) and the mouse moved by (40, -20), which gives a target of
  // (420, 315). The check is on the target, since the ground only eases towards it.
  EXPECT_EQ(MAP::camera().tx, 420);
  EXPECT_EQ(MAP::camera().ty, 315);
}

TEST_F(MapTest, EasingSteps) {
  build();
  auto& c = MAP::camera();
  struct Case {
    Point from, target, after;
  } cases[] = {
      {{0, 0}, {4, -4}, {0, 0}},  // both within 4: the ground does not move
      {{0, 0}, {5, 3}, {2, 3}},   // 5 on one axis moves 2; the other lands on its target
      {{10, 10}, {10, 60}, {10, 35}},
  };
  for (const Case& k : cases) {
    groundAt(k.from.x, k.from.y);
    c.tx = k.target.x;
    c.ty = k.target.y;
    MAP::Scroll();
    EXPECT_EQ(ground(), k.after) << k.target.x << "," << k.target.y;
  }
  groundAt(0, 0);
  c.tx = 100;
  c.ty = 0;
  // A step covers half the gap, rounded down: from 25 it moves 12 and leaves 13, then 6 leaves 7,
  // then 3 leaves 4. A gap of 4 is close enough to stop, so the last two steps change nothing.
  for (double expectGap : {50, 25, 13, 7, 4, 4, 4}) {
    MAP::Scroll();
    EXPECT_EQ(100 - ground().x, expectGap);
  }
}

TEST_F(MapTest, FocusMovesAtOnceUnlessCatchingUp) {
  build();
  MAP::Focus(100, 50);
  EXPECT_EQ(ground(), (Point{380 - 100, 335 - 50}));
  GLOBAL::_catchup() = true;
  // If this call were obeyed the ground would return to (380, 335); staying at (280, 285) shows
  // that it was ignored.
  MAP::Focus(0, 0);
  EXPECT_EQ(ground(), (Point{280, 285}));
  MAP::FocusTo(0, 0, 0.4);
  EXPECT_FALSE(MAP::camera().autoScroll);
}

TEST_F(MapTest, FocusToTweensAndThenTheClampPullsBack) {
  build();
  int refreshes = 0, done = 0;
  MAP::hooks().updateAllRasterData = [&] { ++refreshes; };
  MAP::FocusTo(-3000, 0, 0.4, 0, 0, true, [&] { ++done; });
  EXPECT_TRUE(MAP::camera().autoScroll);
  // Half of the 0.4 seconds, so the ground must be strictly between its start and its end.
  clock->advance(200);
  GLOBAL::tweener().update();
  MAP::Scroll();  // the tween owns the ground: the easing step leaves it
  double mid = ground().x;
  EXPECT_GT(mid, 380);
  EXPECT_LT(mid, 3380);
  clock->advance(300);
  GLOBAL::tweener().update();
  // 380 + 3000 = 3380, beyond the clamp's 1995, since the tween does not clamp. With y 0 FocusTo
  // ends at 340, whereas Focus would give 335.
  EXPECT_EQ(ground(), (Point{3380, 340}));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(MAP::camera().autoScroll);
  EXPECT_GT(refreshes, 1);
  // With the tween over, Scroll eases the ground back to the clamped target. Halving the gap of
  // 1385 takes about nine steps to come within 4, where easing stops, so 40 are plenty and the
  // checks allow 4 either way.
  for (int i = 0; i < 40; ++i) MAP::Scroll();
  EXPECT_LE(ground().x, 1995 + 4);
  EXPECT_GE(ground().x, 1995 - 4);
}

TEST_F(MapTest, FocusTweenEndingAfterClearDoesNothing) {
  build();
  int done = 0;
  MAP::FocusTo(100, 100, 0.4, 0, 0, true, [&] { ++done; });
  MAP::Clear();
  // Well past the tween's 0.4 seconds. Clear has let go of the ground, so a tween still running
  // would have nothing to move, and its callback must not fire either.
  clock->advance(1000);
  GLOBAL::tweener().update();
  EXPECT_EQ(done, 0);
}

TEST_F(MapTest, ViewRectangleCoversTheScreen) {
  MAP& map = build();
  groundAt(380, 335);
  MAP::resizeViewRect();
  // The margin of 32 lies wholly on the left and top: x runs from 1585 to 1585 + 792 = 2377, which
  // is exactly the screen's right edge on the canvas.
  EXPECT_EQ(map.viewRect(), (Rect{1997 - 380 - 32, 997 - 335 - 32, 760 + 32, 670 + 32}));
  // Zoomed out: every screen pixel maps inside the rectangle.
  MAP::_GROUND()->setScale(0.5);
  groundAt(500, 300);
  MAP::resizeViewRect();
  const Rect& v = map.viewRect();
  for (Point s : {Point{0, 0}, Point{759, 669}, Point{0, 669}, Point{759, 0}}) {
    // Undoes the ground's position and scale, then adds the canvas offset: screen (0, 0) becomes
    // canvas (997, 397).
    double cx = (s.x - 500) / 0.5 + 1997, cy = (s.y - 300) / 0.5 + 997;
    EXPECT_TRUE(v.contains(cx, cy)) << s.x << "," << s.y;
  }
  // The screen's width doubles at half scale, 760 / 0.5 = 1520, but the margin stays at 32 canvas
  // pixels.
  EXPECT_EQ(v.width, 1520 + 32);
}

}  // namespace
}  // namespace qf
