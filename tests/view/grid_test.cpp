// The isometric projection and the placement grid.
#include "rendering/GRID.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "yard_view_fixture.hpp"

namespace qf {
namespace {

// Builds the grid anew after the view's own set-up, so blocks made in one test do not reach the
// next.
class GridTest : public test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    GRID::CreateGrid();
  }
};

TEST_F(GridTest, ProjectionCases) {
  // The projection is sx = x - y and sy = (x + y) / 2 - z. In these cases a half goes down: x 5
  // gives 2.5 and becomes 2, x -3 gives -1.5 and becomes -2.
  struct Iso {
    double x, y, z, sx, sy;
  } toIso[] = {{10, 0, 0, 10, 5}, {0, 10, 0, -10, 5}, {5, 0, 0, 5, 2},
               {0, 0, 3, 0, -3},  {-3, 0, 0, -3, -2}, {7, 2, 0, 5, 4}};
  for (const Iso& c : toIso) EXPECT_EQ(GRID::ToISO(c.x, c.y, c.z), (Point{c.sx, c.sy})) << c.x << "," << c.y;
  // The lost half can be recovered, because x + y is odd exactly when sx is odd. For (5, 2) the
  // sum is 2 * 2 + 1 = 5 and the difference is 5, so x is 5 and y is 0.
  struct Back {
    double sx, sy, x, y;
  } fromIso[] = {{10, 5, 10, 0}, {5, 2, 5, 0}, {-5, 2, 0, 5}, {0, 0, 0, 0}, {-3, -2, -3, 0}};
  for (const Back& c : fromIso)
    EXPECT_EQ(GRID::FromISO(c.sx, c.sy), (Point{c.x, c.y})) << c.sx << "," << c.sy;
}

TEST_F(GridTest, WholeYardPointsRoundTrip) {
  // The steps cover both signs and odd as well as even sums, so points whose half was cut are
  // included.
  for (int x = -37; x <= 37; x += 1)
    for (int y = -41; y <= 41; y += 3) {
      Point s = GRID::ToISO(x, y, 0);
      ASSERT_EQ(GRID::FromISO(s.x, s.y), (Point{double(x), double(y)})) << x << "," << y;
    }
}

TEST_F(GridTest, BlockedAtTheEdges) {
  GRID::Block({0, 0, 5, 5}, true);  // the cell of the yard origin (260, 260)
  // A cell index is (coordinate + 1300) / 5 cut to a whole number: 4 gives 260 and 5 gives 261,
  // while 1299 gives 519, the last column, and 1300 falls outside. With bounded set, the yard's
  // own limits of -500 to 499 and -400 to 399 apply as well; ignoreBounds lifts those but never
  // the grid's limits.
  struct Case {
    Point p;
    bool bounded, ignoreBounds;
    int state;
  } cases[] = {
      {{-1300, -1300}, false, false, FREE},
      {{-1302, 0}, false, false, FREE},  // still column 0: cut toward zero
      {{-1305, 0}, false, false, OUTSIDE_GRID},
      {{1299, 0}, false, false, FREE},
      {{1300, 0}, false, false, OUTSIDE_GRID},
      {{0, 1300}, false, false, OUTSIDE_GRID},
      {{0, 0}, false, false, BLOCKED},
      {{4, 4}, false, false, BLOCKED},
      {{5, 0}, false, false, FREE},
      {{499, 0}, true, false, FREE},
      {{500, 0}, true, false, OUTSIDE_YARD},
      {{-500, 0}, true, false, FREE},
      {{-501, 0}, true, false, OUTSIDE_YARD},
      {{0, 399}, true, false, FREE},
      {{0, 400}, true, false, OUTSIDE_YARD},
      {{500, 0}, true, true, FREE},
      {{0, 0}, true, true, BLOCKED},
      {{1300, 0}, true, true, OUTSIDE_GRID},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GRID::Blocked(c.p, c.bounded, c.ignoreBounds), c.state)
        << c.p.x << "," << c.p.y << " bounded " << c.bounded << " ignore " << c.ignoreBounds;
}

