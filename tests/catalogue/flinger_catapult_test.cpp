// Flinger (5) and catapult (51): the flinger's second set and how long it lasts, the Ashdeep
// and outpost versions of both, and the counts per core level.
#include <gtest/gtest.h>

#include "catalogue/family_checks.hpp"
#include "catalogue/images.hpp"

namespace qf::catalogue {
namespace {

using qf::value::Json;
using test::recordOf;

constexpr int kFlinger = 5, kCatapult = 51;

TEST(Flinger, SecondSetWrittenOutsideTheThirdGenerationMapAndKeptForTheRun) {
  const auto cat = test::freshBuiltIn();
  BuildingProps* flinger = cat->record(Table::Main, kFlinger);
  ASSERT_NE(flinger, nullptr);
  const BuildingProps stored = *flinger;

  // A run that only opens third-generation yards keeps the stored values.
  cat->SetBuildingProps(kYardMain, true, Json::object());
  EXPECT_EQ(test::priceOf(QF_FIELD(*flinger, costs)[1]),
            (std::vector<int>{20000, 20000, 10000, 0, 7200, -1}));

  cat->SetBuildingProps(kYardMain, false, Json::object());
  const auto& costs = QF_FIELD(*flinger, costs);
  ASSERT_EQ(costs.size(), 5u);
  EXPECT_EQ(test::priceOf(costs[1]), (std::vector<int>{64300, 64300, 32150, 0, 10800, -1}));
  // Level 5 repeats level 4.
  EXPECT_EQ(costs[4], costs[3]);
  EXPECT_EQ((*flinger->hp)[4], (*flinger->hp)[3]);
  EXPECT_EQ(flinger->capacity, (IntList{500, 1000, 1750, 2250, 3000, 4000, 4000}));
  EXPECT_EQ(flinger->repairTime, stored.repairTime);
  EXPECT_EQ(flinger->repairTime, (IntList{100, 300, 600, 900, 900}));
  EXPECT_EQ(flinger->imageData, stored.imageData);

  // Whatever is opened later, every reader of the main table sees the second set.
  for (int yard : {kYardAshdeep, kYardOutpost, 100, kYardAshdeepOutpost}) {
    cat->SetBuildingProps(yard, yard >= 100, Json::object());
    EXPECT_EQ(cat->record(Table::Main, kFlinger)->capacity, flinger->capacity) << yard;
    EXPECT_EQ(test::priceOf((*cat->record(Table::Main, kFlinger)->costs)[1])[0], 64300) << yard;
  }
  EXPECT_EQ(cat->record(Table::Main, kFlinger), flinger);
  EXPECT_EQ(cat->liveRecord(kFlinger), flinger) << "Ashdeep outposts read the main table";
  // The other tables are not touched.
  EXPECT_EQ((*cat->record(Table::Outpost, kFlinger)->capacity)[0], 500);
  EXPECT_EQ((*cat->record(Table::Ashdeep, kFlinger)->capacity)[0], 200);
}

TEST(Flinger, SecondSetReplacesOnlyCostsHitPointsAndCapacity) {
  const auto cat = test::freshBuiltIn();
  const SecondSet* set = nullptr;
  for (const SecondSet& s : cat->secondSets())
    if (s.type == kFlinger) set = &s;
  ASSERT_NE(set, nullptr);
  EXPECT_TRUE(set->costs && set->hp && set->capacity);
  EXPECT_FALSE(set->quantity || set->repairTime);
  // The Ashdeep flinger's four levels cost what the second set's first four cost.
  const auto& ashdeep = QF_FIELD(recordOf(*cat, Table::Ashdeep, kFlinger), costs);
  EXPECT_EQ(ashdeep, test::head(*set->costs, 4));
}

TEST(Flinger, EveryRecordHoldsAtLeastSixCapacities) {
  const auto cat = test::freshBuiltIn();
  for (Table t : kAllTables) {
    const BuildingProps& r = recordOf(*cat, t, kFlinger);
    EXPECT_GE(QF_FIELD(r, capacity).size(), 6u) << test::tableName(t);
    EXPECT_GT(r.capacity->size(), static_cast<std::size_t>(r.levelCount()));
  }
  cat->SetBuildingProps(kYardMain, false, Json::object());
  EXPECT_GE(QF_FIELD(recordOf(*cat, Table::Main, kFlinger), capacity).size(), 6u);
}

TEST(Flinger, OutpostRecord) {
  const auto cat = test::freshBuiltIn();
  const BuildingProps& main = recordOf(*cat, Table::Main, kFlinger);
  const BuildingProps& op = recordOf(*cat, Table::Outpost, kFlinger);
  const auto& costs = QF_FIELD(op, costs);
  ASSERT_EQ(costs.size(), 4u);
  test::expectEveryRequirement(costs, {test::kOutpostCore});
  // Its first level costs ten times the main record's.
  const CostLevel& first = QF_FIELD(main, costs)[0];
  EXPECT_EQ(costs[0].r1, 10 * first.r1);
  EXPECT_EQ(costs[0].r2, 10 * first.r2);
  EXPECT_EQ(costs[0].r3, 10 * first.r3);
  EXPECT_EQ(costs[0].r4, 10 * first.r4);
  EXPECT_EQ(op.repairTime, test::head(QF_FIELD(main, repairTime), 4));
  EXPECT_FALSE(op.cls || op.block);
  // Image sets of keys 1 to 4 as the main record's.
  ASSERT_EQ(QF_FIELD(op, imageData).sets.size(), 4u);
  for (const auto& [key, set] : op.imageData->sets) EXPECT_EQ(set, QF_FIELD(main, imageData).sets.at(key));
  EXPECT_EQ(QF_FIELD(op, upgradeImgData).sets.at(1).silhouette_img, "5.1.silhouette.jpg");
}

TEST(Catapult, AshdeepAndOutpostRecordsFollowTheMainRecord) {
  const auto cat = test::freshBuiltIn();
  const BuildingProps& main = recordOf(*cat, Table::Main, kCatapult);
  const auto& mainCosts = QF_FIELD(main, costs);
  // Outpost: every build time doubled, every level needs the core and a flinger.
  const BuildingProps& op = recordOf(*cat, Table::Outpost, kCatapult);
  const auto& costs = QF_FIELD(op, costs);
  ASSERT_EQ(costs.size(), mainCosts.size());
  for (std::size_t i = 0; i < costs.size(); ++i) {
    EXPECT_EQ(costs[i].time, 2 * mainCosts[i].time) << "level " << i + 1;
    EXPECT_EQ(test::resourcesOf(costs[i]), test::resourcesOf(mainCosts[i]));
  }
  test::expectEveryRequirement(costs, {test::kOutpostCore, {kFlinger, 1, 1}});
  EXPECT_EQ(op.hp, main.hp);
  EXPECT_EQ(op.repairTime, main.repairTime);

  // Ashdeep: as the main record but a map room of level 2 for level 4, and no silhouette.
  const BuildingProps& ad = recordOf(*cat, Table::Ashdeep, kCatapult);
  auto expected = mainCosts;
  expected[3].re.push_back({11, 1, 2});
  EXPECT_EQ(ad.costs, expected);
  EXPECT_EQ(ad.hp, main.hp);
  EXPECT_EQ(ad.imageData, main.imageData);
  EXPECT_FALSE(QF_FIELD(ad, upgradeImgData).sets.at(1).silhouette_img.has_value());
  EXPECT_TRUE(ad.isBlocked() && op.isBlocked());
  EXPECT_EQ(main.block, std::optional<bool>(false));
}

TEST(Catapult, LevelFourDrawsTheLevelThreePictures) {
  const auto cat = test::freshBuiltIn();
  for (Table t : kAllTables) {
    const auto chosen = chooseSet(QF_FIELD(recordOf(*cat, t, kCatapult), imageData), 4);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->level, 3) << test::tableName(t);
  }
}

TEST(FlingerAndCatapult, CountsByCoreLevel) {
  const auto cat = test::freshBuiltIn();
  const BuildingProps& flinger = recordOf(*cat, Table::Main, kFlinger);
  EXPECT_EQ(flinger.countLimit(0).limit, 0);
  EXPECT_EQ(flinger.countLimit(0).neededLevel, 1);
  // The outpost array has eight entries; higher levels read the last.
  for (int level : {1, 7, 8, 12})
    EXPECT_EQ(recordOf(*cat, Table::Outpost, kFlinger).countLimit(level).limit, 1);
  const BuildingProps& catapult = recordOf(*cat, Table::Main, kCatapult);
  EXPECT_EQ(catapult.countLimit(2).limit, 0);
  EXPECT_EQ(catapult.countLimit(2).neededLevel, 3);
  EXPECT_EQ(catapult.countLimit(3).limit, 1);
  EXPECT_EQ(recordOf(*cat, Table::Outpost, kCatapult).countLimit(4).limit, 1);
  // The realm's catapult is blocked and allows none at any level of its six entries.
  const BuildingProps& realm = recordOf(*cat, Table::Ashdeep, kCatapult);
  EXPECT_TRUE(realm.isBlocked());
  EXPECT_EQ(realm.quantity, IntList(6, 0));
}

}  // namespace
}  // namespace qf::catalogue
