// The map window's hex range query and the range glow: the rings' fixed order, their sizes,
// every entry at its ring's distance, the wrap at the world's seams, and what glows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom_advanced/MapRoomPopup.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Hex steps between two offset positions (odd columns half a cell lower), without wrapping.
int hexDistance(Point a, Point b) {
  auto cube = [](Point p) {
    const long long x = static_cast<long long>(p.x), row = static_cast<long long>(p.y);
    const long long z = row - (x - (x & 1)) / 2;
    return std::pair<long long, long long>{x, z};
  };
  const auto [ax, az] = cube(a);
  const auto [bx, bz] = cube(b);
  const long long dx = ax - bx, dz = az - bz, dy = -dx - dz;
  return static_cast<int>(std::max({std::llabs(dx), std::llabs(dy), std::llabs(dz)}));
}

std::vector<Point> offsets(int x, int y, int k) {
  std::vector<Point> out;
  for (const Point& p : MapRoomPopup::RingPositions(x, y, k)) out.push_back(Point{p.x - x, p.y - y});
  return out;
}

class HexRangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameContext::reset();
    GLOBAL::_mapHome() = Point{-1, -1};
  }
  void TearDown() override { GameContext::reset(); }
  // A field of cells covering the square [x0, x0 + n) × [y0, y0 + n), land unless listed.
  void field(int x0, int y0, int n) {
    for (int x = x0; x < x0 + n; ++x)
      for (int y = y0; y < y0 + n; ++y) window._cells.push_back(cell(x % 100, y % 100, Json{{"i", 120}}));
  }
  static std::shared_ptr<MapRoomCell> cell(int x, int y, const Json& record) {
    auto c = std::make_shared<MapRoomCell>();
    c->setCellXY(x, y);
    c->Setup(record);
    return c;
  }
  std::shared_ptr<MapRoomCell> at(int x, int y) {
    for (const auto& c : window._cells)
      if (c->X == x && c->Y == y) return c;
    return nullptr;
  }
  MapRoomPopup window;
};

