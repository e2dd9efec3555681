#pragma once
// A build-mode yard over the real building tables with the placement grid, the window and
// top layers, and helpers that stand buildings at grid points with their cells marked.
#include <gtest/gtest.h>

#include <memory>

#include "baseplanner/PLANNER.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingClasses.hpp"
#include "platform/display/sprite.hpp"
#include "rendering/GRID.hpp"
#include "shell/SOUNDS.hpp"
#include "yard/rules_fixture.hpp"

namespace qf::test {

// Building types of the main yard's table, one per planner category and then some.
inline constexpr int kHall = 14, kCannon = 20, kHammock = 63, kHorse = 27, kWall = 17, kSign = 52;

class PlannerTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    GRID::CreateGrid();
    GLOBAL::_layerWindows() = std::make_shared<Sprite>();
    GLOBAL::_layerTop() = std::make_shared<Sprite>();
    SOUNDS::state().setup = true;
    GLOBAL::_mapWidth() = 1000;
    GLOBAL::_mapHeight() = 800;
  }
  void TearDown() override {
    if (PLANNER::isOpen()) PLANNER::Hide();
    BASE::Cleanup();
    RulesTest::TearDown();
  }

  // A building of the type standing at the grid point, its cells marked on the grid.
  static BFOUNDATION& at(int type, int gx, int gy, int level = 1) {
    std::unique_ptr<BFOUNDATION> made = createBuilding(type);
    EXPECT_TRUE(made) << type;
    BFOUNDATION& b = BASE::adopt(std::move(made));
    InstanceManager::addInstance(b);
    const auto id = BASE::_buildingCount() + 1;
    b.Setup(value::Json{{"X", gx}, {"Y", gy}, {"t", type}, {"id", id}, {"l", level}});
    b.GridCost(true);
    return b;
  }
  static Point gridPoint(const BFOUNDATION& b) { return GRID::FromISO(b.x, b.y); }
  static std::size_t blockers() { return GLOBAL::_blockerList().size(); }
};

}  // namespace qf::test
