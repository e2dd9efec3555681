// Cannon (20) and sniper (21) towers: the formulas of their stats, damage per second, the
// outpost copies and how many each town-hall level allows.
#include <gtest/gtest.h>

#include "catalogue/family_checks.hpp"

namespace qf::catalogue {
namespace {

using test::recordOf;

constexpr int kCannon = 20, kSniper = 21;

// Damage per second of the upgrade text: whole part of damage x 40 / rate.
int damagePerSecond(const StatLevel& s) { return static_cast<int>(*s.damage * 40 / *s.rate); }

// Levels count from 1 while the lists start at 0, so level n is read from stats[n - 1]. The size
// is asserted before the loop because a shorter list would be read past its end.
TEST(CannonTower, StatsFollowTheirFormulas) {
  const auto cat = test::freshBuiltIn();
  const BuildingProps& r = recordOf(*cat, Table::Main, kCannon);
  const auto& stats = QF_FIELD(r, stats);
  ASSERT_EQ(stats.size(), 10u);
  ASSERT_EQ(r.levelCount(), 10);
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE(level);
    const StatLevel& s = stats[static_cast<std::size_t>(level - 1)];
    EXPECT_EQ(s.range, 150 + 10 * level);
    EXPECT_EQ(s.damage, 20 * level);
    EXPECT_EQ(s.splash, 25 + 5 * level);
    EXPECT_EQ(s.rate, 40);
    // Speed climbs 5, 6, 7 over levels 1 to 3 and stays at 8 from level 4 on.
    EXPECT_EQ(s.speed, level <= 3 ? 4 + level : 8);
    if (level >= 6) {
      // From level 6 on the r3 price is one flat amount; levels 1 to 5 are not checked for it
      // here.
      EXPECT_EQ((*r.costs)[static_cast<std::size_t>(level - 1)].r3, 1562500);
    }
  }
}

TEST(SniperTower, StatsFollowTheirFormulasAndShareTheCannonsHealth) {
  const auto cat = test::freshBuiltIn();
  const BuildingProps& r = recordOf(*cat, Table::Main, kSniper);
  const auto& stats = QF_FIELD(r, stats);
  ASSERT_EQ(stats.size(), 10u);
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE(level);
    const StatLevel& s = stats[static_cast<std::size_t>(level - 1)];
    EXPECT_EQ(s.range, 292 + 8 * level);
    EXPECT_EQ(s.rate, 80);
    EXPECT_EQ(s.splash, 0);
    if (level > 1) {
      // Damage is checked as the step from the level before, so level 1 is skipped for want of a
      // predecessor. Eight steps of 110 and a last one of 120 add 1000 between levels 1 and 10.
      EXPECT_EQ(*s.damage - *stats[static_cast<std::size_t>(level - 2)].damage, level == 10 ? 120 : 110);
    }
    // Only level 10 costs more twigs than pebbles.
    const CostLevel& c = (*r.costs)[static_cast<std::size_t>(level - 1)];
    // Two truth values are compared, so the check works both ways: level 10 must have r1 above r2,
    // and at levels 1 to 9 r1 must be at most r2.
    EXPECT_EQ(c.r1 > c.r2, level == 10);
  }
  const BuildingProps& cannon = recordOf(*cat, Table::Main, kCannon);
  EXPECT_EQ(r.hp, cannon.hp);
  EXPECT_EQ(r.repairTime, cannon.repairTime);
}

TEST(CannonAndSniper, DamagePerSecond) {
  const auto cat = test::freshBuiltIn();
  const struct {
    // The rates make the difference: the cannon's level 10 gives 200 x 40 / 40 = 200, while a
    // sniper damage of 1100 at rate 80 gives 1100 x 40 / 80 = 550.
    int type, level, dps;
  } cases[] = {{kCannon, 1, 20}, {kCannon, 10, 200}, {kSniper, 1, 50}, {kSniper, 10, 550}};
  for (const auto& c : cases) {
    const auto& stats = QF_FIELD(recordOf(*cat, Table::Main, c.type), stats);
    EXPECT_EQ(damagePerSecond(stats[static_cast<std::size_t>(c.level - 1)]), c.dps)
        << c.type << " level " << c.level;
  }
}

