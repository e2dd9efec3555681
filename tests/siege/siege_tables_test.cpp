// The relations the siege weapons' tables state, read from our data file as the weapons
// hold it.
#include <gtest/gtest.h>

#include "siege_fixture.hpp"
#include "siege/weapons/Decoy.hpp"
#include "siege/weapons/Vacuum.hpp"

namespace qf {
namespace {

using test::SiegeTest;

// Returns a reference into the registry's own weapon, so the tests read the rows the game uses.
// The id must be a registered one, since the lookup is used without a check.
const SiegeWeaponProperty& table(const std::string& id, const char* key) {
  const SiegeWeaponProperty* p = SiegeWeapons::getWeapon(id)->getProperty(key);
  EXPECT_NE(p, nullptr) << id << " " << key;
  return *p;
}

TEST_F(SiegeTest, EveryWeaponHasTenCostRowsWithNoMagmaAndTheStatedEqualities) {
  struct Case {
    const char* id;
    int equalA, equalB;  // upgrade amounts that match in every row (1-based resource)
  };
  // The matching pair differs by weapon: resources 2 and 3 for decoy and vacuum, 1 and 3 for jars.
  for (const Case& c : {Case{"decoy", 2, 3}, Case{"vacuum", 2, 3}, Case{"jars", 1, 3}}) {
    SCOPED_TRACE(c.id);
    for (const char* key : {SiegeWeapon::UPGRADE_COSTS, SiegeWeapon::BUILD_COSTS}) {
      const auto& rows = table(c.id, key).costs();
      // The row count is asserted first, because the loop below would pass without checking
      // anything on an empty table.
      ASSERT_EQ(rows.size(), 10u);
      for (const SiegeCostSet& row : rows) {
        EXPECT_EQ(row.amount(4), 0) << "no magma";
        EXPECT_GT(row.time, 0);
      }
    }
    // The equality is checked for the upgrade costs only; the build costs are not held to it.
    for (const SiegeCostSet& row : table(c.id, SiegeWeapon::UPGRADE_COSTS).costs())
      EXPECT_EQ(row.amount(c.equalA), row.amount(c.equalB));
  }
  // The fractions are kept as stored.
  EXPECT_EQ(table("jars", SiegeWeapon::UPGRADE_COSTS).costs()[0].amount(2), 73051.0094304529);
}

TEST_F(SiegeTest, TheLevelTablesHoldTheirStatedValuesAndDisplayOrders) {
  const SiegeWeaponProperty& duration = table("decoy", SiegeWeapon::DURATION);
  // Neighbouring levels may share a value: levels 3 and 4 both last 12, so a table need not rise
  // at every step.
  EXPECT_EQ(duration.getValueForLevel(3), 12);
  EXPECT_EQ(duration.getValueForLevel(4), 12);
  struct Case {
    const char* id;
    const char* key;
    int order;
    double first, last;  // levels 1 and 10; both 0 for an empty list
  };
  const Case cases[] = {
      {"decoy", Decoy::DAMAGE, 1, 1000, 23500},
      {"decoy", SiegeWeapon::RANGE, 2, 250, 480},
      {"decoy", SiegeWeapon::DURATION, 3, 10, 21},
      {"vacuum", Vacuum::LOOT_BONUS, 1, 25000, 593977},
      {"vacuum", SiegeWeapon::DURABILITY, 2, 6000, 44200},
      {"vacuum", SiegeWeapon::DURATION, 3, 30, 85},
      {"vacuum", SiegeWeapon::RANGE, 0, 0, 0},
      {"jars", SiegeWeapon::RANGE, 1, 200, 410},
      {"jars", SiegeWeapon::DURABILITY, 2, 2000, 31500},
      {"jars", SiegeWeapon::DURATION, 0, 0, 0},
  };
  // An empty table is a valid one. It has order 0 and numberForLevel gives 0 for it, as with the
  // range of the vacuum and the duration of the jars.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.key);
    const SiegeWeaponProperty& p = table(c.id, c.key);
    EXPECT_EQ(p.order(), c.order);
    EXPECT_EQ(p.numberForLevel(1), c.first);
    EXPECT_EQ(p.numberForLevel(10), c.last);
    // A table holds all ten levels or none, so a partly filled one fails here even when its first
    // and last numbers look right.
    EXPECT_TRUE(p.values().empty() || p.values().size() == 10u);
  }
  EXPECT_TRUE(table("vacuum", SiegeWeapon::RANGE).values().empty());
  EXPECT_EQ(SiegeWeapons::getWeapon("decoy")->dropTarget, 6);
  EXPECT_EQ(SiegeWeapons::getWeapon("vacuum")->dropTarget, 4);
  EXPECT_EQ(SiegeWeapons::getWeapon("jars")->dropTarget, 5);
}

}  // namespace
}  // namespace qf
