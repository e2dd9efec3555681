// Yard planner, map room, general store, monster baiter and radio: the blocked Ashdeep copies of
// the main rows, the outpost's own yard planner and its identity-only placeholders.
#include <gtest/gtest.h>

#include "catalogue/same_record.hpp"

namespace qf::catalogue {
namespace {

using test::expectSameExcept;
using test::recordIn;

// Compares five utility buildings in the Ashdeep and outpost tables with their main rows, then
// checks count limits and the baiter's figures. For each pair, expectSameExcept covers the fields
// that must match, and the lines around it spell out what the exempt ones hold. The exempt lists
// differ by type, so adding a type to kUtility sends it through the default case unless it gets a
// case of its own.
constexpr int kPlanner = 10, kMapRoom = 11, kStore = 12, kBaiter = 19, kRadio = 113;
constexpr int kUtility[] = {kPlanner, kMapRoom, kStore, kBaiter, kRadio};

TEST(UtilityBuildings, AshdeepRowsAreTheMainRowsBlockedWithTheirStatedDifferences) {
  const auto cat = Catalogue::builtIn();
  for (int type : kUtility) {
    SCOPED_TRACE(type);
    const BuildingProps& main = recordIn(*cat, Table::Main, type);
    const BuildingProps& ashdeep = recordIn(*cat, Table::Ashdeep, type);
    EXPECT_TRUE(ashdeep.isBlocked());
    EXPECT_FALSE(ashdeep.cls);
    switch (type) {
      case kMapRoom:
        // "costs" is exempt because the Ashdeep map room is held to a single level; that level
        // must still equal the main row's first one.
        expectSameExcept(ashdeep, main, {"block", "cls", "quantity", "upgradeImgData", "costs"});
        ASSERT_EQ(ashdeep.levelCount(), 1);
        EXPECT_EQ(ashdeep.costs->front(), main.costs->front());
        // "hp" is not exempt, so the main row has the same two entries.
        EXPECT_EQ(ashdeep.hp->size(), 2u) << "a second entry no level reaches";
        break;
      case kRadio: {
        expectSameExcept(ashdeep, main, {"block", "cls", "quantity", "upgradeImgData", "costs", "imageData"});
        EXPECT_FALSE(ashdeep.upgradeImgData);
        // Starts from the main row's first step and swaps only the requirement, so price and time
        // must still match. The Ashdeep radio asks for type 14, the town hall.
        CostLevel want = main.costs->front();
        want.re = {{14, 1, 2}};
        EXPECT_EQ(*ashdeep.costs, std::vector<CostLevel>{want});
        const PictureSet& got = ashdeep.imageData->sets.at(1);
        for (const auto& [layer, entry] : main.imageData->sets.at(1).layers) {
          // The two destroyed layers have file names of their own in the Ashdeep table; the other
          // layers keep the main row's file.
          const std::string expected = layer == "topdestroyed"      ? "top.destroyed.png"
                                       : layer == "shadowdestroyed" ? "shadow.destroyed.jpg"
                                                                    : entry.file;
          ASSERT_NE(got.find(layer), nullptr) << layer;
          EXPECT_EQ(got.find(layer)->file, expected) << layer;
        }
        // With each main layer found above, an equal count rules out extra layers.
        EXPECT_EQ(got.layers.size(), main.imageData->sets.at(1).layers.size());
        break;
      }
      default:
        // Planner, store and baiter: "costs" is not exempt here, so their levels must equal the
        // main row's in full.
        expectSameExcept(ashdeep, main, {"block", "cls", "quantity", "upgradeImgData"});
    }
    // The radio is left out because its Ashdeep copy has no upgrade pictures to open.
    if (type != kRadio) {
      // The window picture stays, the silhouette goes.
      ASSERT_TRUE(ashdeep.upgradeImgData);
      EXPECT_EQ(ashdeep.upgradeImgData->baseurl, main.upgradeImgData->baseurl);
      EXPECT_EQ(ashdeep.upgradeImgData->sets.at(1).img, main.upgradeImgData->sets.at(1).img);
      EXPECT_FALSE(ashdeep.upgradeImgData->sets.at(1).silhouette_img);
      // Shows that the main row does have a silhouette, so its absence from the copy is a real
      // difference.
      EXPECT_TRUE(main.upgradeImgData->sets.at(1).silhouette_img);
    }
  }
}

TEST(UtilityBuildings, OnlyTheYardPlannerCanBeBuiltInAnOutpost) {
  const auto cat = Catalogue::builtIn();
  const BuildingProps& main = recordIn(*cat, Table::Main, kPlanner);
  const BuildingProps& planner = recordIn(*cat, Table::Outpost, kPlanner);
  expectSameExcept(planner, main, {"cls", "quantity", "costs"});
  EXPECT_FALSE(planner.isBlocked());
  // Without a core the limit is 0, and from core level 1 on it is 1. This agrees with the price
  // step below, which asks for one building of type 112.
  EXPECT_EQ(planner.countLimit(0).limit, 0);
  for (int core = 1; core <= 10; ++core) EXPECT_EQ(planner.countLimit(core).limit, 1) << core;
  ASSERT_EQ(planner.levelCount(), 1);
  const CostLevel& step = planner.costs->front();
  EXPECT_EQ(step, (CostLevel{125000, 125000, 0, 0, 0, 43200, {{112, 1, 1}}}));

  // The other four are the main rows' identity keys alone.
  for (int type : {kMapRoom, kStore, kBaiter, kRadio}) {
    SCOPED_TRACE(type);
    const BuildingProps& r = recordIn(*cat, Table::Outpost, type);
    // The exempt fields are the ones the placeholder drops or zeroes; the rest, such as id and
    // name, must equal the main row.
    expectSameExcept(r, recordIn(*cat, Table::Main, type),
                     {"cls", "block", "isNew", "quantity", "costs", "hp", "repairTime", "capacity", "produce",
                      "imageData", "upgradeImgData", "thumbImgData"});
    EXPECT_TRUE(r.isBlocked());
    EXPECT_FALSE(r.cls || r.isNew || r.costs || r.hp || r.repairTime || r.capacity || r.produce ||
                 r.imageData || r.upgradeImgData || r.thumbImgData);
    // The radio's list has one zero and the others' two.
    EXPECT_EQ(r.quantity, type == kRadio ? IntList{0} : (IntList{0, 0}));
  }
}

TEST(UtilityBuildings, CoreLevelLimitsAtTheEdges) {
  const auto cat = Catalogue::builtIn();
  const struct {
    Table table;
    int type;
    int coreLevel;
    int limit;
  } cases[] = {
      {Table::Ashdeep, kBaiter, 0, 0}, {Table::Ashdeep, kBaiter, 9, 0},  // zeros past the end
      {Table::Ashdeep, kRadio, 0, 1},  {Table::Main, kRadio, 0, 0},     {Table::Main, kBaiter, 3, 0},
      {Table::Main, kBaiter, 4, 1},    {Table::Main, kMapRoom, 1, 1},   {Table::Outpost, kPlanner, 12, 1},
  };
  for (const auto& c : cases) {
    const BuildingProps& r = recordIn(*cat, c.table, c.type);
    // Levels on either side of a change are tried where it matters: the main baiter gives 0 at
    // level 3 and 1 at level 4.
    EXPECT_EQ(r.countLimit(c.coreLevel).limit, c.limit)
        << tableHolderName(c.table) << " " << c.type << " at " << c.coreLevel;
  }
  // The Ashdeep radio would be allowed without a core, but the build menu never offers it.
  EXPECT_TRUE(recordIn(*cat, Table::Ashdeep, kRadio).isBlocked());
  EXPECT_TRUE(recordIn(*cat, Table::Ashdeep, kRadio).isNew.value_or(false));
  EXPECT_FALSE(recordIn(*cat, Table::Main, kRadio).isBlocked());
  // A present false and an absent value both leave the radio unblocked, but they compare as
  // different optionals, which is why "block" is on the radio's exempt list above.
  EXPECT_TRUE(recordIn(*cat, Table::Main, kRadio).block.has_value()) << "the main radio carries false";
}

TEST(UtilityBuildings, BaiterLevelsGiveMuskLimitAndRefillRate) {
  const auto cat = Catalogue::builtIn();
  const BuildingProps& baiter = recordIn(*cat, Table::Main, kBaiter);
  ASSERT_EQ(baiter.levelCount(), 7);
  for (const auto* list : {&baiter.capacity, &baiter.produce, &baiter.hp, &baiter.repairTime})
    EXPECT_EQ((*list)->size(), 7u);
  // Levels count from 1: level 1 reads the first of the seven entries and level 7 the last.
  EXPECT_EQ(BuildingProps::atLevel(baiter.capacity, 1), 600);
  EXPECT_EQ(BuildingProps::atLevel(baiter.capacity, 7), 4800);
  // The refill figure stays at 2 on all seven levels; only the capacity grows.
  for (int level = 1; level <= 7; ++level) EXPECT_EQ(BuildingProps::atLevel(baiter.produce, level), 2);
}

}  // namespace
}  // namespace qf::catalogue