TEST(CannonAndSniper, OutpostRecordsCopyTheMainValues) {
  const auto cat = test::freshBuiltIn();
  for (int type : {kCannon, kSniper}) {
    SCOPED_TRACE(type);
    const BuildingProps& main = recordOf(*cat, Table::Main, type);
    const BuildingProps& op = recordOf(*cat, Table::Outpost, type);
    // Prices are compared apart from the requirements, because the outpost lists replace the main
    // table's requirements with the outpost core alone, as the two checks below demand.
    test::expectSamePrices(QF_FIELD(op, costs), QF_FIELD(main, costs));
    test::expectSamePrices(QF_FIELD(op, fortify_costs), QF_FIELD(main, fortify_costs));
    test::expectEveryRequirement(*op.costs, {test::kOutpostCore});
    test::expectEveryRequirement(*op.fortify_costs, {test::kOutpostCore});
    EXPECT_EQ(op.stats, main.stats);
    EXPECT_EQ(op.hp, main.hp);
    EXPECT_EQ(op.repairTime, main.repairTime);
    EXPECT_EQ(op.imageData, main.imageData);
    EXPECT_EQ(op.upgradeImgData, main.upgradeImgData);
    EXPECT_EQ(op.thumbImgData, main.thumbImgData);
    EXPECT_EQ(op.fortImgData, main.fortImgData);
    // Index 0 is the limit without a core and 4 the limit at level 1. The last entry also holds
    // for higher levels: CountsByCoreLevel still gets 4 at level 9.
    EXPECT_EQ(op.quantity, (IntList{0, 4}));
    EXPECT_FALSE(op.attackType || op.cls);
    EXPECT_TRUE(op.canFortify());
    EXPECT_EQ(QF_FIELD(main, fortify_costs).size(), 4u);
  }
}

// The tower overlay set, with its anchors, in every record of both towers.
TEST(TowerOverlays, SameFilesAndAnchorsInBothTowers) {
  const auto cat = test::freshBuiltIn();
  // The main sniper record serves as the reference. Its file and anchor are checked once, and the
  // loop then compares all four records with it, which extends the result to both towers in both
  // tables.
  const ImageData& sniper = QF_FIELD(recordOf(*cat, Table::Main, kSniper), fortImgData);
  ASSERT_EQ(sniper.sets.size(), 4u);
  const LayerEntry* front1 = sniper.sets.at(1).find("front");
  ASSERT_NE(front1, nullptr);
  EXPECT_EQ(front1->file, "fort70_F1.png");
  EXPECT_EQ(front1->point, (Point{-73, 21}));
  for (Table t : {Table::Main, Table::Outpost}) {
    for (int type : {kCannon, kSniper})
      EXPECT_EQ(recordOf(*cat, t, type).fortImgData, sniper) << test::tableName(t) << " " << type;
  }
}

TEST(CannonAndSniper, CountsByCoreLevel) {
  const auto cat = test::freshBuiltIn();
  for (int type : {kCannon, kSniper}) {
    const BuildingProps& main = recordOf(*cat, Table::Main, type);
    EXPECT_EQ(main.countLimit(0).limit, 0);
    // With no town hall the limit is 0, and neededLevel names level 1, where the limit rises to 2.
    EXPECT_EQ(main.countLimit(0).neededLevel, 1);
    EXPECT_EQ(main.countLimit(1).limit, 2);
    for (int level : {5, 8, 10, 11}) EXPECT_EQ(main.countLimit(level).limit, 6) << level;
    for (int level : {1, 2, 9}) EXPECT_EQ(recordOf(*cat, Table::Outpost, type).countLimit(level).limit, 4);
  }
  // Top levels: the cannon's level 10 and the sniper's levels 8 to 10 need town hall 8.
  EXPECT_EQ((*recordOf(*cat, Table::Main, kCannon).costs)[9].re,
            (std::vector<Requirement>{test::townHall(8)}));
  // The cost list starts at 0, so indices 7 to 9 are the prices of levels 8 to 10.
  for (std::size_t i : {7u, 8u, 9u})
    EXPECT_EQ((*recordOf(*cat, Table::Main, kSniper).costs)[i].re,
              (std::vector<Requirement>{test::townHall(8)}));
}

}  // namespace
}  // namespace qf::catalogue
