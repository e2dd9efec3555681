// The realm's own economy records in the Ashdeep table: the shared harvester values, the
// allowances by realm town-hall level, the chain of first-level requirements and the stored
// but unusable fortification levels.
#include <gtest/gtest.h>

#include <map>

#include "catalogue/family_checks.hpp"

namespace qf::catalogue {
namespace {

using test::recordOf;

constexpr int kHarvesters[] = {1, 2, 3, 4};
// The harvesters are repeated here, so the loops over this list cover them as well. A type added
// here also has to satisfy the allowance-length, requirement and fortification rules checked
// further down.
constexpr int kEconomy[] = {1, 2, 3, 4, 6, 8, 13, 14, 15, 26, 128};

// floor(base * 1.5^(level - 1)) in exact integer arithmetic.
long long grownByHalf(long long base, int level) {
  // Numerator and denominator stay apart and are divided once at the end, so rounding happens a
  // single time. Base 5 at level 3 gives 45 / 4 = 11, while flooring level by level would go 5, 7,
  // 10. Level 1 returns the base unchanged. By level 10 the base is multiplied by 3^9 = 19683
  // before the division, hence the 64-bit type.
  long long n = base, d = 1;
  for (int i = 1; i < level; ++i) {
    n *= 3;
    d *= 2;
  }
  return n / d;
}

// Type 1 serves as the yardstick for the other three. Prices are left out on purpose of this
// comparison, since they differ by type and have their own test below.
TEST(AshdeepEconomy, HarvestersShareTheirValuesButTheFirstBuildTime) {
  const auto cat = test::freshBuiltIn();
  const BuildingProps& bone = recordOf(*cat, Table::Ashdeep, 1);
  for (int type : {2, 3, 4}) {
    SCOPED_TRACE(type);
    const BuildingProps& r = recordOf(*cat, Table::Ashdeep, type);
    EXPECT_EQ(r.hp, bone.hp);
    EXPECT_EQ(r.repairTime, bone.repairTime);
    EXPECT_EQ(r.produce, bone.produce);
    EXPECT_EQ(r.cycleTime, bone.cycleTime);
    EXPECT_EQ(r.capacity, bone.capacity);
    const auto& steps = QF_FIELD(r, costs);
    const auto& boneSteps = QF_FIELD(bone, costs);
    // Stops the test before the loop can index past the end of the shorter list.
    ASSERT_EQ(steps.size(), boneSteps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
      EXPECT_EQ(steps[i].re, boneSteps[i].re) << "level " << i + 1;
      // Type 2 shares the yardstick's first build time, while 3 and 4 take 20. From the second
      // entry on the times must agree. The check after the loop pins the shared value at 15, as
      // comparing records alone would let both drift together.
      const int firstTime = (type == 3 || type == 4) ? 20 : boneSteps[0].time;
      EXPECT_EQ(steps[i].time, i == 0 ? firstTime : boneSteps[i].time) << "level " << i + 1;
    }
  }
  EXPECT_EQ(QF_FIELD(bone, costs)[0].time, 15);
}

TEST(AshdeepEconomy, HarvesterStoreHoldsAnHourGrowingByHalf) {
  const auto cat = test::freshBuiltIn();
  for (int type : kHarvesters) {
    SCOPED_TRACE(type);
    const BuildingProps& r = recordOf(*cat, Table::Ashdeep, type);
    const IntList& produce = QF_FIELD(r, produce);
    const IntList& capacity = QF_FIELD(r, capacity);
    const IntList& cycle = QF_FIELD(r, cycleTime);
    ASSERT_EQ(r.levelCount(), 10);
    ASSERT_EQ(produce.size(), 10u);
    ASSERT_EQ(capacity.size(), 10u);
    // A cycle of 10 seconds gives 360 cycles an hour, so 360 * produce is one hour's yield at that
    // level. The factor 1.5 then stretches the filling time: one hour at level 1, one and a half
    // at level 2, and about 38 hours at level 10. Changing produce at a level therefore means
    // recomputing capacity at the same level.
    for (int level = 1; level <= 10; ++level) {
      const auto i = static_cast<std::size_t>(level - 1);
      EXPECT_EQ(cycle[i], 10);
      EXPECT_EQ(capacity[i], grownByHalf(360LL * produce[i], level)) << level;
    }
    // A level-1 harvester fills its 720 in exactly one hour.
    EXPECT_EQ(produce[0] * 3600 / cycle[0], capacity[0]);
  }
}

TEST(AshdeepEconomy, HarvestersPayOnlyTheResourcesTheirTypeNames) {
  const auto cat = test::freshBuiltIn();
  // bone pays coal, coal pays bone, sulfur and magma pay both; sulfur and magma never.
  const struct {
    int type;
    bool r1, r2;
  } cases[] = {{1, false, true}, {2, true, false}, {3, true, true}, {4, true, true}};
  for (const auto& c : cases) {
    for (const CostLevel& step : QF_FIELD(recordOf(*cat, Table::Ashdeep, c.type), costs)) {
      // Compares whether a price is present, not its size, so a zero at a single level of a
      // resource the type should pay already fails.
      EXPECT_EQ(step.r1 > 0, c.r1) << c.type;
      EXPECT_EQ(step.r2 > 0, c.r2) << c.type;
      EXPECT_EQ(step.r3, 0);
      EXPECT_EQ(step.r4, 0);
    }
  }
  // The coal harvester costs in bone what the bone harvester costs in coal.
  const auto& bone = QF_FIELD(recordOf(*cat, Table::Ashdeep, 1), costs);
  const auto& coal = QF_FIELD(recordOf(*cat, Table::Ashdeep, 2), costs);
  for (std::size_t i = 0; i < bone.size(); ++i) EXPECT_EQ(bone[i].r2, coal[i].r1) << i;
}

TEST(AshdeepEconomy, HarvestersMatchTheSurfaceHarvestersLevelForLevel) {
  const auto cat = test::freshBuiltIn();
  const BuildingProps& surface = recordOf(*cat, Table::Main, 1);
  // A missing surface record skips the test instead of failing it, so the realm's data can be
  // checked on its own.
  if (!surface.costs) GTEST_SKIP() << "surface harvester records not in the data yet";
  for (int type : kHarvesters) {
    SCOPED_TRACE(type);
    const BuildingProps& r = recordOf(*cat, Table::Ashdeep, type);
    EXPECT_EQ(r.produce, surface.produce);
    EXPECT_EQ(r.cycleTime, surface.cycleTime);
    EXPECT_EQ(r.capacity, surface.capacity);
    EXPECT_EQ(r.hp, surface.hp);
    EXPECT_EQ(r.repairTime, surface.repairTime);
    EXPECT_EQ(r.cycle, surface.cycle);
    ASSERT_EQ(r.levelCount(), surface.levelCount());
    // Starts at the second entry because the first build times differ among the four types (15 or
    // 20), so one surface record could not match them all there.
    for (std::size_t i = 1; i < QF_FIELD(r, costs).size(); ++i) {
      EXPECT_EQ(QF_FIELD(r, costs)[i].time, QF_FIELD(surface, costs)[i].time) << i;
      EXPECT_EQ(QF_FIELD(r, costs)[i].re, QF_FIELD(surface, costs)[i].re) << i;
    }
  }
}

TEST(AshdeepEconomy, AllowancesWithoutATownHallAndAtItsTopLevel) {
  const auto cat = test::freshBuiltIn();
  const struct {
    int type;
    int atZero, atSix;
  } cases[] = {{1, 0, 6}, {2, 0, 6},  {3, 0, 6},  {4, 0, 6},  {6, 0, 5},
               {8, 0, 1}, {13, 0, 5}, {14, 1, 1}, {26, 1, 2}, {128, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const BuildingProps& r = recordOf(*cat, Table::Ashdeep, c.type);
    const CountLimit zero = r.countLimit(0);
    // A limit of 0 has two meanings: nothing allowed yet, or no limit set. The none flag tells
    // them apart, so it is checked before the number.
    EXPECT_FALSE(zero.none);
    EXPECT_EQ(zero.limit, c.atZero);
    // Types 14 and 26 allow one building even at level 0, so they have no level to wait for and
    // skip this branch.
    if (c.atZero == 0) {
      EXPECT_EQ(zero.neededLevel, 1);
      EXPECT_EQ(r.countVerdict(0, 0), CountVerdict::NeedsLevel);
    }
    EXPECT_EQ(r.countLimit(6).limit, c.atSix);
  }
  // The housing record that the realm never builds sets no limit at all.
  EXPECT_TRUE(recordOf(*cat, Table::Ashdeep, 15).countLimit(6).none);
}

TEST(AshdeepEconomy, TenEntryAllowancesRepeatTheTopLevelAsNextLimit) {
  const auto cat = test::freshBuiltIn();
  for (int type : kEconomy) {
    const IntList& q = QF_FIELD(recordOf(*cat, Table::Ashdeep, type), quantity);
    SCOPED_TRACE(type);
    if (q.size() == 10) {
      // Entry 6 is the limit at level 6 and entry 7 is what countLimit reports as next. With a
      // larger entry 7, a full yard at level 6 would be told that more come later, although the
      // town hall record ends at six levels.
      EXPECT_EQ(q[7], q[6]);
      EXPECT_EQ(recordOf(*cat, Table::Ashdeep, type).countLimit(6).next, q[6]);
    } else {
      EXPECT_TRUE(q.size() == 7 || (type == 15 && q.size() == 6)) << q.size();
    }
  }
}

// A realm yard: type -> levels of the buildings standing.
struct Yard {
  // One number per building standing, so two buildings of a type are two entries in its vector.
  std::map<int, std::vector<int>> levels;
  // The returned context captures this yard by pointer and reads the levels when asked, so it must
  // not outlive the yard. Its three flags stay off.
  RequirementContext context() const {
    return {[this](int type, int minLevel) {
              int n = 0;
              // Counts buildings at or above the wanted level: a locker of level 1 counts 0 when
              // level 2 is asked for. Entries of level 0 never count.
              if (auto it = levels.find(type); it != levels.end())
                for (int l : it->second) n += l >= minLevel && l > 0;
              return n;
            },
            false, false, false};
  }
  // Looks at requirements alone, not at prices or count limits. The step to level n is cost entry
  // n - 1, and toLevel must lie within the record's levels because the pointer from costFrom is
  // dereferenced unchecked.
  bool canBuild(const Catalogue& cat, int type, int toLevel = 1) const {
    return hasRequirements(*recordOf(cat, Table::Ashdeep, type).costFrom(toLevel - 1), context());
  }
};

TEST(AshdeepEconomy, FirstLevelsChainFromTheTownHall) {
  const auto cat = test::freshBuiltIn();
  // The yard is changed step by step and never reset, so the order of the assignments matters:
  // each refusal is checked just before the building that lifts it is added.
  Yard yard;
  EXPECT_TRUE(yard.canBuild(*cat, 14));  // level 1 of the town hall needs nothing
  EXPECT_FALSE(yard.canBuild(*cat, 128));
  yard.levels[14] = {1};
  EXPECT_TRUE(yard.canBuild(*cat, 14, 2));  // the town hall meets its own first step
  EXPECT_TRUE(yard.canBuild(*cat, 128));
  EXPECT_FALSE(yard.canBuild(*cat, 13));
  yard.levels[128] = {1};
  EXPECT_TRUE(yard.canBuild(*cat, 13));
  EXPECT_FALSE(yard.canBuild(*cat, 8));
  yard.levels[13] = {1};
  EXPECT_TRUE(yard.canBuild(*cat, 8));
  // The town hall goes to its top level first, so that the refusal of type 26 can come from the
  // locker's level and not from the hall.
  yard.levels[14] = {6};
  yard.levels[8] = {1};
  EXPECT_FALSE(yard.canBuild(*cat, 26));  // needs a locker of level 2
  yard.levels[8] = {2};
  EXPECT_TRUE(yard.canBuild(*cat, 26));
  EXPECT_TRUE(yard.canBuild(*cat, 128, 6));
  yard.levels.erase(8);
  EXPECT_FALSE(yard.canBuild(*cat, 128, 6));  // housing level 6 needs a locker
  EXPECT_TRUE(yard.canBuild(*cat, 128, 5));
}

TEST(AshdeepEconomy, TownHallLevelOneIsFreeAndQuick) {
  const auto cat = test::freshBuiltIn();
  const CostLevel& first = QF_FIELD(recordOf(*cat, Table::Ashdeep, 14), costs).at(0);
  EXPECT_EQ(test::priceOf(first), (std::vector<int>{0, 0, 0, 0, 10, -1}));
  // The empty list is what lets the chain start in an empty yard.
  EXPECT_TRUE(first.re.empty());
  EXPECT_EQ(recordOf(*cat, Table::Ashdeep, 14).levelCount(), 6);
}

TEST(AshdeepEconomy, CommonConventionsAndNoFortification) {
  const auto cat = test::freshBuiltIn();
  for (int type : kEconomy) {
    SCOPED_TRACE(type);
    const BuildingProps& r = recordOf(*cat, Table::Ashdeep, type);
    EXPECT_EQ(r.buildStatus, 0);
    EXPECT_EQ(r.sale, 0);
    EXPECT_FALSE(r.cls || r.hitCls || r.subgroup || r.thumbImgData || r.can_fortify);
    EXPECT_FALSE(r.canFortify());
    for (const CostLevel& step : QF_FIELD(r, costs)) {
      if (type > 4) {
        EXPECT_EQ(step.r3 + step.r4, 0);
      }
      for (const Requirement& re : step.re) {
        EXPECT_EQ(re.count, 1);
        // No requirement here uses 999, the type that stands for the Ashdeep town hall seen from
        // outside; realm records name type 14 directly.
        EXPECT_TRUE(re.type == 14 || re.type == 13 || re.type == 8 || re.type == 128) << re.type;
      }
    }
    // Fortification levels are stored on the silo and the town hall only.
    EXPECT_EQ(r.fortify_costs.has_value(), type == 6 || type == 14);
    if (r.fortify_costs) {
      EXPECT_EQ(r.fortify_costs->size(), 4u);
    }
    EXPECT_EQ(r.fortImgData.has_value(), type == 14);
  }
}

}  // namespace
}  // namespace qf::catalogue
