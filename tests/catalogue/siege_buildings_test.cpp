// Siege factory and siege lab: realm buildings gated by the Ashdeep town hall, the factory also
// by a lab, and the identical cost-free placeholders of the Ashdeep and outpost tables.
#include <gtest/gtest.h>

#include "catalogue/hooks.hpp"
#include "catalogue/same_record.hpp"

namespace qf::catalogue {
namespace {

using test::expectSameExcept;
using test::recordIn;

constexpr int kFactory = 133, kLab = 134;

TEST(SiegeFactory, NeedsTheAshdeepTownHallAndASiegeLab) {
  const auto cat = Catalogue::builtIn();
  const CostLevel& step = *recordIn(*cat, Table::Main, kFactory).costFrom(0);
  EXPECT_EQ(step.re, (std::vector<Requirement>{{kUnderhallId, 1, 1}, {kLab, 1, 1}}));
  const struct {
    int underhallLevel;
    int labLevel;  // 0: none standing or still under construction
    bool met;
  } cases[] = {{1, 1, true}, {4, 10, true}, {0, 1, false}, {1, 0, false}, {0, 0, false}};
  for (const auto& c : cases) {
    ScopedStatGetHook stat(
        [&](std::string_view key) { return key == kUnderhallLevelStat ? c.underhallLevel : 0; });
    RequirementContext yard;
    yard.countStanding = [&](int type, int minLevel) {
      return type == kLab && c.labLevel > 0 && c.labLevel >= minLevel ? 1 : 0;
    };
    EXPECT_EQ(hasRequirements(step, yard), c.met)
        << "underhall " << c.underhallLevel << ", lab " << c.labLevel;
  }
  // Both requirement lines name a single building of level 1.
  for (const Requirement& r : step.re) EXPECT_EQ(requirementLine(r), RequirementLine::Name);
}

TEST(SiegeBuildings, PaidInRealmResourcesInSurfaceYards) {
  const auto cat = Catalogue::builtIn();
  EXPECT_TRUE(isRealmType(kFactory));
  EXPECT_TRUE(isRealmType(kLab));
  // r1 and r2 are bone and coal for these types: 1500000 of each for the factory.
  const CostLevel& factory = *recordIn(*cat, Table::Main, kFactory).costFrom(0);
  EXPECT_EQ(factory.r1, 1500000);
  EXPECT_EQ(factory.r2, 1500000);
  EXPECT_EQ(factory.r3 + factory.r4, 0);
  for (const CostLevel& c : *recordIn(*cat, Table::Main, kLab).costs)
    EXPECT_EQ(c.re, (std::vector<Requirement>{{kUnderhallId, 1, 1}}));
}

TEST(SiegeBuildings, CountReadAtTheAshdeepTownHallLevelOnceTheDescentIsPassed) {
  const auto cat = Catalogue::builtIn();
  for (int type : {kFactory, kLab}) {
    SCOPED_TRACE(type);
    const BuildingProps& r = recordIn(*cat, Table::Main, type);
    EXPECT_TRUE(r.isBlocked()) << "until the portal stands at its top level";
    ASSERT_TRUE(r.buildNeedsUnderhall());
    {
      ScopedStatGetHook stat([](std::string_view) { return 3; });
      // Before the descent: index 0 whatever the town hall's level.
      EXPECT_EQ(r.gatingLevel(8, false), 0);
      EXPECT_EQ(r.countVerdict(r.gatingLevel(8, false), 0), CountVerdict::NeedsLevel);
      EXPECT_EQ(r.gatingLevel(8, true), 3);
      EXPECT_EQ(r.countVerdict(3, 0), CountVerdict::Allowed);
      EXPECT_EQ(r.countVerdict(3, 1), CountVerdict::AtLimit);
    }
    ScopedStatGetHook stat([](std::string_view) { return 1; });
    EXPECT_EQ(r.countLimit(r.gatingLevel(1, true)).limit, 1);
  }
  EXPECT_EQ(recordIn(*cat, Table::Main, kLab).levelCount(), 10);
  EXPECT_EQ(recordIn(*cat, Table::Main, kFactory).levelCount(), 1);
}

TEST(SiegeBuildings, AshdeepAndOutpostHoldTheSameCostFreePlaceholders) {
  const auto cat = Catalogue::builtIn();
  const auto& labStats = *recordIn(*cat, Table::Main, kLab).stats;
  ASSERT_EQ(labStats.size(), 10u);
  for (int type : {kFactory, kLab}) {
    SCOPED_TRACE(type);
    const BuildingProps& main = recordIn(*cat, Table::Main, type);
    const BuildingProps& ashdeep = recordIn(*cat, Table::Ashdeep, type);
    expectSameExcept(recordIn(*cat, Table::Outpost, type), ashdeep, {});
    expectSameExcept(
        ashdeep, main,
        {"quantity", "costs", "hp", "repairTime", "stats", "buildingbuttons", "upgradeImgData", "imageData"});
    EXPECT_TRUE(ashdeep.isBlocked());
    EXPECT_EQ(ashdeep.stats, labStats);
    EXPECT_EQ(*ashdeep.costs, (std::vector<CostLevel>{{0, 0, 0, 0, 0, 0, {}}}));
    EXPECT_EQ(ashdeep.quantity, IntList(10, 1));
    EXPECT_EQ(ashdeep.hp, IntList(6, 100));
    EXPECT_EQ(ashdeep.repairTime, IntList(7, 1));
    EXPECT_FALSE(ashdeep.buildingbuttons || ashdeep.upgradeImgData);
    // Only the first entry of each list applies to the single level.
    EXPECT_EQ(BuildingProps::atLevel(ashdeep.hp, ashdeep.levelCount()), 100);
  }
}

}  // namespace
}  // namespace qf::catalogue