TEST_F(GridTest, FootprintsBlockAndFree) {
  // Footprint rectangles are in yard units, but the position passed with them, like the x and y
  // given to Block, is a projected point. That is why ToISO is used throughout.
  std::vector<Rect> square{{0, 0, 40, 40}};
  Point a = GRID::ToISO(100, 100, 0);
  EXPECT_FALSE(GRID::FootprintBlocked(square, a, true));
  GRID::Block({a.x, a.y, 40, 40}, true);
  EXPECT_TRUE(GRID::FootprintBlocked(square, a, true));
  // Touching edges do not overlap; one cell of overlap does.
  EXPECT_FALSE(GRID::FootprintBlocked(square, GRID::ToISO(140, 100, 0)));
  // From 135 the square shares just the cell 135 to 139 with the blocked one, in both directions.
  EXPECT_TRUE(GRID::FootprintBlocked(square, GRID::ToISO(135, 135, 0)));
  EXPECT_EQ(GRID::Blocked({139, 139}), BLOCKED);
  EXPECT_EQ(GRID::Blocked({140, 100}), FREE);

  // A second footprint sharing cells: freeing it frees the shared cells too.
  Point b = GRID::ToISO(120, 120, 0);
  GRID::Block({b.x, b.y, 40, 40}, true);
  GRID::Block({b.x, b.y, 40, 40}, false);
  // (125, 125) lay in both squares and is free now, while (110, 110) belonged to the first alone.
  // Cells hold a state, not a count of their users.
  EXPECT_EQ(GRID::Blocked({125, 125}), FREE);
  EXPECT_EQ(GRID::Blocked({110, 110}), BLOCKED);
}

TEST_F(GridTest, OverhangingFootprintsAreBlocked) {
  std::vector<Rect> square{{0, 0, 20, 20}};
  // A 20-unit square at 1290 would end at 1310, past 1300. At 1280 it ends exactly on the edge and
  // still fits.
  EXPECT_TRUE(GRID::FootprintBlocked(square, GRID::ToISO(1290, 0, 0))) << "past the grid";
  EXPECT_FALSE(GRID::FootprintBlocked(square, GRID::ToISO(1280, 0, 0)));
  EXPECT_TRUE(GRID::FootprintBlocked(square, GRID::ToISO(490, 0, 0), true)) << "past the yard";
  EXPECT_FALSE(GRID::FootprintBlocked(square, GRID::ToISO(490, 0, 0), true, true));
  // Blocking past the grid's edge writes nothing and does not fail.
  GRID::Block({GRID::ToISO(1290, 1290, 0).x, GRID::ToISO(1290, 1290, 0).y, 40, 40}, true);
  // The last cell inside the grid is blocked even though the rest of the 40-unit square fell
  // outside.
  EXPECT_EQ(GRID::Blocked({1295, 1295}), BLOCKED);
}

// A square building that remembers where it was put. GridCost blocks at the remembered place, so
// gridMoveTo has to come first; the start value of 99999 shows whether it was ever moved.
class Box : public IGridPlaceable {
 public:
  explicit Box(double side) : rects{{0, 0, side, side}} {}
  const std::vector<Rect>& gridFootprint() const override { return rects; }
  void gridMoveTo(Point s) override { at = s; }
  void GridCost(bool block) override { GRID::Block({at.x, at.y, rects[0].width, rects[0].height}, block); }
  std::vector<Rect> rects;
  Point at{99999, 99999};
};

TEST_F(GridTest, FindSpaceTakesTheFirstFreeSpotFromTheTopCorner) {
  Box first(40);
  ASSERT_TRUE(GRID::FindSpace(first));
  // The yard is 1000 by 800 units around the origin, so its top corner is (-500, -400).
  EXPECT_EQ(first.at, GRID::ToISO(-500, -400, 0));
  EXPECT_EQ(GRID::Blocked({-500, -400}), BLOCKED);
  // The next one goes down the first column, past the 40 units the first one takes.
  Box second(40);
  ASSERT_TRUE(GRID::FindSpace(second));
  // The search walks along y before it moves on in x, so the next free place is at -400 + 40 =
  // -360.
  EXPECT_EQ(second.at, GRID::ToISO(-500, -360, 0));
}

TEST_F(GridTest, FindSpaceLeavesTheBuildingWhenNothingFits) {
  // A yard of 40 by 40 cannot hold a 60-unit box anywhere, so the search runs to its end without a
  // result.
  GLOBAL::_mapWidth() = 40;
  GLOBAL::_mapHeight() = 40;
  Box huge(60);
  EXPECT_FALSE(GRID::FindSpace(huge));
  EXPECT_EQ(huge.at, (Point{99999, 99999}));
}

}  // namespace
}  // namespace qf
