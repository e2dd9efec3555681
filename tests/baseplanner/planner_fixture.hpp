#pragma once
// A build-mode yard over the real building tables with the placement grid, the window and
// top layers, and helpers that stand buildings at grid points with their cells marked.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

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
  // The grid cells the building's footprint covers where it stands.
  static std::set<std::pair<double, double>> cellsOf(const BFOUNDATION& b) {
    std::set<std::pair<double, double>> out;
    for (const Rect& r : b._footprint) {
      const Point corner = GRID::FromISO(r.x + b.x, r.y + b.y);
      for (double dx = 0; dx < r.width; dx += GRID::kCellSize)
        for (double dy = 0; dy < r.height; dy += GRID::kCellSize) {
          const Point c = GRID::GlobalLocal({corner.x + dx, corner.y + dy}, GRID::kCellSize);
          out.emplace(c.x, c.y);
        }
    }
    return out;
  }
  static bool shareACell(const BFOUNDATION& a, const BFOUNDATION& b) {
    const auto ca = cellsOf(a), cb = cellsOf(b);
    return std::any_of(ca.begin(), ca.end(), [&](const auto& c) { return cb.count(c) > 0; });
  }
  static std::size_t blockers() { return GLOBAL::_blockerList().size(); }
};

}  // namespace qf::test
