// Walls (17, 18), traps (24, 117) and the monster bunker (22): the wall upgrade text's gains,
// trap damage by distance, the bunker's second capacity set and the counts per core level.
#include <gtest/gtest.h>

#include "catalogue/family_checks.hpp"

namespace qf::catalogue {
namespace {

using qf::value::Json;
using test::recordOf;

// Checks walls, traps and the monster bunker: figures worked out from the records, copies in the
// other tables, and limits by level. The two helpers below redo the wall-gain and blast formulas
// in the test, so the records are judged by the numbers they lead to. Most tests only read, but
// the first bunker test calls SetBuildingProps, which changes the main record in place and is not
// undone by later calls. Each test therefore takes its own catalogue from freshBuiltIn, and that
// catalogue must outlive the references taken from it.
constexpr int kWoodenWall = 17, kStoneWall = 18, kBunker = 22, kBoobyTrap = 24, kHeavyTrap = 117;

// Gain shown by the wall's upgrade text: whole part of 100 / present x next, minus 100.
int wallGainPercent(int present, int next) { return static_cast<int>(100.0 / present * next) - 100; }

// A trap's blast at distance d: damage / size x (size - d / 2).
double trapDamage(const BuildingProps& trap, double distance) {
  // Reads the first damage entry alone, which is enough because the traps tested here have one
  // level.
  const double damage = QF_FIELD(trap, damage).at(0);
  const double size = QF_FIELD(trap, size);
  // Falls off linearly to half at the rim: with d equal to size, the bracket is size / 2. For
  // damage 1000 that gives 1000 at the centre and 500 at the edge.
  return damage / size * (size - distance / 2);
}

TEST(Walls, UpgradeGainsFromHitPoints) {
  const auto cat = test::freshBuiltIn();
  const IntList& hp = QF_FIELD(recordOf(*cat, Table::Main, kWoodenWall), hp);
  std::vector<int> gains;
  // Writing i + 1 < size() avoids the unsigned wrap that size() - 1 would give on an empty list.
  // Five hit-point entries make four gains.
  for (std::size_t i = 0; i + 1 < hp.size(); ++i) gains.push_back(wallGainPercent(hp[i], hp[i + 1]));
  // The cast drops the fraction before 100 is taken off, so 213 means the next level has at least
  // 3.13 but less than 3.14 times the hit points.
  EXPECT_EQ(gains, (std::vector<int>{130, 150, 213, 50}));
}

TEST(Walls, AshdeepAndOutpostWoodenWallsFollowTheMainRecord) {
  const auto cat = test::freshBuiltIn();
  const BuildingProps& main = recordOf(*cat, Table::Main, kWoodenWall);
  const BuildingProps& ad = recordOf(*cat, Table::Ashdeep, kWoodenWall);
  const BuildingProps& op = recordOf(*cat, Table::Outpost, kWoodenWall);
  // Three levels, all five hit-point entries.
  EXPECT_EQ(ad.costs, test::head(QF_FIELD(main, costs), 3));
  EXPECT_EQ(ad.hp, main.hp);
  EXPECT_EQ(ad.repairTime, main.repairTime);
  // Three button entries, one for each level kept, while the main wall has the single entry
  // "17.1".
  EXPECT_EQ(QF_FIELD(ad, buildingbuttons).size(), 3u);
  EXPECT_FALSE(ad.thumbImgData || ad.cls);
  EXPECT_EQ(ad.description, "ashdeepblock_desc");

  // Prices are compared apart from requirements, because each outpost step asks for the core
  // instead of what the main step asks for.
  test::expectSamePrices(QF_FIELD(op, costs), *main.costs);
  test::expectEveryRequirement(*op.costs, {test::kOutpostCore});
  EXPECT_EQ(op.hp, main.hp);
  EXPECT_EQ(op.repairTime, main.repairTime);
  EXPECT_EQ(op.imageData, main.imageData);
  EXPECT_EQ(op.upgradeImgData, main.upgradeImgData);
  EXPECT_FALSE(op.buildingbuttons || op.cls);
  EXPECT_EQ(main.buildingbuttons, (TextList{"17.1"}));
}

TEST(Walls, StoneWallCopiesAndStub) {
  const auto cat = test::freshBuiltIn();
  const BuildingProps& main = recordOf(*cat, Table::Main, kStoneWall);
  const BuildingProps& ad = recordOf(*cat, Table::Ashdeep, kStoneWall);
  EXPECT_EQ(ad.costs, main.costs);
  EXPECT_EQ(ad.hp, main.hp);
  EXPECT_EQ(ad.imageData, main.imageData);
  EXPECT_EQ(ad.upgradeImgData, main.upgradeImgData);
  EXPECT_FALSE(ad.thumbImgData.has_value());
  EXPECT_EQ(QF_FIELD(ad, quantity).size(), 10u);
  const BuildingProps& op = recordOf(*cat, Table::Outpost, kStoneWall);
  EXPECT_TRUE(op.isBlocked());
  EXPECT_FALSE(op.costs || op.hp || op.repairTime || op.imageData || op.upgradeImgData);
  // A blocked stub whose two zeros allow no stone wall.
  EXPECT_EQ(op.quantity, (IntList{0, 0}));
}

TEST(Traps, DamageAtCentreAndEdge) {
  const auto cat = test::freshBuiltIn();
  const struct {
    int type;
    double centre, edge;
  } cases[] = {{kBoobyTrap, 1000, 500}, {kHeavyTrap, 10000, 5000}};
  for (Table t : kAllTables) {
    for (const auto& c : cases) {
      SCOPED_TRACE(test::tableName(t) + " " + std::to_string(c.type));
      const BuildingProps& trap = recordOf(*cat, t, c.type);
      // The edge is taken from the record itself, so the half-damage check holds for whatever size
      // the trap has.
      const double edge = QF_FIELD(trap, size);
      // EXPECT_DOUBLE_EQ allows a few units of rounding, needed because damage / size may have no
      // exact binary form.
      EXPECT_DOUBLE_EQ(trapDamage(trap, 0), c.centre);
      EXPECT_DOUBLE_EQ(trapDamage(trap, edge), c.edge);
      EXPECT_EQ(trap.levelCount(), 1);
      EXPECT_EQ(trap.hp, (IntList{10}));
    }
  }
  // Flying monsters in the heavy trap's blast take half.
  const BuildingProps& heavy = recordOf(*cat, Table::Main, kHeavyTrap);
  EXPECT_DOUBLE_EQ(trapDamage(heavy, 0) / 2, 5000);
  // Distance 90 is the heavy trap's rim: 10000 / 90 x (90 - 45) = 5000, and half of that is 2500.
  EXPECT_DOUBLE_EQ(trapDamage(heavy, 90) / 2, 2500);
}

TEST(Traps, SameLevelInEveryTable) {
  const auto cat = test::freshBuiltIn();
  for (int type : {kBoobyTrap, kHeavyTrap}) {
    const BuildingProps& main = recordOf(*cat, Table::Main, type);
    for (Table t : {Table::Ashdeep, Table::Outpost}) {
      SCOPED_TRACE(test::tableName(t) + " " + std::to_string(type));
      const BuildingProps& r = recordOf(*cat, t, type);
      test::expectSamePrices(QF_FIELD(r, costs), QF_FIELD(main, costs));
      EXPECT_EQ(r.damage, main.damage);
      EXPECT_EQ(r.size, main.size);
      EXPECT_EQ(r.repairTime, main.repairTime);
      EXPECT_EQ(r.imageData, main.imageData);
      EXPECT_FALSE(r.cls || r.attackType);
      if (t == Table::Ashdeep) {
        // The Ashdeep steps match the main ones with their requirements too, which the price
        // comparison above does not show.
        EXPECT_EQ(r.costs, main.costs);
      }
      if (t == Table::Outpost) test::expectEveryRequirement(*r.costs, {test::kOutpostCore});
    }
  }
}

// The order of the calls is the point of this test. The load with true must come first, while the
// stored capacities are still there; the load with false then replaces them, and nothing later
// brings them back.
TEST(Bunker, SecondCapacitySetOutsideTheThirdGenerationMapPersists) {
  const auto cat = test::freshBuiltIn();
  BuildingProps* bunker = cat->record(Table::Main, kBunker);
  ASSERT_NE(bunker, nullptr);
  const IntList stored{190, 225, 270, 330, 400};
  // Each entry is twice the stored one: 190 becomes 380 and 400 becomes 800.
  const IntList second{380, 450, 540, 660, 800};
  // A copy, not a reference: bunker points at the live record, so comparing it with itself after
  // the load would prove nothing.
  const BuildingProps before = *bunker;
  ASSERT_EQ(bunker->capacity, stored);

  cat->SetBuildingProps(kYardMain, true, Json::object());
  EXPECT_EQ(bunker->capacity, stored) << "the third-generation map keeps the stored values";

  cat->SetBuildingProps(kYardMain, false, Json::object());
  // Read through liveRecord, to show that the loaded yard sees the new capacities.
  EXPECT_EQ(cat->liveRecord(kBunker)->capacity, second);
  EXPECT_EQ(bunker->costs, before.costs);
  EXPECT_EQ(bunker->hp, before.hp);
  EXPECT_EQ(bunker->repairTime, before.repairTime);
  EXPECT_EQ(bunker->stats, before.stats);

  // Later loads of other yards do not undo it, and the other tables keep their own values.
  for (int yard : {kYardOutpost, kYardAshdeep, 101}) {
    // Yard 101 passes true, the value that left the stored capacities alone earlier, yet the
    // second set stays.
    cat->SetBuildingProps(yard, yard >= 100, Json::object());
    EXPECT_EQ(cat->record(Table::Main, kBunker)->capacity, second) << yard;
  }
  // The same address as before: the record was changed in place, so pointers held across loads
  // still refer to it.
  EXPECT_EQ(cat->record(Table::Main, kBunker), bunker);
  EXPECT_EQ(cat->record(Table::Outpost, kBunker)->capacity, (IntList{380, 450, 540, 660}));
  // Ends in 640 where the outpost has 660, so the Ashdeep list is not simply the first four
  // entries of the second set.
  EXPECT_EQ(cat->record(Table::Ashdeep, kBunker)->capacity, (IntList{380, 450, 540, 640}));
}

TEST(Bunker, RecordsReadOnlyRangeAndNeedHousing) {
  const auto cat = test::freshBuiltIn();
  for (Table t : kAllTables) {
    SCOPED_TRACE(test::tableName(t));
    const BuildingProps& r = recordOf(*cat, t, kBunker);
    const auto& stats = QF_FIELD(r, stats);
    EXPECT_EQ(stats.size(), static_cast<std::size_t>(r.levelCount()));
    for (const StatLevel& s : stats) {
      EXPECT_TRUE(s.range.has_value());
      EXPECT_FALSE(s.damage || s.rate || s.speed || s.splash);
    }
    for (const CostLevel& c : QF_FIELD(r, costs)) {
      // Must be fatal, since the next line reads the second requirement by index.
      ASSERT_EQ(c.re.size(), 2u);
      EXPECT_EQ(c.re[1].type, 15);
    }
  }
  const BuildingProps& main = recordOf(*cat, Table::Main, kBunker);
  const BuildingProps& ad = recordOf(*cat, Table::Ashdeep, kBunker);
  // Costs, hit points and stats are all cut at the same four levels, keeping one stats entry per
  // level.
  EXPECT_EQ(ad.costs, test::head(QF_FIELD(main, costs), 4));
  EXPECT_EQ(ad.hp, test::head(QF_FIELD(main, hp), 4));
  EXPECT_EQ(ad.stats, test::head(QF_FIELD(main, stats), 4));
  // Compares an optional with true, so an absent flag fails as well as a false one.
  EXPECT_EQ(recordOf(*cat, Table::Outpost, kBunker).isNew, true);
}

TEST(WallsTrapsBunker, CountsByCoreLevel) {
  const auto cat = test::freshBuiltIn();
  const struct {
    int type;
    int townHallTen, outpost;
  } cases[] = {{kWoodenWall, 400, 100}, {kBoobyTrap, 75, 25}, {kHeavyTrap, 18, 5}, {kBunker, 4, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const BuildingProps& main = recordOf(*cat, Table::Main, c.type);
    // The limit no longer grows past town hall 10: levels 11 and 20 give the same count.
    for (int level : {10, 11, 20}) EXPECT_EQ(main.countLimit(level).limit, c.townHallTen);
    // In the main yard none of the four is allowed before level 2, while an outpost gives its full
    // count from core level 1.
    for (int level : {0, 1}) EXPECT_EQ(main.countLimit(level).limit, 0);
    for (int level : {1, 2, 10})
      EXPECT_EQ(recordOf(*cat, Table::Outpost, c.type).countLimit(level).limit, c.outpost);
  }
  // Blocked in the realm with a quantity of zeros.
  for (int type : {kBunker, kHeavyTrap}) {
    const BuildingProps& ad = recordOf(*cat, Table::Ashdeep, type);
    EXPECT_TRUE(ad.isBlocked());
    // Six zeros, so the count forbids these two as well as the block.
    EXPECT_EQ(ad.quantity, IntList(6, 0));
  }
}

}  // namespace
}  // namespace qf::catalogue
