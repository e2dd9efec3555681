// The classic planner window, headless on a stage: the map's bounds and drag, picking a
// building up and setting it down, a refused drop, and the yard outlines.
#include <gtest/gtest.h>

#include "baseplanner/PLANNERPOPUP.hpp"
#include "baseplanner/plannerBuilding.hpp"
#include "planner_fixture.hpp"
#include <filesystem>

#include "platform/display/presenters.hpp"
#include "platform/display/stage.hpp"
#include "store/STORE.hpp"
#include "ui/Button.hpp"

namespace qf::test {
namespace {

using Json = value::Json;


// Runs the classic planner window on a headless stage and feeds it pointer events as a player
// would. A press, move and release go through the stage to the window, which either pans the map
// or picks up and drops a building; the checks then compare the square in the window, the building
// in the yard and PLANNER::_selected(). Carrying follows the pointer from frame to frame, so a
// move is followed by a frame before its effect is read. At the opening zoom of 0.3, 30 stage
// pixels are 100 grid units.
class ClassicWindowTest : public PlannerTest {
 protected:
  void SetUp() override {
    PlannerTest::SetUp();
    stage = std::make_shared<Stage>();
    GLOBAL::stage() = stage;
    stage->addChild(GLOBAL::_layerWindows());
  }
  // The base fixture goes first, while the window layer still has its stage; the stage's children
  // are dropped afterwards.
  void TearDown() override {
    PlannerTest::TearDown();
    stage->removeChildren();
  }
  // The reference points into PLANNER::_mc(), so it must not be used after PLANNER hides or
  // rebuilds the window.
  PLANNERPOPUP& open() {
    PLANNER::Show();
    EXPECT_TRUE(PLANNER::_mc());
    return *PLANNER::_mc();
  }
  void frame() { stage->enterFrame(); }
  // The pointer moved there, a frame after it.
  void moveTo(Point p) {
    stage->injectMouseMove(p.x, p.y);
    frame();
  }
  Point centreOf(const DisplayObject& d) const {
    const Rect r = d.getBounds(stage.get());
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // Finds the window's square for a yard building by identity, or null when the building has no
  // square.
  std::shared_ptr<plannerBuilding> squareOf(PLANNERPOPUP& w, const BFOUNDATION& b) {
    for (const auto& s : w.squares())
      if (s->_building.is(&b)) return s;
    return nullptr;
  }
  // A press, the pointer moved in steps to `to`, and a release there.
  void dragMap(Point from, Point to) {
    stage->injectMouseDown(from.x, from.y);
    // Ten steps with a frame after each make this a drag and not one jump: from 200 to 500 the
    // pointer moves 30 pixels at a time.
    for (int i = 1; i <= 10; ++i) moveTo({from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10});
    stage->injectMouseUp(to.x, to.y);
  }
  Point mapAt(PLANNERPOPUP& w) const { return {w.mcMap()->x(), w.mcMap()->y()}; }
  std::shared_ptr<Stage> stage;
};

TEST_F(ClassicWindowTest, AThousandWideYardStaysCentredAtTheSmallestZoomAndIsBoundedWhenLarger) {
  PLANNERPOPUP& w = open();
  // The map area starts at 35, 65 and is 565 by 425, so its centre is 317.5, 277.5.
  const Point centre{35 + 565 / 2.0, 65 + 425 / 2.0};
  EXPECT_EQ(mapAt(w), centre);
  dragMap({200, 200}, {500, 400});
  EXPECT_TRUE(w._dragged);
  EXPECT_EQ(mapAt(w), centre) << "300 pixels wide: centred however it is dragged";

  // The second zoom button goes one step in, from 0.3 to 0.75, where the yard is 750 pixels wide
  // and no longer fits the 565 of the map area.
  stage->injectClick(centreOf(*w.button("bZoom2")).x, centreOf(*w.button("bZoom2")).y);
  EXPECT_EQ(w._zoom, 0.75);
  EXPECT_TRUE(w.button("bZoom1")->Enabled());
  dragMap({200, 200}, {600, 200});
  // The map's x is the yard's middle. Half of 750 is 375 and a tenth is 75, together 450, so the
  // limit is 35 + 450 = 485; the 400 pixel drag from 317.5 would have reached 717.5.
  EXPECT_NEAR(mapAt(w).x, 35 + 1000 * 0.45, 1e-9) << "a tenth of the yard shows beyond its left edge";
  dragMap({600, 200}, {100, 200});
  // The same margin at the other side: the area ends at 35 + 565 = 600, so the limit is 600 - 450
  // = 150.
  EXPECT_NEAR(mapAt(w).x, 600 - 1000 * 0.45, 1e-9);
}

TEST_F(ClassicWindowTest, ZoomStepsByLabelKey) {
  struct Case {
    double from;
    const char* key;
    double to;
  };
  // The steps are 0.3, 0.75 and 1.2, and a step past either end stays there. The comparison is
  // exact, so the results must be these very values and not sums with a rounding error.
  for (const Case& c : std::vector<Case>{{0.3, "planner_zoomin_btn", 0.75}, {0.75, "planner_zoomin_btn", 1.2},
                                         {1.2, "planner_zoomin_btn", 1.2}, {1.2, "planner_zoomout_btn", 0.75},
                                         {0.75, "planner_zoomout_btn", 0.3}, {0.3, "planner_zoomout_btn", 0.3}})
    EXPECT_EQ(PLANNERPOPUP::zoomAfter(c.from, c.key), c.to) << c.from << " " << c.key;
}

TEST_F(ClassicWindowTest, ADragOverASquareNeitherPicksUpNorDrops) {
  BFOUNDATION& cannon = at(kCannon, 100, 0);
  PLANNERPOPUP& w = open();
  const Point square = centreOf(*squareOf(w, cannon)->mcSquare());
  stage->injectMouseDown(square.x, square.y);
  moveTo({square.x + 60, square.y});
  // The pointer comes back to the exact point of the press, so comparing press and release alone
  // would take this for a click. The movement in between has to be remembered.
  moveTo(square);
  stage->injectMouseUp(square.x, square.y);
  frame();
  EXPECT_FALSE(PLANNER::_selected());
  EXPECT_FALSE(cannon._moving);

  // Carrying another building, the same press, drag and release keeps carrying it.
  stage->injectClick(square.x, square.y);
  frame();
  ASSERT_TRUE(cannon._moving);
  // The press is 30 pixels beside the pick-up point, so a drop by mistake would put the cannon
  // down somewhere and clear _moving.
  stage->injectMouseDown(square.x + 30, square.y);
  moveTo({square.x + 90, square.y});
  moveTo({square.x + 30, square.y});
  stage->injectMouseUp(square.x + 30, square.y);
  frame();
  EXPECT_TRUE(PLANNER::_selected());
  EXPECT_TRUE(cannon._moving);
  EXPECT_TRUE(squareOf(w, cannon)->_dragging);
}

TEST_F(ClassicWindowTest, ThePickUpClickDoesNotDropTheNextDoes) {
  BFOUNDATION& cannon = at(kCannon, 100, 0);
  PLANNERPOPUP& w = open();
  auto square = squareOf(w, cannon);
  const Point p = centreOf(*square->mcSquare());
  stage->injectClick(p.x, p.y);
  EXPECT_TRUE(PLANNER::_selected());
  EXPECT_TRUE(cannon._moving);
  // A frame passes before the check, so a carry that had been ended by its own pick-up click would
  // show here.
  frame();
  EXPECT_TRUE(square->_dragging) << "the click that picked it up reached the window too";
  moveTo({p.x + 30, p.y});  // 100 grid units at 0.3
  EXPECT_EQ((Point{square->x(), square->y()}), (Point{200, 0}));
  stage->injectClick(p.x + 30, p.y);
  EXPECT_FALSE(PLANNER::_selected());
  EXPECT_FALSE(cannon._moving);
  // The building in the yard and the square in the window are separate objects; the drop must
  // bring both to the new place.
  EXPECT_EQ(gridPoint(cannon), (Point{200, 0}));
  EXPECT_EQ((Point{square->x(), square->y()}), (Point{200, 0}));
}

TEST_F(ClassicWindowTest, ABlockedDropReturnsBuildingAndSquare) {
  BFOUNDATION& cannon = at(kCannon, 100, 0);
  // This second cannon stands exactly where the first one will be dropped: 100 + 30 / 0.3 = 200.
  at(kCannon, 200, 0);
  PLANNERPOPUP& w = open();
  auto square = squareOf(w, cannon);
  const Point p = centreOf(*square->mcSquare());
  stage->injectClick(p.x, p.y);
  frame();
  moveTo({p.x + 30, p.y});
  // The blocked marker must show during the carry, before the drop, and be gone once the square is
  // back.
  EXPECT_TRUE(square->mcSquare()->child<DisplayObject>("mcBlocked")->visible());
  stage->injectClick(p.x + 30, p.y);
  EXPECT_FALSE(cannon._moving);
  EXPECT_EQ(gridPoint(cannon), (Point{100, 0}));
  EXPECT_EQ((Point{square->x(), square->y()}), (Point{100, 0}));
  EXPECT_FALSE(square->mcSquare()->child<DisplayObject>("mcBlocked")->visible());
}

TEST_F(ClassicWindowTest, OutlinesFollowTheBoughtExpansions) {
  struct Case {
    Json storeData;
    // Index 0 belongs to outline mc1. A yard without enlargements shows its own outline fully and
    // the next one at half strength; with six bought, the seventh is the last, so nothing comes
    // after it and the expand button is off.
    std::vector<double> alpha;  // per outline, 0 for hidden
    bool expandEnabled;
  };
  const std::vector<Case> cases = {
      {Json::object(), {1, 0.5, 0, 0, 0, 0, 0}, true},
      {Json{{"ENL", {{"q", 6}}}}, {0, 0, 0, 0, 0, 0, 1}, false},
  };
  for (const Case& c : cases) {
    STORE::_storeData() = c.storeData;
    // The window has to be opened after the store data changes, so that it is built from the new
    // count.
    PLANNERPOPUP& w = open();
    for (int n = 1; n <= 7; ++n) {
      const auto outline = w.mcMap()->child<DisplayObject>("mc" + std::to_string(n));
      EXPECT_EQ(outline->visible(), c.alpha[n - 1] > 0) << n;
      if (outline->visible()) {
        EXPECT_EQ(outline->alpha(), c.alpha[n - 1]) << n;
      }
    }
    EXPECT_TRUE(w.button("bExpand")->visible());
    EXPECT_EQ(w.button("bExpand")->Enabled(), c.expandEnabled);
    // Show() does nothing while a planner is open, so without this the second case would look at
    // the first one's window.
    PLANNER::Hide();
  }
}

TEST_F(ClassicWindowTest, DrawnTheSquaresShowTheirKindsOverTheMap) {
  at(kHall, -100, -100);
  at(kCannon, 100, 0);
  at(kHammock, 0, 200);
  PLANNERPOPUP& w = open();
  // Switches the ranges on, so the picture is drawn with them.
  w.ToggleRanges();
  HeadlessPresenter presenter(*stage, *clock);
  presenter.present(stage->render());
  // The folder must exist before the picture is written into it.
  std::filesystem::create_directories(QF_SHOTS_DIR);
  presenter.writeLastFramePng(std::string(QF_SHOTS_DIR) + "/classic-planner.png");
  const BitmapData& shot = presenter.lastFrame();
  const auto pixelAt = [&](Point p) { return shot.getPixel(static_cast<int>(p.x), static_cast<int>(p.y)); };
  const auto red = [](std::uint32_t rgb) { return static_cast<int>((rgb >> 16) & 0xFF); };
  const auto green = [](std::uint32_t rgb) { return static_cast<int>((rgb >> 8) & 0xFF); };
  for (const auto& square : w.squares()) {
    // The sample is taken at the middle of the square, away from its border.
    const std::uint32_t rgb = pixelAt(centreOf(*square->mcSquare()));
    if (square->_building->_type == kCannon) {
      // The channels are compared with a margin instead of an exact colour, so blending with what
      // lies beneath does not decide the result.
      EXPECT_GT(red(rgb), green(rgb) + 40) << std::hex << rgb;
    }
    if (square->_building->_type == kHammock) {
      EXPECT_GT(green(rgb), red(rgb) + 20) << std::hex << rgb;
    }
  }
}

}  // namespace
}  // namespace qf::test
