// The realm's towers and the spurtz cannons in the surface tables: the Ashdeep town-hall
// requirement and the count read at its level, the shared cannon values, the outpost copies.
#include <gtest/gtest.h>

#include "catalogue/family_checks.hpp"
#include "catalogue/hooks.hpp"
#include "catalogue/same_record.hpp"

namespace qf::catalogue {
namespace {

using test::recordOf;

constexpr Requirement kUnderhall{kUnderhallId, 1, 1};

TEST(RealmTowersSurface, QuakeAndMagmaCountsFollowTheAshdeepTownHall) {
  const auto cat = test::freshBuiltIn();
  const BuildingProps& quake = recordOf(*cat, Table::Main, 129);
  const BuildingProps& magma = recordOf(*cat, Table::Main, 132);
  const struct {
    int underhall;
    bool descent;
    int quakes, magmas;
  } cases[] = {
      {3, false, 0, 0},  // before the descent the count is read at index 0
      {0, true, 0, 0},  {1, true, 1, 1}, {3, true, 2, 1},  {4, true, 2, 2},
      {5, true, 4, 2},  {6, true, 4, 2}, {12, true, 4, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.underhall) + (c.descent ? " after" : " before"));
    ScopedStatGetHook stat(
        [&](std::string_view key) { return key == kUnderhallLevelStat ? c.underhall : 0; });
    // The main town hall's level (8 here) plays no part.
    EXPECT_EQ(quake.countLimit(quake.gatingLevel(8, c.descent)).limit, c.quakes);
    EXPECT_EQ(magma.countLimit(magma.gatingLevel(8, c.descent)).limit, c.magmas);
  }
}

TEST(RealmTowersSurface, EveryQuakeAndMagmaLevelNeedsTheAshdeepTownHall) {
  const auto cat = test::freshBuiltIn();
  for (Table t : {Table::Main, Table::Outpost}) {
    for (int type : {129, 132}) {
      const BuildingProps& r = recordOf(*cat, t, type);
      if (!r.costs) continue;  // the outpost quake tower is a stub
      SCOPED_TRACE(test::tableName(t) + " " + std::to_string(type));
      EXPECT_TRUE(r.buildNeedsUnderhall());
      test::expectEveryRequirement(*r.costs, {kUnderhall});
      EXPECT_EQ(r.levelCount(), 6);
    }
  }
  // Met in an empty yard from the stat alone.
  const RequirementContext emptyYard{[](int, int) { return 0; }, false, false, false};
  const CostLevel& first = *recordOf(*cat, Table::Main, 129).costFrom(0);
  for (int underhall : {0, 1, 4}) {
    ScopedStatGetHook stat([&](std::string_view key) { return key == kUnderhallLevelStat ? underhall : 0; });
    EXPECT_EQ(hasRequirements(first, emptyYard), underhall >= 1) << underhall;
  }
}

TEST(RealmTowersSurface, SpurtzCannonsShareCostsAndFiringButNotStrength) {
  const auto cat = test::freshBuiltIn();
  const BuildingProps& plain = recordOf(*cat, Table::Main, 136);
  const BuildingProps& black = recordOf(*cat, Table::Main, 137);
  EXPECT_EQ(plain.costs, black.costs);
  const auto& a = QF_FIELD(plain, stats);
  const auto& b = QF_FIELD(black, stats);
  ASSERT_EQ(a.size(), 5u);
  ASSERT_EQ(b.size(), 5u);
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a[i].range, b[i].range);
    EXPECT_EQ(a[i].rate, b[i].rate);
    EXPECT_EQ(a[i].speed, b[i].speed);
    EXPECT_EQ(a[i].splash, b[i].splash);
    EXPECT_LT(*a[i].damage, *b[i].damage);
    EXPECT_LT(*a[i].shots, *b[i].shots);
    EXPECT_LT(QF_FIELD(plain, hp)[i], QF_FIELD(black, hp)[i]);
  }
  // Level 1 is a free reward without requirement; the upgrades need the Ashdeep town hall
  // and a town hall of level 6 + the level reached.
  const auto& steps = QF_FIELD(plain, costs);
  EXPECT_EQ(test::priceOf(steps[0]), (std::vector<int>{0, 0, 0, 0, 0, -1}));
  EXPECT_TRUE(steps[0].re.empty());
  EXPECT_FALSE(plain.buildNeedsUnderhall());
  for (int level = 2; level <= 5; ++level)
    EXPECT_EQ(steps[static_cast<std::size_t>(level - 1)].re,
              (std::vector<Requirement>{kUnderhall, test::townHall(level + 5)}))
        << level;
}

