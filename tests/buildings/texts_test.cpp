// The upgrade text and cost line of the options window, and the repair estimate.
#include <gtest/gtest.h>

#include <string>

#include "building_fixture.hpp"
#include "catalogue/building_props.hpp"
#include "shell/KEYS.hpp"
#include "support/english.hpp"

namespace qf {
namespace {

using Json = value::Json;

class TextsTest : public test::BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    // The names are language keys: the cost line shows their texts.
    GLOBAL::_resourceNames() = {"#r_twigs#", "#r_pebbles#", "#r_putty#", "#r_goo#"};
    test::useEnglish();
  }
  // A record with three levels whose prices and repair times are easy to read.
  static catalogue::BuildingProps smallRecord() {
    catalogue::BuildingProps p = (*GLOBAL::_buildingProps())[19];
    auto step = [](int r1, int r2, int r3, int r4, int time) {
      catalogue::CostLevel c;
      c.r1 = r1, c.r2 = r2, c.r3 = r3, c.r4 = r4, c.time = time;
      return c;
    };
    p.costs = std::vector<catalogue::CostLevel>{step(100, 0, 0, 0, 60), step(2000, 500, 0, 30, 3600),
                                                step(0, 0, 7, 0, 7200)};
    p.hp = std::vector<int>{6000, 6000, 6000};
    p.repairTime = std::vector<int>{360, 86400, 0};
    return p;
  }
};

TEST_F(TextsTest, TopLevelSaysFullyUpgradedAndLowerLevelsListTheNextPrice) {
  const catalogue::BuildingProps record = smallRecord();
  BFOUNDATION& b = restore({{"X", 0}, {"Y", 0}, {"id", 1}, {"t", 119}});
  b._buildingProps = &record;
  BASE::_resources().amount(1).Set(1000);
  BASE::_resources().amount(2).Set(500);
  BASE::_resources().amount(4).Set(10);

  struct Case {
    int level;
    std::string upgrade, costs;
  } cases[] = {
      {3, test::english("bdg_fullyupgraded"), ""},
      {4, test::english("bdg_fullyupgraded"), ""},
      // Only the parts above 0; red where the stock falls short (2000 > 1000, 30 > 10).
      {1, "",
       "<font color=\"#FF0000\">" + GLOBAL::FormatNumber(2000) + " Twigs</font> - " +
           GLOBAL::FormatNumber(500) + " Pebbles - <font color=\"#FF0000\">30 Goo</font> - " +
           GLOBAL::ToTime(3600)},
      {2, "", "<font color=\"#FF0000\">7 Putty</font> - " + GLOBAL::ToTime(7200)},
      {0, "", "100 Twigs - " + GLOBAL::ToTime(60)},
  };
  for (const Case& c : cases) {
    b._lvl.Set(c.level);
    b._recycleDescription = "stale";
    b.Description();
    EXPECT_EQ(b._upgradeDescription, c.upgrade) << c.level;
    EXPECT_EQ(b._upgradeCosts, c.costs) << c.level;
    EXPECT_EQ(b._recycleDescription, "") << c.level;
  }
}

TEST_F(TextsTest, RepairEstimateUsesTheLevelsRepairTimeCappedAtAnHour) {
  const catalogue::BuildingProps record = smallRecord();
  BFOUNDATION& b = restore({{"X", 0}, {"Y", 0}, {"id", 1}, {"t", 20}});
  b._buildingProps = &record;
  struct Case {
    int level;
    double health;
    double seconds;
  } cases[] = {
      {1, 3000, 176},   // rate ceil(6000 / 360) = 17: int(3000 / 17)
      {0, 3000, 176},   // level 0 reads the first row
      {2, 3000, 1500},  // 86400 counts as 3600: rate 2
      {1, 6000, 0},     // whole
      {3, 10, 0},       // a repair time of 0: no estimate
      {4, 10, 0},       // no row for the level
  };
  for (const Case& c : cases) {
    b._lvl.Set(c.level);
    b.maxHealth = 6000;
    b.health = c.health;
    EXPECT_EQ(b.getEstimatedRepairTimeRemaining(), c.seconds) << c.level << " " << c.health;
  }
  // Not only while a repair runs: the save's heal time asks every damaged building.
  EXPECT_EQ(b._repairing, 0);
}

}  // namespace
}  // namespace qf
