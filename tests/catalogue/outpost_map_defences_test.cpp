// The core buildings of the third-generation map's cells: the resource outpost's income
// bands, their nominal costs and that only the main table holds them.
#include <gtest/gtest.h>

#include <algorithm>

#include "catalogue/family_checks.hpp"

namespace qf::catalogue {
namespace {

using test::recordOf;

TEST(OutpostMapDefences, ResourceOutpostIncomeByCellLevelBand) {
  const auto cat = test::freshBuiltIn();
  const BuildingProps& outpost = recordOf(*cat, Table::Main, 139);
  const struct {
    int cellLevel;
    int perSecond;
  } cases[] = {{0, 0},  {1, 1},  {5, 1},   {9, 1},   {19, 1},  {20, 2},  {29, 2}, {30, 5},
               {35, 5}, {39, 5}, {40, 11}, {49, 11}, {50, 23}, {59, 23}, {60, 0}, {75, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(outpost.resourcesPerSecond(c.cellLevel, true), c.perSecond) << c.cellLevel;
  // Off the third-generation map it earns nothing; the hour at level 35 shows 18000.
  EXPECT_EQ(outpost.resourcesPerSecond(35, false), 0);
  EXPECT_EQ(outpost.resourcesPerSecond(35, true) * 3600, 18000);
  // Nothing else carries an income.
  EXPECT_EQ(recordOf(*cat, Table::Main, 138).resourcesPerSecond(35, true), 0);
}

TEST(OutpostMapDefences, NominalCostsOnEveryLevel) {
  const auto cat = test::freshBuiltIn();
  const std::pair<int, int> levels[] = {{138, 3}, {139, 1}, {140, 5}};
  for (const auto& [type, count] : levels) {
    SCOPED_TRACE(type);
    const BuildingProps& r = recordOf(*cat, Table::Main, type);
    ASSERT_EQ(r.levelCount(), count);
    for (const CostLevel& step : *r.costs) {
      EXPECT_EQ(test::priceOf(step), (std::vector<int>{5, 5, 5, 5, 1, -1}));
      EXPECT_TRUE(step.re.empty());
    }
    EXPECT_EQ(QF_FIELD(r, hp).size(), static_cast<std::size_t>(count));
    EXPECT_EQ(QF_FIELD(r, repairTime).size(), static_cast<std::size_t>(count));
    EXPECT_TRUE(r.isBlocked());
    EXPECT_EQ(r.isImmobile, std::optional<bool>(true));
    EXPECT_FALSE(r.size || r.attackgroup || r.subgroup || r.buildingbuttons || r.fortify_costs);
  }
  // Repairs run at hit points / min(3600, repairTime) a second, rounded up.
  const BuildingProps& stronghold = recordOf(*cat, Table::Main, 138);
  const int hp = QF_FIELD(stronghold, hp)[0], repair = QF_FIELD(stronghold, repairTime)[0];
  EXPECT_EQ((hp + std::min(3600, repair) - 1) / std::min(3600, repair), 112);
  EXPECT_EQ(QF_FIELD(stronghold, stats).size(), 3u);
  EXPECT_FALSE(recordOf(*cat, Table::Main, 140).stats);
}

TEST(OutpostMapDefences, OnlyInTheMainTable) {
  const auto cat = test::freshBuiltIn();
  for (int type : {138, 139, 140}) {
    EXPECT_NE(cat->record(Table::Main, type), nullptr);
    EXPECT_EQ(cat->record(Table::Ashdeep, type), nullptr);
    EXPECT_EQ(cat->record(Table::Outpost, type), nullptr);
  }
}

}  // namespace
}  // namespace qf::catalogue
