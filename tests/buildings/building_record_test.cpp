/*
 * Feeds save records through Setup and compares the resulting building with what it holds and what
 * Export writes back. The first cases use the main building table, while the last ones swap in a
 * two-level table whose limits are easy to pass. Worker supply matters during the restore, since a
 * job that finds no worker is dropped there. Errors in a record show up as console lines, a halt
 * or a clamped value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "building_fixture.hpp"
#include "catalogue/building_props.hpp"
#include "shell/debug/Console.hpp"
#include "yard/QUEUE.hpp"

namespace qf {
namespace {

using Json = value::Json;

// One record and its expected outcome. The exported record is kept apart from the input because
// Setup corrects some values, so the two need not be equal.
struct RecordCase {
  const char* what;
  Json record;
  Json exported;
  std::int64_t level;
  bool destroyed;
};

class BuildingRecordTest : public test::BuildingTest {};

TEST_F(BuildingRecordTest, RecordsRoundTrip) {
  workers(5);  // every restored job finds its worker
  const catalogue::BuildingProps& harvester = (*GLOBAL::_buildingProps())[19];
  const Json built = Json::array({100, 40});
  // Export leaves out what a restore fills in by itself: a record without "l" comes back at level
  // 1, and full health is not written. That is why health above the maximum disappears from the
  // export, while health 0 is kept and marks the building as destroyed. A fortification of 6
  // becomes 4 and loses its countdown, and a repair flag of 2 is written as 1.
  const std::vector<RecordCase> cases = {
      {"minimal", {{"X", 100}, {"Y", 40}, {"id", 3}, {"t", 20}}, {{"X", 100}, {"Y", 40}, {"id", 3}, {"t", 20}}, 1,
       false},
      {"under construction",
       {{"X", -60}, {"Y", 20}, {"id", 4}, {"t", 20}, {"l", 0}, {"cB", 25}},
       {{"X", -60}, {"Y", 20}, {"id", 4}, {"t", 20}, {"l", 0}, {"cB", 25}},
       0,
       false},
      {"fortified",
       {{"X", 0}, {"Y", 0}, {"id", 5}, {"t", 20}, {"l", 2}, {"fort", 2}},
       {{"X", 0}, {"Y", 0}, {"id", 5}, {"t", 20}, {"l", 2}, {"fort", 2}},
       2,
       false},
      {"fortification above the top, its countdown dropped",
       {{"X", 0}, {"Y", 0}, {"id", 6}, {"t", 20}, {"fort", 6}, {"cF", 100}},
       {{"X", 0}, {"Y", 0}, {"id", 6}, {"t", 20}, {"fort", 4}},
       1,
       false},
      {"repairing any value",
       {{"X", 0}, {"Y", 0}, {"id", 7}, {"t", 20}, {"rE", 2}, {"hp", 10}},
       {{"X", 0}, {"Y", 0}, {"id", 7}, {"t", 20}, {"rE", 1}, {"hp", 10}},
       1,
       false},
      {"no health left",
       {{"X", 0}, {"Y", 0}, {"id", 8}, {"t", 20}, {"hp", 0}},
       {{"X", 0}, {"Y", 0}, {"id", 8}, {"t", 20}, {"hp", 0}},
       1,
       true},
      {"health above the maximum",
       {{"X", 0}, {"Y", 0}, {"id", 9}, {"t", 20}, {"hp", 99999999}},
       {{"X", 0}, {"Y", 0}, {"id", 9}, {"t", 20}},
       1,
       false},
      {"message and production fields",
       {{"X", 0}, {"Y", 0}, {"id", 10}, {"t", 20}, {"ti", 77}, {"sid", 5}, {"snm", "Ann"}, {"sbj", "hi"},
        {"rPS", 2}, {"rCP", 30}, {"rIP", "C100"}},
       {{"X", 0}, {"Y", 0}, {"id", 10}, {"t", 20}, {"ti", 77}, {"sid", 5}, {"snm", "Ann"}, {"sbj", "hi"},
        {"rPS", 2}, {"rCP", 30}, {"rIP", "C12"}},
       1,
       false},
  };
  // The buildings of earlier cases stay in the yard, so each record has its own id.
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.what);
    BFOUNDATION& b = restore(c.record);
    EXPECT_EQ(b._lvl.Get(), c.level);
    EXPECT_EQ(b._destroyed, c.destroyed);
    EXPECT_EQ(*b.Export(), c.exported);
  }
  (void)harvester;
  (void)built;
}

TEST_F(BuildingRecordTest, StarterKitBuildingRestoresAtItsLevelWithTheWholeBuildTime) {
  const catalogue::BuildingProps& props = (*GLOBAL::_buildingProps())[19];
  ASSERT_GE(props.levelCount(), 3);
  // The first time is widened to 64 bits, so the whole sum is done in that width. A kit at level 3
  // takes the build time of levels 1, 2 and 3 together.
  const std::int64_t total = std::int64_t{(*props.costs)[0].time} + (*props.costs)[1].time + (*props.costs)[2].time;
  BFOUNDATION& b = restore({{"X", 0}, {"Y", 0}, {"id", 2}, {"t", 20}, {"prefab", 3}});
  EXPECT_EQ(b._lvl.Get(), 3);
  EXPECT_EQ(b._countdownBuild.Get(), total);
  EXPECT_TRUE(b._hasWorker && b._hasResources);
  EXPECT_EQ(b.Export()->value("prefab", 0), 3);
}

// The two jobs end differently. A building that was never finished leaves both the instance list
// and the yard's map, where id 2 has the key "b2". An upgrade only loses its countdown, and the
// building stays at level 2.
TEST_F(BuildingRecordTest, WithoutAFreeWorkerAnUnfinishedBuildingGoesAndAnUpgradeIsCancelled) {
  workers(0);
  BFOUNDATION& building = restore({{"X", 0}, {"Y", 0}, {"id", 2}, {"t", 20}, {"l", 0}, {"cB", 40}});
  EXPECT_TRUE(InstanceManager::getInstancesByClass<BFOUNDATION>().empty());
  EXPECT_EQ(BASE::_buildingsAll().count("b2"), 0u);
  (void)building;
  BFOUNDATION& upgrading = restore({{"X", 0}, {"Y", 0}, {"id", 3}, {"t", 20}, {"l", 2}, {"cU", 40}});
  EXPECT_EQ(upgrading._countdownUpgrade.Get(), 0);
  EXPECT_EQ(upgrading._lvl.Get(), 2);
}

TEST_F(BuildingRecordTest, ATypeWithoutARecordHalts) {
  GLOBAL::_aiDesignMode() = true;
  std::unique_ptr<BFOUNDATION> b = createBuildingOfClass("BUILDING5");
  ASSERT_TRUE(b);
  // This type has no entry in the table. The building is made outside the yard, so SetProps can be
  // called alone, without Setup.
  b->_type = 100000;
  b->SetProps();
  EXPECT_TRUE(GLOBAL::_halt());
  bool logged = false;
  for (const Console::Line& line : Console::lines())
    logged = logged || line.text.find("BFOUNDATION.SetProps:  size/class | ") != std::string::npos;
  EXPECT_TRUE(logged);
  EXPECT_EQ(b->_buildingProps, nullptr);
}

// A small table where the record's ranges are easy to step outside of.
class SmallTableTest : public test::BuildingTest {
 protected:
  // The game context keeps a pointer to this table, so it is a member: it outlives the test body
  // and TearDown, which resets the context.
  catalogue::PropsTable table;
  void SetUp() override {
    // The base set-up comes first, because it resets the context and installs the main table. Run
    // later, it would replace the small one.
    BuildingTest::SetUp();
    catalogue::BuildingProps p;
    p.id = 1;
    p.name = "bdg_test";
    p.type = "resource";
    p.costs = std::vector<catalogue::CostLevel>(2);
    p.hp = catalogue::IntList{1000, 2000};
    p.repairTime = catalogue::IntList{0, 5};
    table.push_back(p);
    GLOBAL::_buildingProps() = &table;
  }
};

// With two cost levels, level 9 becomes 2 and level -3 becomes 1, while fortification -1 becomes
// 0. These three corrections give the three console lines.
TEST_F(SmallTableTest, LevelAndFortificationOutsideTheTableAreClamped) {
  GLOBAL::_aiDesignMode() = true;
  BFOUNDATION& high = restore({{"X", 0}, {"Y", 0}, {"id", 1}, {"t", 1}, {"l", 9}});
  EXPECT_EQ(high._lvl.Get(), 2);
  EXPECT_DOUBLE_EQ(high.maxHealth(), 2000);
  BFOUNDATION& low = restore({{"X", 0}, {"Y", 0}, {"id", 2}, {"t", 1}, {"l", -3}, {"fort", -1}});
  EXPECT_EQ(low._lvl.Get(), 1);
  EXPECT_EQ(low._fortification.Get(), 0);
  int lines = 0;
  // Each comparison adds 0 or 1, so this counts matching lines.
  for (const Console::Line& line : Console::lines()) lines += line.text.find("BFOUNDATION.Setup") != std::string::npos;
  EXPECT_EQ(lines, 3);
}

// The level 1 repair time is 0, so the rate is 0 instead of a division by zero, and one tick
// completes the repair. At level 2 the time is 5, which gives a rate until the maximum health is
// set to 0.
TEST_F(SmallTableTest, RepairWithNoRepairTimeOrNoHealthGivesNothingPerSecond) {
  BFOUNDATION& noTime = restore({{"X", 0}, {"Y", 0}, {"id", 1}, {"t", 1}, {"hp", 10}, {"rE", 1}});
  EXPECT_EQ(noTime.repairRate(), 0);
  EXPECT_EQ(noTime.getEstimatedRepairTimeRemaining(), 0);
  noTime.Tick(1);  // nothing can finish it: it ends at full health
  EXPECT_EQ(noTime._repairing, 0);
  EXPECT_DOUBLE_EQ(noTime.health(), 1000);

  BFOUNDATION& wall = restore({{"X", 0}, {"Y", 0}, {"id", 2}, {"t", 1}, {"l", 2}, {"hp", 0}, {"rE", 1}});
  EXPECT_EQ(wall.repairRate(), 400);  // ceil(2000 / 5)
  wall.maxHealth = 0;
  EXPECT_EQ(wall.repairRate(), 0);
}

}  // namespace
}  // namespace qf