TEST(RealmTowersSurface, SpurtzCountReadAtTheTownHall) {
  const auto cat = test::freshBuiltIn();
  for (int type : {136, 137}) {
    const BuildingProps& r = recordOf(*cat, Table::Main, type);
    EXPECT_EQ(r.gatingLevel(4, false), 4);
    EXPECT_EQ(r.countVerdict(0, 0), CountVerdict::NeedsLevel);
    EXPECT_EQ(r.countLimit(0).neededLevel, 1);
    EXPECT_EQ(r.countLimit(1).limit, 2);
    EXPECT_EQ(r.countLimit(10).limit, 2);
  }
}

TEST(RealmTowersSurface, AllStoredBlockedAndExtraEntriesPastTheTop) {
  const auto cat = test::freshBuiltIn();
  for (int type : {129, 130, 132, 136, 137})
    EXPECT_TRUE(recordOf(*cat, Table::Main, type).isBlocked()) << type;
  const BuildingProps& quake = recordOf(*cat, Table::Main, 129);
  EXPECT_EQ(QF_FIELD(quake, hp).size(), 8u);
  EXPECT_EQ(QF_FIELD(quake, repairTime).size(), 8u);
  const BuildingProps& magma = recordOf(*cat, Table::Main, 132);
  EXPECT_EQ(QF_FIELD(magma, hp).size(), 6u);
  EXPECT_EQ(QF_FIELD(magma, repairTime).size(), 7u);
  EXPECT_FALSE(quake.canFortify() || magma.canFortify());
  EXPECT_EQ(magma.rewarded, std::optional<bool>(false));
}

TEST(RealmTowersSurface, StubsAndOutpostCopies) {
  const auto cat = test::freshBuiltIn();
  for (Table t : {Table::Main, Table::Outpost}) {
    for (int type : {130, 129}) {
      const BuildingProps& r = recordOf(*cat, t, type);
      if (t == Table::Main && type == 129) continue;
      SCOPED_TRACE(test::tableName(t) + " " + std::to_string(type));
      EXPECT_TRUE(r.isBlocked());
      EXPECT_EQ(r.quantity, IntList{0});
      EXPECT_FALSE(r.costs || r.stats || r.hp || r.repairTime || r.imageData || r.buildingbuttons);
    }
  }
  // Outpost 130 is the main stub without its class; outpost 132 the main record without its
  // class and with a fuller picture set.
  test::expectSameExcept(recordOf(*cat, Table::Outpost, 130), recordOf(*cat, Table::Main, 130), {"cls"});
  test::expectSameExcept(recordOf(*cat, Table::Outpost, 132), recordOf(*cat, Table::Main, 132),
                         {"cls", "imageData"});
  EXPECT_FALSE(recordOf(*cat, Table::Outpost, 132).cls);
  const auto& main = QF_FIELD(recordOf(*cat, Table::Main, 132), imageData).sets.at(1);
  const auto& outpost = QF_FIELD(recordOf(*cat, Table::Outpost, 132), imageData).sets.at(1);
  for (const auto& [layer, entry] : main.layers) {
    ASSERT_NE(outpost.find(layer), nullptr) << layer;
    EXPECT_EQ(*outpost.find(layer), entry) << layer;
  }
  EXPECT_GT(outpost.layers.size(), main.layers.size());
  // Only the main table holds the spurtz cannons.
  EXPECT_EQ(cat->record(Table::Outpost, 136), nullptr);
  EXPECT_EQ(cat->record(Table::Ashdeep, 137), nullptr);
}

}  // namespace
}  // namespace qf::catalogue
