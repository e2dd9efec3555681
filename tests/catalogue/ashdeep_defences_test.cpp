// The realm's towers in the Ashdeep table: the spare cannon record against the built one,
// the allowances by realm town-hall level, the damage rates the windows show and the realm
// resources every level charges.
#include <gtest/gtest.h>

#include "catalogue/family_checks.hpp"

namespace qf::catalogue {
namespace {

using test::recordOf;

constexpr int kTowers[] = {20, 21, 129, 130, 132};

TEST(AshdeepDefences, SpareCannonRecordEqualsTheBuiltOneEntryByEntry) {
  const auto cat = test::freshBuiltIn();
  const BuildingProps& spare = recordOf(*cat, Table::Ashdeep, 20);
  const BuildingProps& cannon = recordOf(*cat, Table::Ashdeep, 130);
  EXPECT_EQ(spare.costs, cannon.costs);
  EXPECT_EQ(spare.stats, cannon.stats);
  EXPECT_EQ(spare.fortify_costs, cannon.fortify_costs);
  EXPECT_EQ(QF_FIELD(recordOf(*cat, Table::Ashdeep, 129), fortify_costs), QF_FIELD(cannon, fortify_costs));
  // Its hit points and repair times run three entries past its seven levels.
  const IntList& hp = QF_FIELD(spare, hp);
  const IntList& repair = QF_FIELD(spare, repairTime);
  ASSERT_EQ(hp.size(), 10u);
  ASSERT_EQ(repair.size(), 10u);
  EXPECT_EQ(test::head(hp, 7), QF_FIELD(cannon, hp));
  EXPECT_EQ(test::head(repair, 7), QF_FIELD(cannon, repairTime));
  EXPECT_EQ(spare.name, cannon.name);
  EXPECT_TRUE(spare.isBlocked());
  EXPECT_FALSE(cannon.isBlocked());
  EXPECT_TRUE(spare.countLimit(6).none);
}

TEST(AshdeepDefences, QuakeAndMagmaTowersWaitForTownHallThree) {
  const auto cat = test::freshBuiltIn();
  for (int type : {129, 132}) {
    SCOPED_TRACE(type);
    const BuildingProps& r = recordOf(*cat, Table::Ashdeep, type);
    for (int level = 0; level <= 2; ++level) {
      EXPECT_EQ(r.countLimit(level).limit, 0) << level;
      EXPECT_EQ(r.countLimit(level).neededLevel, 3) << level;
    }
    EXPECT_GT(r.countLimit(3).limit, 0);
    EXPECT_EQ(QF_FIELD(r, costs)[0].re, (std::vector<Requirement>{test::townHall(3)}));
    EXPECT_EQ(r.block, std::optional<bool>(false));
  }
}

TEST(AshdeepDefences, AllowancesAtTheTopTownHallLevel) {
  const auto cat = test::freshBuiltIn();
  const std::pair<int, int> cases[] = {{21, 6}, {130, 6}, {129, 4}, {132, 3}};
  for (const auto& [type, allowed] : cases)
    EXPECT_EQ(recordOf(*cat, Table::Ashdeep, type).countLimit(6).limit, allowed) << type;
}

TEST(AshdeepDefences, WindowsShowDamagePerSecondAtLevelOne) {
  const auto cat = test::freshBuiltIn();
  const std::pair<int, int> cases[] = {{21, 50}, {130, 20}, {129, 1100 * 40 / 15}};
  for (const auto& [type, dps] : cases) {
    const StatLevel& s = QF_FIELD(recordOf(*cat, Table::Ashdeep, type), stats).at(0);
    EXPECT_EQ(static_cast<int>(*s.damage * 40 / *s.rate), dps) << type;
  }
}

TEST(AshdeepDefences, StatKeysByTower) {
  const auto cat = test::freshBuiltIn();
  for (int type : kTowers) {
    SCOPED_TRACE(type);
    const BuildingProps& r = recordOf(*cat, Table::Ashdeep, type);
    const auto& stats = QF_FIELD(r, stats);
    ASSERT_EQ(stats.size(), static_cast<std::size_t>(r.levelCount()));
    for (const StatLevel& s : stats) {
      EXPECT_TRUE(s.range && s.damage && s.rate);
      EXPECT_FALSE(s.shots || s.duration || s.radius);
      // The quake tower holds no speed and no splash; the others all five keys.
      EXPECT_EQ(s.speed.has_value(), type != 129);
      EXPECT_EQ(s.splash.has_value(), type != 129);
      // Sniper and magma fireballs hit their target alone.
      if (type == 21 || type == 132) {
        EXPECT_EQ(s.splash, 0.0);
      }
    }
  }
}

TEST(AshdeepDefences, EveryLevelChargesBoneCoalAndSulfurNeverMagma) {
  const auto cat = test::freshBuiltIn();
  for (int type : kTowers) {
    SCOPED_TRACE(type);
    const BuildingProps& r = recordOf(*cat, Table::Ashdeep, type);
    for (const CostLevel& step : QF_FIELD(r, costs)) {
      EXPECT_TRUE(step.r1 > 0 && step.r2 > 0 && step.r3 > 0);
      EXPECT_EQ(step.r4, 0);
      ASSERT_EQ(step.re.size(), 1u);
      EXPECT_EQ(step.re[0].type, 14);
      EXPECT_EQ(step.re[0].count, 1);
    }
    for (const CostLevel& step : QF_FIELD(r, fortify_costs)) EXPECT_EQ(step.r4, 0);
    EXPECT_FALSE(r.canFortify());
    EXPECT_FALSE(r.cls || r.hitCls || r.subgroup || r.thumbImgData);
    EXPECT_EQ(QF_FIELD(r, fortImgData).sets.size(), 4u);
  }
}

TEST(AshdeepDefences, ExtraEntriesPastTheLastLevel) {
  const auto cat = test::freshBuiltIn();
  const BuildingProps& magma = recordOf(*cat, Table::Ashdeep, 132);
  EXPECT_EQ(magma.levelCount(), 6);
  EXPECT_EQ(QF_FIELD(magma, hp).size(), 6u);
  EXPECT_EQ(QF_FIELD(magma, repairTime).size(), 7u);
  EXPECT_EQ(QF_FIELD(magma, repairTime).back(), 92000);
  EXPECT_FALSE(magma.size);  // a point in the overlap tests
  // The quake tower is drawn from its shadow and animation alone.
  const PictureSet& quake = QF_FIELD(recordOf(*cat, Table::Ashdeep, 129), imageData).sets.at(1);
  EXPECT_EQ(quake.find("top"), nullptr);
  ASSERT_NE(quake.find("anim"), nullptr);
  EXPECT_EQ(quake.find("anim")->frames, 33);
}

}  // namespace
}  // namespace qf::catalogue
