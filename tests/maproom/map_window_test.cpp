// The map window's field against the devserver's world: its layout around a centre of
// either parity, odd world columns half a cell lower everywhere, recycling across the
// world's seams while dragging, the click threshold of a press, and the attack refusals.
#include "maproom_advanced/MapRoomPopup.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/LOGIN.hpp"
#include "support/devserver_process.hpp"
#include "support/game_roots.hpp"
#include "maproom/map_window_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

class MapWindowTest : public test::OpenMapTest {
 protected:
  void SetUp() override {
    OpenMapTest::SetUp();
    window = std::make_shared<MapRoomPopup>();
    MapRoom::_mc() = window;
  }
  MapRoomCell* at(int x, int y) {
    for (const auto& c : window->_cells)
      if (c->X == x && c->Y == y) return c.get();
    return nullptr;
  }
  // Every odd world column sits half a cell below the even columns beside it: rows are
  // whole steps of 75 pixels, so only odd columns are off the grid by half a step.
  void expectOddColumnsLower() {
    for (const auto& c : window->_cells) {
      const bool half = std::fmod(std::abs(c->posY), 75.0) == 37.5;
      EXPECT_EQ(half, c->X % 2 != 0) << c->X << "," << c->Y << " at " << c->posX << "," << c->posY;
    }
  }
  void drag(Point by, int steps = 10) {
    window->ContainerClick(Point{300, 300});
    for (int i = 1; i <= steps; ++i) window->ContainerMove(Point{300 + by.x * i / steps, 300 + by.y * i / steps});
    window->ContainerRelease();
  }

  std::shared_ptr<MapRoomPopup> window;
};

TEST_F(MapWindowTest, TheFieldIsBuiltAroundItsCentreForBothParities) {
  const struct {
    int cx;
    int column;
    Point field;
  } cases[] = {{51, 4, {209, 7}}, {50, 5, {101, 40}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cx);
    window->Setup(Point{static_cast<double>(c.cx), 50});
    window->Update();
    ASSERT_EQ(window->_cells.size(), 224u);
    EXPECT_EQ(window->_field, c.field);
    const MapRoomCell* centre = at(c.cx, 50);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->posX, std::trunc(c.column * 112.5 - 450));
    EXPECT_EQ(centre->posY, 7 * 75 - 375 + (c.column % 2 == 0 ? 37.5 : 0));
    expectOddColumnsLower();
  }
  ASSERT_TRUE(settle());
  for (const auto& c : window->_cells) EXPECT_TRUE(c->_updated);
  EXPECT_GE(at(50, 50)->cellHeight(), 40);
}

TEST_F(MapWindowTest, DraggingWestPastColumnZeroShowsTheLastColumnsAndKeepsTheStagger) {
  window->Setup(Point{1, 1});
  window->Update();
  std::set<int> before;
  for (const auto& c : window->_cells) before.insert(c->X);
  EXPECT_TRUE(before.count(99));  // the field reaches five columns left of the area
  EXPECT_FALSE(before.count(90));
  drag(Point{700, 500});
  std::set<int> columns, rows;
  for (const auto& c : window->_cells) {
    columns.insert(c->X);
    rows.insert(c->Y);
    EXPECT_GE(c->X, 0);
    EXPECT_LT(c->X, 100);
  }
  EXPECT_TRUE(columns.count(94));
  EXPECT_TRUE(columns.count(90));
  EXPECT_TRUE(rows.count(90));
  EXPECT_GT(window->resorts, 0);
  expectOddColumnsLower();
  // The recycled cells ask for their new positions' records and take them.
  ASSERT_TRUE(settle());
  for (const auto& c : window->_cells) EXPECT_TRUE(c->_updated) << c->X << "," << c->Y;
}

TEST_F(MapWindowTest, APressThatMovesTenPixelsIsStillAClick) {
  window->Setup(Point{50, 50});
  window->Update(true);
  ASSERT_TRUE(settle());
  MapRoomCell* cell = at(50, 50);
  cell->Setup(Json{{"b", 2}, {"bid", 88}, {"i", 120}});
  const struct {
    Point move;
    bool opens;
  } cases[] = {{{6, 8}, true}, {{8, 7}, false}, {{0, 0}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.move.x) + "," + std::to_string(c.move.y));
    const std::size_t shown = window->enemyPopups.size();
    window->ContainerClick(Point{200, 200});
    window->ContainerMove(Point{200 + c.move.x, 200 + c.move.y});
    cell->Click();  // the release reaches the cell before the stage
    window->ContainerRelease();
    EXPECT_EQ(window->enemyPopups.size() - shown, c.opens ? 1u : 0u);
    EXPECT_FALSE(window->_dragged);
    // Back to where it was.
    window->ContainerClick(Point{0, 0});
    window->ContainerMove(Point{-c.move.x, -c.move.y});
    window->ContainerRelease();
  }
}

TEST_F(MapWindowTest, AJumpNearTheCornerBringsItsCellsIntoTheWorld) {
  window->Setup(Point{50, 50});
  window->JumpTo(Point{0, 0});
  for (const auto& c : window->_cells) {
    EXPECT_GE(c->X, 0);
    EXPECT_LT(c->X, 100);
    EXPECT_GE(c->Y, 0);
    EXPECT_LT(c->Y, 100);
  }
  EXPECT_NE(at(0, 0), nullptr);
  EXPECT_NE(at(99, 99), nullptr);
  expectOddColumnsLower();
  ASSERT_TRUE(settle());
  for (const auto& c : window->_cells) EXPECT_TRUE(c->_updated);
}

TEST_F(MapWindowTest, AnAttackOnAProtectedOrTrucedYardOpensNothing) {
  const struct {
    const char* name;
    Json record;
    bool opens;
  } cases[] = {
      {"truce ending now", Json{{"b", 2}, {"t", 1000}}, true},
      {"truce ending later", Json{{"b", 2}, {"t", 1001}}, false},
      {"protected", Json{{"b", 2}, {"p", 1}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MapRoomCell cell;
    cell.Setup(c.record);
    const std::size_t shown = window->attackPopups.size();
    window->ShowAttack(&cell);
    EXPECT_EQ(window->attackPopups.size() - shown, c.opens ? 1u : 0u);
  }
}

}  // namespace
}  // namespace qf
