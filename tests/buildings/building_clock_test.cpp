/*
 * Restores buildings from small save records, moves their clocks by calling Tick with chosen
 * seconds, and reads back countdowns, levels and the totals of the save pass. Where a job depends
 * on a worker, the case spawns workers and sets the catch-up flag before the restore, because the
 * job looks for its worker while the record is read. The save pass also writes shared yard totals,
 * which are read after it has run.
 */
#include <gtest/gtest.h>

#include "building_fixture.hpp"
#include "catalogue/building_props.hpp"
#include "yard/QUEUE.hpp"

namespace qf {
namespace {

using Json = value::Json;

class BuildingClockTest : public test::BuildingTest {};

// The position key joins the X + Y sum of each counted building as text: 10 - 20 gives "-10", 5 +
// 5 gives "10", 0 + 0 gives "0", so "-10100".
TEST_F(BuildingClockTest, SavePassKeysSumsAndDamage) {
  make(14).Setup({{"X", 10}, {"Y", -20}, {"id", 1}, {"t", 14}});
  BFOUNDATION& harvester = restore({{"X", 5}, {"Y", 5}, {"id", 2}, {"t", 1}, {"hp", 0}});
  BFOUNDATION& trap = restore({{"X", 0}, {"Y", 0}, {"id", 3}, {"t", 24}, {"hp", 0}});
  restore({{"X", 0}, {"Y", 0}, {"id", 4}, {"t", 17}});
  BuildingSaveData home = BFOUNDATION::getBuildingSaveData();
  EXPECT_EQ(home.positionKey, "-10100");  // hall, harvester, wall; the fired trap adds nothing
  EXPECT_EQ(home.damagedHealth, (Json{{"2", 0}, {"3", 0}}));
  EXPECT_FALSE(home.records.contains("3"));  // a fired trap is left out
  EXPECT_TRUE(home.records.contains("4"));
  EXPECT_EQ(BASE::_percentDamaged(), 0);     // the home yard in build mode never counts damage
  EXPECT_TRUE(trap._fired);

  GLOBAL::setMode("view");
  BFOUNDATION::getBuildingSaveData();
  const double hall = BFOUNDATION::totalBuildingHP();
  EXPECT_DOUBLE_EQ(BFOUNDATION::totalBuildingMaxHP(), hall + harvester.maxHealth());
  // The harvester has no health, so it adds to the maximum only, and the wall adds to neither
  // total. The result is cut to a whole number, not rounded.
  EXPECT_EQ(BASE::_percentDamaged(), value::toInt32(100 - 100 / (hall + harvester.maxHealth()) * hall));
}

// Walls stay out of the health totals, so the maximum here is zero and the percentage must not
// come from a division by it.
TEST_F(BuildingClockTest, NoBuildingsButWallsGivesNoDamage) {
  restore({{"X", 0}, {"Y", 0}, {"id", 1}, {"t", 17}, {"hp", 1}});
  GLOBAL::setMode("view");
  BFOUNDATION::getBuildingSaveData();
  EXPECT_EQ(BASE::_percentDamaged(), 0);
}

// A destroyed building reports the general limit although its record holds 500 seconds of upgrade.
// The final 400 is 500 - 100: neither the tick before the repair nor the 3600 seconds that finish
// it are taken from the upgrade.
TEST_F(BuildingClockTest, TickLimitFollowsTheShortestCountdown) {
  workers(2);
  GLOBAL::_catchup() = true;  // restored jobs get their worker at once
  BFOUNDATION& destroyed = restore({{"X", 0}, {"Y", 0}, {"id", 1}, {"t", 20}, {"hp", 0}, {"cU", 500}});
  EXPECT_EQ(destroyed.tickLimit(), BFOUNDATION::TICK_LIMIT);
  BFOUNDATION& damaged = restore({{"X", 0}, {"Y", 0}, {"id", 2}, {"t", 20}, {"hp", 5}, {"cU", 500}});
  EXPECT_EQ(damaged.tickLimit(), 500);
  damaged.Tick(100);  // holds its job until repaired
  EXPECT_EQ(damaged._countdownUpgrade.Get(), 500);
  damaged.Repair();
  damaged.Tick(3600);
  EXPECT_EQ(damaged._repairing, 0);
  damaged.Tick(100);
  EXPECT_EQ(damaged._countdownUpgrade.Get(), 400);
}

// Type 20 is read at index 19, as the table counts from zero.
TEST_F(BuildingClockTest, ConstructionEndsOnItsLastSecondOnlyWithWorkerAndResources) {
  workers(1);
  GLOBAL::_catchup() = true;
  BFOUNDATION& b = restore({{"X", 0}, {"Y", 0}, {"id", 1}, {"t", 20}, {"l", 0}, {"cB", 30}});
  EXPECT_EQ(b.tickLimit(), 30);
  const double points = BASE::_basePoints();
  b.Tick(30);
  EXPECT_TRUE(b._constructed);
  EXPECT_EQ(b._lvl.Get(), 1);
  EXPECT_EQ(BASE::_basePoints() - points, (*GLOBAL::_buildingProps())[19].constructionPoints());

  GLOBAL::_catchup() = false;
  BFOUNDATION& waiting = restore({{"X", 0}, {"Y", 0}, {"id", 2}, {"t", 20}, {"l", 0}, {"cB", 30}});
  waiting._hasWorker = false;
  waiting.Tick(30);
  EXPECT_EQ(waiting._countdownBuild.Get(), 30);
}

// The kit's stored level 3 survives the end of the build, and the prefab mark is cleared.
TEST_F(BuildingClockTest, StarterKitBuildingKeepsItsLevel) {
  BFOUNDATION& b = restore({{"X", 0}, {"Y", 0}, {"id", 1}, {"t", 20}, {"prefab", 3}});
  b.Tick(b.tickLimit());
  EXPECT_TRUE(b._constructed);
  EXPECT_EQ(b._lvl.Get(), 3);
  EXPECT_EQ(b._prefab, 0);
}

TEST_F(BuildingClockTest, UpdateDrawsOnlyWhileRenderingOrForced) {
  BFOUNDATION& b = restore({{"X", 0}, {"Y", 0}, {"id", 1}, {"t", 20}, {"hp", 1}});
  GLOBAL::_render() = false;
  b.Update();
  EXPECT_FALSE(b._renderState);
  b.Update(true);
  EXPECT_EQ(b._renderState, "damaged");
}

}  // namespace
}  // namespace qf
