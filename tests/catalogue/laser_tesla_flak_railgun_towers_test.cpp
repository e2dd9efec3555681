// Laser (23), tesla (25), flak (115) and railgun (118) towers: stat patterns, fortification
// rows, damage per second, the outpost and Ashdeep versions and the counts per core level.
#include <gtest/gtest.h>

#include "catalogue/family_checks.hpp"

namespace qf::catalogue {
namespace {

using test::recordOf;

// Most tests loop over kTowers, so a type added here is held to all the shared expectations. The
// ternaries on type carry the exceptions, and their last branch catches every type not named
// before it: in the speed check a new type would be measured as a flak tower.
constexpr int kLaser = 23, kTesla = 25, kFlak = 115, kRailgun = 118;
constexpr int kTowers[] = {kLaser, kTesla, kFlak, kRailgun};

// Levels count from 1 and the list from 0, so level 8 reads index 7. A level outside the list
// throws through at() instead of reading past the end. The result refers into the record, so the
// catalogue has to outlive it.
const StatLevel& statAt(const BuildingProps& r, int level) {
  return QF_FIELD(r, stats).at(static_cast<std::size_t>(level - 1));
}

TEST(MidTowers, StatPatterns) {
  const auto cat = test::freshBuiltIn();
  for (int type : kTowers) {
    SCOPED_TRACE(type);
    const BuildingProps& r = recordOf(*cat, Table::Main, type);
    // These two are assertions because the loop below indexes up to entry 7; a shorter list has to
    // end the test first.
    ASSERT_EQ(r.levelCount(), 8);
    ASSERT_EQ(QF_FIELD(r, stats).size(), 8u);
    EXPECT_EQ(QF_FIELD(r, hp).size(), 8u);
    EXPECT_EQ(QF_FIELD(r, repairTime).size(), 8u);
    for (int level = 1; level <= 8; ++level) {
      SCOPED_TRACE(level);
      const StatLevel& s = statAt(r, level);
      const StatLevel& first = statAt(r, 1);
      // The tesla alone may change its rate between levels, and it may only hold or rise. The
      // others must keep the rate of level 1.
      if (type == kTesla) {
        // Level 1 has no level before it, and asking statAt for level 0 would throw.
        if (level > 1) {
          EXPECT_GE(*s.rate, *statAt(r, level - 1).rate);
        }
      } else {
        EXPECT_EQ(s.rate, first.rate);
      }
      // Only the flak's speed grows with level: 20 at level 1, 24 at level 2 and 20 + 4 * 7 = 48
      // at level 8.
      const double speed = type == kLaser     ? 0
                           : type == kTesla   ? 10
                           : type == kRailgun ? 20
                                              : 20 + 4 * (level - 1);
      EXPECT_EQ(s.speed, speed);
      if (type != kFlak) {
        EXPECT_EQ(s.splash, type == kLaser ? 40 : 0);
      }
      EXPECT_EQ(QF_FIELD(r, costs)[static_cast<std::size_t>(level - 1)].r4, 0);
    }
  }
  // The loop only demands that the rate never falls, which a flat list would also meet; these two
  // ends pin the actual climb.
  EXPECT_EQ(statAt(recordOf(*cat, Table::Main, kTesla), 1).rate, 10);
  EXPECT_EQ(statAt(recordOf(*cat, Table::Main, kTesla), 8).rate, 35);
  // The tesla and flak towers share health and repair times.
  EXPECT_EQ(recordOf(*cat, Table::Main, kTesla).hp, recordOf(*cat, Table::Main, kFlak).hp);
  EXPECT_EQ(recordOf(*cat, Table::Main, kTesla).repairTime, recordOf(*cat, Table::Main, kFlak).repairTime);
}

TEST(MidTowers, FortificationRowsRepeatTheFirstLevels) {
  const auto cat = test::freshBuiltIn();
  for (int type : kTowers) {
    SCOPED_TRACE(type);
    const BuildingProps& r = recordOf(*cat, Table::Main, type);
    const auto& fort = QF_FIELD(r, fortify_costs);
    ASSERT_EQ(fort.size(), 4u);
    // The railgun shares only its first fortification price with its building costs. Its rows 2 to
    // 4 are not compared by price, but their requirements still are.
    const std::size_t repeated = type == kRailgun ? 1 : 4;
    for (std::size_t n = 0; n < fort.size(); ++n) {
      if (n < repeated) {
        EXPECT_EQ(test::priceOf(fort[n]), test::priceOf((*r.costs)[n])) << "row " << n + 1;
      }
      // Rows 0 to 3 ask for town halls 5 to 8. The whole list is compared, so an additional
      // requirement fails too.
      EXPECT_EQ(fort[n].re, (std::vector<Requirement>{test::townHall(static_cast<int>(n) + 5)}));
    }
    EXPECT_TRUE(r.canFortify());
  }
}

TEST(MidTowers, DamagePerSecond) {
  const auto cat = test::freshBuiltIn();
  const struct {
    int type, level, dps;
  } cases[] = {{kLaser, 1, 60}, {kLaser, 8, 140}, {kRailgun, 1, 100}, {kRailgun, 8, 625}};
  for (const auto& c : cases) {
    const StatLevel& s = statAt(recordOf(*cat, Table::Main, c.type), c.level);
    // The cast drops the fraction, so any quotient from 60 up to, but not including, 61 passes as
    // 60. For the level 1 laser that means damage of at least 1.5 times the rate.
    EXPECT_EQ(static_cast<int>(*s.damage * 40 / *s.rate), c.dps) << c.type << " level " << c.level;
  }
}

TEST(MidTowers, MainLevelsSixToEightNeedTheTopTownHalls) {
  const auto cat = test::freshBuiltIn();
  for (int type : kTowers) {
    const auto& costs = QF_FIELD(recordOf(*cat, Table::Main, type), costs);
    // Index 5 is level 6. Levels 7 and 8 share town hall 10, so the requirement does not rise with
    // each level.
    EXPECT_EQ(costs[5].re, (std::vector<Requirement>{test::townHall(9)})) << type;
    EXPECT_EQ(costs[6].re, (std::vector<Requirement>{test::townHall(10)})) << type;
    EXPECT_EQ(costs[7].re, (std::vector<Requirement>{test::townHall(10)})) << type;
  }
}

TEST(MidTowers, OutpostRecordsHaveSixLevels) {
  const auto cat = test::freshBuiltIn();
  for (int type : kTowers) {
    SCOPED_TRACE(type);
    const BuildingProps& main = recordOf(*cat, Table::Main, type);
    const BuildingProps& op = recordOf(*cat, Table::Outpost, type);
    const auto& costs = QF_FIELD(op, costs);
    ASSERT_EQ(costs.size(), 6u);
    EXPECT_EQ(QF_FIELD(op, stats).size(), 6u);
    EXPECT_EQ(QF_FIELD(op, hp).size(), 6u);
    EXPECT_EQ(QF_FIELD(op, repairTime).size(), 6u);
    // The outpost core stands in for the town hall on building and fortifying alike, while the
    // fortification prices stay those of the main record.
    test::expectEveryRequirement(costs, {test::kOutpostCore});
    test::expectEveryRequirement(QF_FIELD(op, fortify_costs), {test::kOutpostCore});
    test::expectSamePrices(*op.fortify_costs, QF_FIELD(main, fortify_costs));
    // The list is read by core level: none at level 0, then two, or one for the railgun.
    // CountsByCoreLevel checks that the last entry also serves higher levels.
    EXPECT_EQ(op.quantity, (IntList{0, type == kRailgun ? 1 : 2}));
    EXPECT_FALSE(op.attackType || op.cls);
    EXPECT_EQ(op.imageData, main.imageData);
    EXPECT_EQ(op.upgradeImgData, main.upgradeImgData);
    EXPECT_EQ(op.thumbImgData, main.thumbImgData);
    // The railgun is left out because its outpost prices are lower; the next test covers them.
    if (type != kRailgun) {
      // Levels 1 to 5 are the main record's; level 6 is the outpost's own.
      test::expectSamePrices(test::head(costs, 5), test::head(*main.costs, 5));
      EXPECT_EQ(test::head(*op.stats, 5), test::head(*main.stats, 5));
      EXPECT_EQ(test::head(*op.hp, 5), test::head(*main.hp, 5));
      EXPECT_EQ(test::head(*op.repairTime, 5), test::head(*main.repairTime, 5));
    }
  }
}

TEST(MidTowers, OutpostRailgunCostsFourFifthsUpToLevelFour) {
  const auto cat = test::freshBuiltIn();
  const auto& main = QF_FIELD(recordOf(*cat, Table::Main, kRailgun), costs);
  const BuildingProps& op = recordOf(*cat, Table::Outpost, kRailgun);
  const auto& costs = QF_FIELD(op, costs);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(costs[i].time, main[i].time) << "level " << i + 1;
    // Build times match on five levels but the price ratio holds only on the first four, hence the
    // inner limit.
    if (i < 4) {
      const std::pair<int, int> resources[] = {{costs[i].r1, main[i].r1},
                                               {costs[i].r2, main[i].r2},
                                               {costs[i].r3, main[i].r3},
                                               {costs[i].r4, main[i].r4}};
      // Comparing got * 5 with stored * 4 tests the ratio exactly, without rounding: 1000 stored
      // must give 800. The products are long long because an int overflows once a price passes
      // about 429 million.
      for (const auto& [got, stored] : resources)
        EXPECT_EQ(static_cast<long long>(got) * 5, static_cast<long long>(stored) * 4) << "level " << i + 1;
    }
  }
  // Left as stored: the last level has less health than the one before.
  EXPECT_EQ((*op.hp)[5], 13200);
  EXPECT_LT((*op.hp)[5], (*op.hp)[4]);
}

TEST(MidTowers, AshdeepRecordsAreBlockedCopiesOfTheFirstSixLevels) {
  const auto cat = test::freshBuiltIn();
  for (int type : kTowers) {
    SCOPED_TRACE(type);
    const BuildingProps& main = recordOf(*cat, Table::Main, type);
    const BuildingProps& ad = recordOf(*cat, Table::Ashdeep, type);
    // This is a copy of the first six steps, so replacing the railgun's first entry below leaves
    // the main record untouched.
    auto costs = test::head(QF_FIELD(main, costs), 6);
    if (type == kRailgun) {
      // The realm railgun's first level is its own.
      costs[0] = CostLevel{6000000, 6000000, 6000000, 6000000, std::nullopt, 1, {test::townHall(9)}};
    }
    EXPECT_EQ(ad.costs, costs);
    EXPECT_EQ(ad.stats, test::head(*main.stats, 6));
    EXPECT_EQ(ad.hp, test::head(*main.hp, 6));
    EXPECT_EQ(ad.repairTime, test::head(*main.repairTime, 6));
    EXPECT_EQ(ad.fortify_costs, main.fortify_costs);
    EXPECT_EQ(ad.fortImgData, main.fortImgData);
    EXPECT_EQ(ad.imageData, main.imageData);
    EXPECT_EQ(ad.thumbImgData, main.thumbImgData);
    EXPECT_TRUE(ad.isBlocked());
    // The parentheses matter: they make six zeros, one for each level, whereas braces would make
    // the two entries 6 and 0.
    EXPECT_EQ(ad.quantity, IntList(6, 0));
    EXPECT_FALSE(ad.can_fortify || ad.attackType || ad.cls);
    // Pictures without silhouettes.
    const auto& buttons = QF_FIELD(ad, upgradeImgData);
    // Sets are looked up by key, so with exactly one set, at(1) succeeds only if that set is
    // stored under 1.
    ASSERT_EQ(buttons.sets.size(), 1u);
    EXPECT_EQ(buttons.sets.at(1).img, QF_FIELD(main, upgradeImgData).sets.at(1).img);
    EXPECT_FALSE(buttons.sets.at(1).silhouette_img.has_value());
    EXPECT_TRUE(main.upgradeImgData->sets.at(1).silhouette_img.has_value());
  }
  // The flak has no thumbnail, so for it the thumbnail comparison in the loop matches two absent
  // values.
  EXPECT_FALSE(recordOf(*cat, Table::Main, kFlak).thumbImgData.has_value());
}

TEST(MidTowers, OverlaysAreTheSnipersInEveryTable) {
  const auto cat = test::freshBuiltIn();
  const auto& sniper = recordOf(*cat, Table::Main, 21).fortImgData;
  // Without this, a sniper with no overlay would equal towers with none, and the loop would prove
  // nothing.
  ASSERT_TRUE(sniper.has_value());
  for (Table t : kAllTables) {
    for (int type : kTowers)
      EXPECT_EQ(recordOf(*cat, t, type).fortImgData, sniper) << test::tableName(t) << type;
  }
}

TEST(MidTowers, CountsByCoreLevel) {
  const auto cat = test::freshBuiltIn();
  for (int type : kTowers) {
    SCOPED_TRACE(type);
    const BuildingProps& main = recordOf(*cat, Table::Main, type);
    // Below this level the limit is 0 and neededLevel names the first level that allows one: a
    // laser asked about at level 2 answers 4.
    const int first = type == kRailgun ? 5 : 4;
    for (int level = 0; level < first; ++level) {
      EXPECT_EQ(main.countLimit(level).limit, 0);
      EXPECT_EQ(main.countLimit(level).neededLevel, first);
    }
    EXPECT_GT(main.countLimit(first).limit, 0);
    EXPECT_EQ(recordOf(*cat, Table::Outpost, type).countLimit(1).limit, type == kRailgun ? 1 : 2);
    EXPECT_EQ(recordOf(*cat, Table::Outpost, type).countLimit(7).limit, type == kRailgun ? 1 : 2);
  }
}

}  // namespace
}  // namespace qf::catalogue
