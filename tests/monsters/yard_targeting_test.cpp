// Building a yard's scene empties the targeting cells before any monster of the new yard.
#include "pathing/Targeting.hpp"
#include "yard/open_fixture.hpp"

namespace qf {
namespace {

class YardTargetingTest : public test::OpenYardTest {};

TEST_F(YardTargetingTest, BuildingTheYardEmptiesBothIndexes) {
  const std::string key = Targeting::CreepCellAdd({0, 0}, "left over", nullptr);
  Targeting::state().deadCreepCells[0];
  BASE::_buildingData() = value::Json::object();
  BASE::Build();
  EXPECT_EQ(Targeting::cellAt(key), nullptr);
  EXPECT_TRUE(Targeting::state().creepCells.empty());
  EXPECT_TRUE(Targeting::state().deadCreepCells.empty());
}

}  // namespace
}  // namespace qf
