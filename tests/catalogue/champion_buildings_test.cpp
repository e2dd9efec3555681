// Champion cage and chamber: buildable in the main yard only, the chamber after a cage, and the
// blocked copies of the other tables, the Ashdeep table's level-less second chamber included.
#include <gtest/gtest.h>

#include <algorithm>

#include "catalogue/same_record.hpp"

namespace qf::catalogue {
namespace {

using test::expectSameExcept;
using test::recordIn;

// Checks the champion building records of the built-in catalogue: when the main table allows them,
// and how the copies in the other tables differ. Each test loads its own catalogue and keeps it in
// a local while it uses record references. Copies are compared field by field with a list of
// exceptions, and the excepted fields are then checked separately, either in the same test or in
// the one on the blocked tables. The requirement checks need no real yard, because yardWith
// answers the counting question from two numbers.
constexpr int kCage = 114, kChamber = 119, kSecondChamber = 120;

// Stands in for a yard through countStanding alone. The town hall counts once for every minLevel
// up to its own level, so yardWith(3, 1) asked for type 14 at level 4 answers 0. Cages have a
// single level, so asking for a higher one finds none.
RequirementContext yardWith(int townHallLevel, int cages) {
  RequirementContext ctx;
  // The captures are copies because the function is stored in ctx and called after yardWith has
  // returned, when its parameters are gone.
  ctx.countStanding = [=](int type, int minLevel) {
    if (type == 14) return townHallLevel >= minLevel ? 1 : 0;
    if (type == kCage) return minLevel <= 1 ? cages : 0;
    return 0;
  };
  return ctx;
}

TEST(ChampionBuildings, OneOfEachFromTownHallFourAndTheChamberAfterACage) {
  const auto cat = Catalogue::builtIn();
  for (int type : {kCage, kChamber}) {
    const BuildingProps& r = recordIn(*cat, Table::Main, type);
    SCOPED_TRACE(type);
    // Below the first permitted level the limit is zero and neededLevel names the town hall level
    // that lifts it.
    EXPECT_EQ(r.countLimit(3).limit, 0);
    EXPECT_EQ(r.countLimit(3).neededLevel, 4);
    for (int th = 4; th <= 12; ++th) EXPECT_EQ(r.countLimit(th).limit, 1) << th;
    EXPECT_EQ(r.levelCount(), 1);
  }
  const CostLevel& chamber = *recordIn(*cat, Table::Main, kChamber).costFrom(0);
  // The calls vary one condition at a time: level 4 without a cage fails, level 4 with one passes,
  // and level 3 fails although the cage stands. The cage itself passes with no cage present.
  EXPECT_FALSE(hasRequirements(chamber, yardWith(4, 0)));
  EXPECT_TRUE(hasRequirements(chamber, yardWith(4, 1)));
  EXPECT_FALSE(hasRequirements(chamber, yardWith(3, 1)));
  EXPECT_TRUE(hasRequirements(*recordIn(*cat, Table::Main, kCage).costFrom(0), yardWith(4, 0)));
}

TEST(ChampionBuildings, AshdeepCopiesAreTheMainRecordsBlocked) {
  const auto cat = Catalogue::builtIn();
  const BuildingProps& cage = recordIn(*cat, Table::Ashdeep, kCage);
  expectSameExcept(cage, recordIn(*cat, Table::Main, kCage), {"block", "cls", "quantity", "upgradeImgData"});
  EXPECT_FALSE(cage.upgradeImgData);

  const BuildingProps& mainChamber = recordIn(*cat, Table::Main, kChamber);
  const BuildingProps& chamber = recordIn(*cat, Table::Ashdeep, kChamber);
  expectSameExcept(chamber, mainChamber, {"block", "cls", "quantity", "imageData"});
  // The destroyed layers reuse the intact pictures; every other layer is the main record's.
  const PictureSet& got = chamber.imageData->sets.at(1);
  const PictureSet& want = mainChamber.imageData->sets.at(1);
  // Equal sizes, together with finding every wanted layer below, mean that the copy has no extra
  // layer either.
  ASSERT_EQ(got.layers.size(), want.layers.size());
  for (const auto& [layer, entry] : want.layers) {
    if (layer == "topdestroyed") {
      EXPECT_EQ(got.find(layer)->file, want.find("top")->file);
    } else if (layer == "shadowdestroyed") {
      EXPECT_EQ(got.find(layer)->file, want.find("shadow")->file);
    } else {
      ASSERT_NE(got.find(layer), nullptr) << layer;
      EXPECT_EQ(*got.find(layer), entry) << layer;
    }
  }
  EXPECT_EQ(chamber.imageData->baseurl, mainChamber.imageData->baseurl);
}

TEST(ChampionBuildings, OnlyTheMainTableOffersThem) {
  const auto cat = Catalogue::builtIn();
  for (Table t : {Table::Ashdeep, Table::Outpost}) {
    for (int type : {kCage, kChamber}) {
      const BuildingProps& r = recordIn(*cat, t, type);
      SCOPED_TRACE(std::string(tableHolderName(t)) + " " + std::to_string(type));
      EXPECT_TRUE(r.isBlocked());
      EXPECT_FALSE(r.cls);
      // A zero at every entry means that no town hall level permits one.
      EXPECT_TRUE(std::all_of(r.quantity->begin(), r.quantity->end(), [](int q) { return q == 0; }));
    }
  }
  // The outpost copies are identity-only placeholders; the outpost cage is typed as a tower.
  for (int type : {kCage, kChamber}) {
    const BuildingProps& r = recordIn(*cat, Table::Outpost, type);
    EXPECT_FALSE(r.costs || r.hp || r.repairTime || r.imageData || r.upgradeImgData) << type;
    EXPECT_EQ(r.quantity, IntList{0});
  }
  EXPECT_EQ(recordIn(*cat, Table::Outpost, kCage).type, "tower");
  EXPECT_EQ(recordIn(*cat, Table::Main, kCage).type, "cage");
  EXPECT_EQ(recordIn(*cat, Table::Ashdeep, kCage).type, "cage");
}

TEST(ChampionBuildings, AshdeepSecondChamberHasTheIdentityOfTheChamberAndNoLevel) {
  const auto cat = Catalogue::builtIn();
  const BuildingProps& second = recordIn(*cat, Table::Ashdeep, kSecondChamber);
  const BuildingProps& chamber = recordIn(*cat, Table::Ashdeep, kChamber);
  EXPECT_EQ(second.id, kSecondChamber);
  // Everything excepted here is checked by hand around this call, so a new field in the record is
  // compared unless it is added to the list.
  expectSameExcept(second, chamber,
                   {"id", "quantity", "costs", "hp", "repairTime", "imageData", "upgradeImgData"});
  EXPECT_EQ(second.quantity, IntList{0});
  EXPECT_TRUE(second.isBlocked());
  EXPECT_FALSE(second.cls);
  EXPECT_FALSE(second.costs || second.hp || second.repairTime || second.imageData || second.upgradeImgData);
  EXPECT_EQ(second.levelCount(), 0);
}

}  // namespace
}  // namespace qf::catalogue