TEST_F(HexRangeTest, RingsHaveTheirFixedOrder) {
  using P = std::vector<Point>;
  EXPECT_EQ(offsets(51, 50, 1), (P{{-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {0, 1}, {1, 0}}));
  EXPECT_EQ(offsets(50, 50, 1), (P{{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 1}, {1, 0}}));
  EXPECT_EQ(offsets(51, 50, 2), (P{{0, -2}, {1, -1}, {2, -1}, {2, 0}, {2, 1}, {1, 2}, {0, 2}, {-1, 2}, {-2, 1},
                                   {-2, 0}, {-2, -1}, {-1, -1}}));
  EXPECT_EQ(offsets(50, 50, 2), (P{{0, -2}, {1, -2}, {2, -1}, {2, 0}, {2, 1}, {1, 1}, {0, 2}, {-1, 1}, {-2, 1},
                                   {-2, 0}, {-2, -1}, {-1, -2}}));
  const P odd4 = offsets(51, 50, 4), even4 = offsets(50, 50, 4);
  EXPECT_EQ(P(odd4.begin(), odd4.begin() + 6), (P{{0, -4}, {-1, -3}, {-2, -3}, {-3, -2}, {-4, -2}, {-4, -1}}));
  EXPECT_EQ(P(odd4.end() - 4, odd4.end()), (P{{4, -2}, {3, -2}, {2, -3}, {1, -3}}));
  EXPECT_EQ(P(even4.begin(), even4.begin() + 4), (P{{0, -4}, {-1, -4}, {-2, -3}, {-3, -3}}));
  EXPECT_EQ(P(even4.end() - 3, even4.end()), (P{{3, -3}, {2, -3}, {1, -4}}));
  // From ring 7 on: six sides, the first down the east column from the NE corner.
  EXPECT_EQ(offsets(51, 50, 7)[0], (Point{7, -3}));
  EXPECT_EQ(offsets(50, 50, 7)[0], (Point{7, -4}));
}

TEST_F(HexRangeTest, EveryRingHoldsItsCellsOnceAtItsDistance) {
  for (int x : {50, 51})
    for (int k = 1; k <= 14; ++k) {
      SCOPED_TRACE(std::to_string(x) + " ring " + std::to_string(k));
      const std::vector<Point> ring = MapRoomPopup::RingPositions(x, 50, k);
      ASSERT_EQ(ring.size(), static_cast<std::size_t>(6 * k));
      std::set<std::pair<double, double>> seen;
      for (const Point& p : ring) {
        EXPECT_EQ(hexDistance(Point{static_cast<double>(x), 50}, p), k) << p.x << "," << p.y;
        seen.insert({p.x, p.y});
      }
      EXPECT_EQ(seen.size(), ring.size());
    }
}

TEST_F(HexRangeTest, TheQueryListsRingAfterRing) {
  EXPECT_TRUE(window.GetCellsInRange(5, 5, 0).empty());
  EXPECT_EQ(window.GetCellsInRange(5, 5, 10).size(), 330u);
  const std::vector<CellData> twelve = window.GetCellsInRange(5, 5, 12);
  ASSERT_EQ(twelve.size(), 468u);
  for (int k = 1; k <= 12; ++k)
    for (int i = 3 * k * (k - 1); i < 3 * k * (k + 1); ++i) EXPECT_EQ(twelve[static_cast<std::size_t>(i)].range, k);
}

TEST_F(HexRangeTest, TheSeamsWrapAndOnlyTheFieldAndTheHomeAreFound) {
  field(95, 95, 10);  // columns 95..99 and 0..4, rows likewise
  const std::vector<CellData> around = window.GetCellsInRange(0, 0, 1);
  ASSERT_EQ(around.size(), 6u);
  // From an even column at the corner: NW is (99, 99), N is (0, 99).
  EXPECT_EQ(around[0].cell, at(99, 99));
  EXPECT_EQ(around[1].cell, at(0, 99));
  for (const CellData& e : around) EXPECT_NE(e.cell, nullptr);
  // Off the field: no cell, but the home yard is found there.
  EXPECT_EQ(window.GetCellsInRange(50, 50, 1)[0].cell, nullptr);
  GLOBAL::_homeBaseID() = 4;
  const auto home = cell(49, 49, Json{{"b", 2}, {"bid", 4}, {"i", 120}});
  ASSERT_EQ(MapRoom::homeCell(), home.get());
  EXPECT_EQ(window.GetCellsInRange(50, 50, 1)[0].cell, home);
}

TEST_F(HexRangeTest, TheFlingersOfThePlayersYardsLightWhatTheyReach) {
  field(40, 40, 30);
  // An own main yard with flinger 1 (range 4) at (50, 50), an own outpost with flinger 3
  // (range 3) at (60, 50), water at (52, 50), a foreign yard with a flinger at (45, 45).
  at(50, 50)->Setup(Json{{"b", 2}, {"mine", 1}, {"f", 1}, {"i", 120}});
  at(60, 50)->Setup(Json{{"b", 3}, {"mine", 1}, {"f", 3}, {"i", 120}});
  at(52, 50)->Setup(Json{{"i", 90}});
  at(45, 45)->Setup(Json{{"b", 2}, {"f", 5}, {"i", 120}});
  at(50, 51)->_over = true;
  window.UpdateRange();
  EXPECT_TRUE(at(50, 50)->_inRange);
  EXPECT_EQ(at(50, 50)->_glowAlpha, 0.5);
  EXPECT_TRUE(at(54, 50)->_inRange);  // four steps east
  EXPECT_FALSE(at(55, 50)->_inRange);
  EXPECT_FALSE(at(52, 50)->_inRange);  // water never glows
  EXPECT_EQ(at(52, 50)->_glowAlpha, 0);
  EXPECT_TRUE(at(50, 51)->_inRange);
  EXPECT_EQ(at(50, 51)->_glowAlpha, 0.5);  // under the pointer: kept
  EXPECT_TRUE(at(57, 50)->_inRange);  // the outpost's
  EXPECT_FALSE(at(42, 45)->_inRange);  // the foreign flinger lights nothing

  // While the field is dragged nothing changes, even on a cell moved meanwhile.
  window._dragged = true;
  at(54, 50)->setCellXY(69, 69);
  window.UpdateRange();
  EXPECT_TRUE(at(69, 69)->_inRange);
  window._dragged = false;
  window.UpdateRange();
  EXPECT_FALSE(at(69, 69)->_inRange);

  // In view-only mode nothing glows.
  MapRoom::_viewOnly() = true;
  window.UpdateRange();
  EXPECT_FALSE(at(50, 50)->_inRange);
  EXPECT_EQ(at(51, 50)->_glowAlpha, 0);
}

TEST_F(HexRangeTest, AWaterCentreLightsNothingAndFarRingsGlowFaintly) {
  field(30, 30, 40);
  const auto water = at(50, 50);
  water->Setup(Json{{"i", 80}});
  window.ShowRange(*water, 3);
  EXPECT_FALSE(water->_inRange);
  EXPECT_FALSE(at(51, 50)->_inRange);
  // Ring 11 of one yard, ring 3 of another: 0.5.
  const auto far = at(40, 50), near = at(48, 50);
  window.ShowRange(*far, 12);
  EXPECT_EQ(at(51, 50)->_glowAlpha, 0.35);
  window.ShowRange(*near, 3);
  EXPECT_EQ(at(51, 50)->_glowAlpha, 0.5);
  window.ShowRange(*far, 12);
  EXPECT_EQ(at(51, 50)->_glowAlpha, 0.5);
}

}  // namespace
}  // namespace qf
