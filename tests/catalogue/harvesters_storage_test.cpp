// Harvesters (1-4) and the storage silo (6): the relations their per-level values follow, the
// outpost copies, and how many of each a core level allows.
#include <gtest/gtest.h>

#include "catalogue/family_checks.hpp"

namespace qf::catalogue {
namespace {

using test::recordOf;

// Type ids as they appear in the catalogue. The silo, type 6, is handled by its own tests because
// its capacity and price rules differ.
constexpr int kHarvesters[] = {1, 2, 3, 4};
// Level count expected of the harvesters and of the silo alike. The per-level loops run from 1 to
// this value and read index level - 1.
constexpr int kLevels = 10;

// floor(base * (num/den)^(level - 1)) in exact integer arithmetic.
long long grown(long long base, int num, int den, int level) {
  // Numerator and denominator grow separately so that rounding down happens once, at the end. With
  // base 1200 and 3/2, level 8 gives 20503, while rounding down at each step would drift to 20502.
  // Level 1 skips the loop and returns the base unchanged.
  long long n = base, d = 1;
  for (int i = 1; i < level; ++i) {
    n *= num;
    d *= den;
  }
  return n / d;
}

TEST(Harvesters, StoreHoldsOneHourGrowingByHalfAndRepairDoubles) {
  const auto cat = test::freshBuiltIn();
  for (Table t : {Table::Main, Table::Outpost}) {
    for (int type : kHarvesters) {
      SCOPED_TRACE(test::tableName(t) + " type " + std::to_string(type));
      const BuildingProps& r = recordOf(*cat, t, type);
      const IntList& produce = QF_FIELD(r, produce);
      const IntList& capacity = QF_FIELD(r, capacity);
      const IntList& cycle = QF_FIELD(r, cycleTime);
      const IntList& repair = QF_FIELD(r, repairTime);
      // These are ASSERTs because the loop below indexes the lists without bounds checks; a short
      // list has to end the test here.
      ASSERT_EQ(r.levelCount(), kLevels);
      for (const IntList* list : {&produce, &capacity, &cycle, &repair, &QF_FIELD(r, hp)})
        ASSERT_EQ(list->size(), static_cast<std::size_t>(kLevels));
      for (int level = 1; level <= kLevels; ++level) {
        const auto i = static_cast<std::size_t>(level - 1);
        EXPECT_EQ(cycle[i], 10) << level;
        // The hourly rate, produce / cycleTime x 3600, is 360 x produce.
        EXPECT_EQ(produce[i] * 3600 / cycle[i], 360 * produce[i]) << level;
        // The store grows from the level's own hourly rate, not from the level 1 store: a level 3
        // harvester producing 4 per cycle would hold 360 x 4 x 9/4 = 3240. The LL suffix keeps the
        // product in 64 bits.
        EXPECT_EQ(capacity[i], grown(360LL * produce[i], 3, 2, level)) << level;
        // Doubling written as a shift: 30 at level 1, 60 at level 2, 15360 at level 10.
        EXPECT_EQ(repair[i], 30 << (level - 1)) << level;
      }
    }
  }
}

TEST(Harvesters, ShareEveryPerLevelListButCosts) {
  const auto cat = test::freshBuiltIn();
  const BuildingProps& first = recordOf(*cat, Table::Main, 1);
  for (int type : {2, 3, 4}) {
    SCOPED_TRACE(type);
    const BuildingProps& r = recordOf(*cat, Table::Main, type);
    EXPECT_EQ(r.produce, first.produce);
    EXPECT_EQ(r.cycleTime, first.cycleTime);
    EXPECT_EQ(r.capacity, first.capacity);
    EXPECT_EQ(r.hp, first.hp);
    EXPECT_EQ(r.repairTime, first.repairTime);
    for (int level = 1; level <= kLevels; ++level) {
      const auto& step = QF_FIELD(r, costs)[static_cast<std::size_t>(level - 1)];
      EXPECT_EQ(step.re, QF_FIELD(first, costs)[static_cast<std::size_t>(level - 1)].re);
      // Level 1 is left out, so the first build time may differ between harvesters; from level 2
      // on the times must match type 1.
      if (level > 1) {
        EXPECT_EQ(step.time, QF_FIELD(first, costs)[static_cast<std::size_t>(level - 1)].time);
      }
    }
  }
}

TEST(Harvesters, PaidInTwigsAndPebblesOnly) {
  const auto cat = test::freshBuiltIn();
  const auto& snapper = QF_FIELD(recordOf(*cat, Table::Main, 1), costs);
  const auto& shiner = QF_FIELD(recordOf(*cat, Table::Main, 2), costs);
  // Both lists are walked with one index, which relies on the two types having equally many
  // levels.
  for (std::size_t i = 0; i < snapper.size(); ++i) {
    // A twigsnapper costs in pebbles what a pebbleshiner costs in twigs.
    EXPECT_EQ(snapper[i].r1, 0);
    EXPECT_EQ(shiner[i].r2, 0);
    EXPECT_EQ(snapper[i].r2, shiner[i].r1) << "level " << i + 1;
  }
  for (int type : kHarvesters) {
    for (const CostLevel& c : QF_FIELD(recordOf(*cat, Table::Main, type), costs)) {
      EXPECT_EQ(c.r3, 0) << type;
      EXPECT_EQ(c.r4, 0) << type;
      // One requirement per level, checked before re[0] is read. Type 14 is the town hall; the
      // level it must have is not compared here.
      ASSERT_EQ(c.re.size(), 1u);
      EXPECT_EQ(c.re[0].type, 14);
      EXPECT_EQ(c.re[0].count, 1);
    }
  }
}

TEST(StorageSilo, CapacityDoublesAndBuildTimeGrowsByHalf) {
  const auto cat = test::freshBuiltIn();
  const BuildingProps& silo = recordOf(*cat, Table::Main, 6);
  const auto& costs = QF_FIELD(silo, costs);
  // Both sizes are settled before the loop, which indexes the two lists with the same i.
  ASSERT_EQ(costs.size(), static_cast<std::size_t>(kLevels));
  ASSERT_EQ(QF_FIELD(silo, capacity).size(), static_cast<std::size_t>(kLevels));
  for (int level = 1; level <= kLevels; ++level) {
    const auto i = static_cast<std::size_t>(level - 1);
    // 7500 at level 1, 15000 at level 2, 3840000 at level 10.
    EXPECT_EQ((*silo.capacity)[i], 7500LL << (level - 1)) << level;
    // The sequence starts 1200, 1800, 2700; at level 10 the exact 46132.03 is rounded down to
    // 46132.
    EXPECT_EQ(costs[i].time, grown(1200, 3, 2, level)) << level;
    EXPECT_EQ(costs[i].r3, 0);
    EXPECT_EQ(costs[i].r4, 0);
  }
  // Level 1 also needs one of each harvester; later levels the town hall alone.
  EXPECT_EQ(costs[0].re, (std::vector<Requirement>{{14, 1, 1}, {1, 1, 1}, {2, 1, 1}, {3, 1, 1}, {4, 1, 1}}));
  // Starts at index 1, since level 1 with its five requirements was compared just above.
  for (std::size_t i = 1; i < costs.size(); ++i) {
    ASSERT_EQ(costs[i].re.size(), 1u);
    EXPECT_EQ(costs[i].re[0].type, 14);
  }
  EXPECT_TRUE(silo.canFortify());
  EXPECT_EQ(QF_FIELD(silo, fortify_costs).size(), 4u);
}

TEST(Harvesters, OutpostRecordsCopyTheMainValues) {
  const auto cat = test::freshBuiltIn();
  for (int type : kHarvesters) {
    SCOPED_TRACE(type);
    const BuildingProps& main = recordOf(*cat, Table::Main, type);
    const BuildingProps& op = recordOf(*cat, Table::Outpost, type);
    EXPECT_EQ(op.produce, main.produce);
    EXPECT_EQ(op.cycleTime, main.cycleTime);
    EXPECT_EQ(op.capacity, main.capacity);
    EXPECT_EQ(op.hp, main.hp);
    EXPECT_EQ(op.repairTime, main.repairTime);
    // Prices and requirements are checked apart: the outpost keeps the main price but asks for its
    // own core at each level.
    test::expectSamePrices(QF_FIELD(op, costs), QF_FIELD(main, costs));
    test::expectEveryRequirement(*op.costs, {test::kOutpostCore});
    // The index is the core level: none at level 0, four at level 1.
    EXPECT_EQ(op.quantity, (IntList{0, 4}));
    EXPECT_FALSE(op.cls.has_value());
    EXPECT_EQ(op.imageData, main.imageData);
    // The class name is tied to the type id, so type 3 must read BUILDING3 in the main table,
    // while the outpost copy carries no class.
    EXPECT_EQ(main.cls, "BUILDING" + std::to_string(type));
  }
  // Only the listed picture differences.
  EXPECT_EQ(recordOf(*cat, Table::Outpost, 2).upgradeImgData, recordOf(*cat, Table::Main, 2).upgradeImgData);
  EXPECT_FALSE(recordOf(*cat, Table::Outpost, 4).thumbImgData.has_value());
  EXPECT_EQ(recordOf(*cat, Table::Outpost, 3).thumbImgData, recordOf(*cat, Table::Main, 3).thumbImgData);
}

TEST(StorageSilo, OutpostRecordIsABlockedStub) {
  const auto cat = test::freshBuiltIn();
  const BuildingProps& silo = recordOf(*cat, Table::Outpost, 6);
  EXPECT_TRUE(silo.isBlocked());
  // Without cost levels the level count is 0, so code that indexes by level has nothing to read
  // from this record.
  EXPECT_EQ(silo.levelCount(), 0);
  EXPECT_FALSE(silo.hp || silo.capacity || silo.fortify_costs || silo.imageData || silo.can_fortify);
  EXPECT_EQ(silo.quantity, (IntList{0, 0}));
  // Size stays on the stub although the per-level data is gone.
  EXPECT_EQ(silo.size, 120);
}

TEST(Harvesters, CountsByCoreLevel) {
  const auto cat = test::freshBuiltIn();
  // Without a town hall none may be built and the check names level 1.
  for (int type : {1, 2, 3, 4, 6}) {
    // Level 0 stands for a missing town hall; neededLevel then names the lowest level that allows
    // one.
    const CountLimit none = recordOf(*cat, Table::Main, type).countLimit(0);
    EXPECT_EQ(none.limit, 0) << type;
    EXPECT_EQ(none.neededLevel, 1) << type;
  }
  // An outpost core stands at level 1; higher indexes read the last entry.
  for (int level : {1, 2, 10}) {
    // The outpost list has just the entries 0 and 4, so levels 2 and 10 go past its end and must
    // still give 4.
    for (int type : kHarvesters)
      EXPECT_EQ(recordOf(*cat, Table::Outpost, type).countLimit(level).limit, 4) << level;
  }
  EXPECT_EQ(recordOf(*cat, Table::Main, 1).countLimit(10).limit, 6);
  // Asks for level 12 so that a lookup above level 10 is covered for the main table too.
  EXPECT_EQ(recordOf(*cat, Table::Main, 6).countLimit(12).limit, 6);
}

}  // namespace
}  // namespace qf::catalogue
