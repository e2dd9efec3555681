// Records the build menu never offers: mushroom, trojan horse, sign, event pumpkins and the
// Ashdeep portal (a second trojan horse in the outpost table).
#include <gtest/gtest.h>

#include <algorithm>

#include "catalogue/images.hpp"
#include "catalogue/same_record.hpp"

namespace qf::catalogue {
namespace {

using test::expectSameExcept;
using test::recordIn;

// Pins down the built-in records of six special types in every table. Each test gets a catalogue
// from builtIn() and reads records through recordIn, which throws when one is absent, so later
// lines may use the reference without a null check. Copies are compared with expectSameExcept: its
// list names the fields that may differ, and the checks after it state what some of those fields
// hold. A field left off the list must match the other record exactly, so a new difference between
// tables has to be added there.
constexpr int kMushroom = 7, kTrojanHorse = 27, kSign = 52, kPumpkin = 53, kMassivePumpkin = 54;
constexpr int kPortal = 127;
constexpr int kSpecial[] = {kMushroom, kTrojanHorse, kSign, kPumpkin, kMassivePumpkin, kPortal};

TEST(SpecialRecords, NeverInTheBuildMenu) {
  const auto cat = Catalogue::builtIn();
  for (Table t : kAllTables) {
    for (int type : kSpecial) {
      const BuildingProps& r = recordIn(*cat, t, type);
      EXPECT_EQ(r.group, 999) << tableHolderName(t) << " " << type;
      // A record without levels must never be offered: blocked, or out of the menu by group.
      if (!r.costs) {
        EXPECT_TRUE(r.isBlocked() || r.group == 999) << tableHolderName(t) << " " << type;
      }
    }
    // The two pumpkins are held to a stricter rule than the rest: blocked outright and without any
    // cost list. IntList{10} is one entry of 10 hit points, not ten entries.
    for (int type : {kPumpkin, kMassivePumpkin}) {
      const BuildingProps& r = recordIn(*cat, t, type);
      EXPECT_TRUE(r.isBlocked());
      EXPECT_FALSE(r.costs) << tableHolderName(t) << " " << type;
      EXPECT_EQ(r.hp, IntList{10});
    }
  }
  // Only these two copies lack levels; the main mushroom has one, which the Mushroom test below
  // reads.
  EXPECT_FALSE(recordIn(*cat, Table::Ashdeep, kMushroom).costs);
  EXPECT_FALSE(recordIn(*cat, Table::Outpost, kMushroom).costs);
}

TEST(Sign, ExpiresAfterTwoDaysAndCarriesThePriceOfItsPlacementRecord) {
  const auto cat = Catalogue::builtIn();
  for (Table t : kAllTables) {
    SCOPED_TRACE(tableHolderName(t));
    const BuildingProps& sign = recordIn(*cat, t, kSign);
    // In seconds: 2 x 86400 = 172800.
    EXPECT_EQ(sign.lifespan, 172800);
    EXPECT_EQ(sign.type, "taunt");
    // Fatal on failure, because costFrom(0) is dereferenced just below and needs a first level to
    // point at.
    ASSERT_EQ(sign.levelCount(), 1);
    // The "BE" update record sends level 1's r1 to r4 and r5 (0 where r5 is absent).
    const CostLevel& price = *sign.costFrom(0);
    // value_or(0) makes an absent r5 look like a zero one, so this comparison cannot tell them
    // apart. The has_value() check that follows does.
    EXPECT_EQ((std::vector<int>{price.r1, price.r2, price.r3, price.r4, price.r5.value_or(0)}),
              (std::vector<int>{100000, 100000, 100000, 100000, 0}));
    EXPECT_TRUE(price.r5.has_value()) << "the sign carries r5";
    EXPECT_TRUE(price.re.empty());
    EXPECT_EQ(price.time, 0);
    EXPECT_TRUE(sign.countLimit(5).none) << "a list of zeros sets no limit";
  }
  EXPECT_EQ(recordIn(*cat, Table::Main, kSign).name, "Simple Sign");
  EXPECT_EQ(recordIn(*cat, Table::Main, kMassivePumpkin).description, "Massive Pumpkin for the \"Event\"");
}

TEST(Portal, TopLevelIsTheNumberOfItsLevels) {
  const auto cat = Catalogue::builtIn();
  for (Table t : {Table::Main, Table::Ashdeep}) {
    SCOPED_TRACE(tableHolderName(t));
    const BuildingProps& portal = recordIn(*cat, t, kPortal);
    // The clamp and the picture choice below both build on five levels, so a different count ends
    // the test here.
    ASSERT_EQ(portal.levelCount(), 5);
    // A portal asked to stand at level 7 stands at its top level.
    const int standing = std::clamp(7, 0, portal.levelCount());
    EXPECT_EQ(standing, 5);
    // Level 5 has a picture set of its own, so the level chosen equals the level asked for.
    const ChosenSet set = *chooseSet(*portal.imageData, standing);
    EXPECT_EQ(set.level, 5);
    EXPECT_EQ(set.set->find("top")->file, "top.5.v2.png");
    // value_or(false) counts a missing flag as false, so the flag must be both present and true.
    EXPECT_TRUE(portal.isImmobile.value_or(false));
    EXPECT_TRUE(portal.isUntargetable.value_or(false));
  }
}

TEST(Portal, AshdeepCopyAddsAShadowToEveryLevel) {
  const auto cat = Catalogue::builtIn();
  const BuildingProps& main = recordIn(*cat, Table::Main, kPortal);
  const BuildingProps& ashdeep = recordIn(*cat, Table::Ashdeep, kPortal);
  expectSameExcept(ashdeep, main, {"cls", "quantity", "imageData"});
  // Indexed by level: entry 0 allows none, entries 1 to 5 allow one portal each.
  EXPECT_EQ(ashdeep.quantity, (IntList{0, 1, 1, 1, 1, 1}));
  EXPECT_EQ(ashdeep.imageData->baseurl, main.imageData->baseurl);
  // Equal sizes, together with at() finding each of the main record's keys in the loop, mean both
  // records hold the same levels and no extra one.
  ASSERT_EQ(ashdeep.imageData->sets.size(), main.imageData->sets.size());
  for (const auto& [level, set] : main.imageData->sets) {
    const PictureSet& got = ashdeep.imageData->sets.at(level);
    EXPECT_EQ(got.find("top")->file, set.find("top")->file) << level;
    EXPECT_EQ(set.find("shadow"), nullptr) << level;
    ASSERT_NE(got.find("shadow"), nullptr) << level;
    // Two layers in all, so top and shadow are the whole set.
    EXPECT_EQ(got.layers.size(), 2u) << level;
  }
  // The level stands last in the shadow's file name but before the version in the top's:
  // shadow.v2.4.jpg against top.5.v2.png.
  EXPECT_EQ(ashdeep.imageData->sets.at(4).find("shadow")->file, "shadow.v2.4.jpg");
}

TEST(SpecialRecords, CopiesInTheOtherTablesDifferOnlyAsStated) {
  const auto cat = Catalogue::builtIn();
  // The written return type matters: without it the lambdas would return by value and copy a whole
  // record on each call.
  const auto main = [&](int type) -> const BuildingProps& { return recordIn(*cat, Table::Main, type); };
  const auto ashdeep = [&](int type) -> const BuildingProps& { return recordIn(*cat, Table::Ashdeep, type); };
  const auto outpost = [&](int type) -> const BuildingProps& { return recordIn(*cat, Table::Outpost, type); };

  expectSameExcept(ashdeep(kMushroom), main(kMushroom), {"block", "cls", "costs"});
  expectSameExcept(outpost(kMushroom), main(kMushroom), {"cls", "costs", "thumbImgData"});
  // "block" is not on the outpost list above, so its absence here means the main mushroom has none
  // either.
  EXPECT_FALSE(outpost(kMushroom).block);
  EXPECT_FALSE(outpost(kMushroom).thumbImgData);

  expectSameExcept(ashdeep(kTrojanHorse), main(kTrojanHorse), {"block", "cls"});
  expectSameExcept(outpost(kTrojanHorse), main(kTrojanHorse),
                   {"cls", "isImmobile", "isUntargetable", "costs", "upgradeImgData"});
  EXPECT_FALSE(outpost(kTrojanHorse).isImmobile || outpost(kTrojanHorse).isUntargetable);
  // The outpost horse asks for one building of type 112, the outpost core. Since "costs" is exempt
  // from the comparison, the requirement and the time are checked separately.
  EXPECT_EQ(outpost(kTrojanHorse).costs->front().re, (std::vector<Requirement>{{112, 1, 1}}));
  EXPECT_EQ(outpost(kTrojanHorse).costs->front().time, main(kTrojanHorse).costs->front().time);

  for (int type : {kSign, kPumpkin, kMassivePumpkin}) {
    SCOPED_TRACE(type);
    expectSameExcept(ashdeep(type), main(type), {"cls"});
    expectSameExcept(outpost(type), main(type), {"cls"});
    EXPECT_FALSE(ashdeep(type).cls || outpost(type).cls);
  }
}

// Compares type 127 of the outpost table with type 27 of the main table, which is why "id" is
// exempt. "name" is not, so the slot must carry the horse's name.
TEST(SpecialRecords, OutpostPortalSlotIsAFourLevelTrojanHorse) {
  const auto cat = Catalogue::builtIn();
  const BuildingProps& horse = recordIn(*cat, Table::Main, kTrojanHorse);
  const BuildingProps& r = recordIn(*cat, Table::Outpost, kPortal);
  expectSameExcept(
      r, horse,
      {"id", "cls", "isImmobile", "isUntargetable", "quantity", "costs", "hp", "repairTime", "damage"});
  EXPECT_EQ(r.imageData, recordIn(*cat, Table::Outpost, kTrojanHorse).imageData);
  ASSERT_EQ(r.levelCount(), 4);
  // All four steps repeat the main horse's first step, requirement included.
  for (const CostLevel& step : *r.costs) EXPECT_EQ(step, horse.costs->front());
  // The first star follows the pointer, the second opens the optional; IntList(4, 1) is four ones.
  for (const auto* list : {&r.quantity, &r.damage, &r.hp, &r.repairTime}) EXPECT_EQ(**list, IntList(4, 1));
  EXPECT_FALSE(r.cls || r.isImmobile || r.isUntargetable);
}

TEST(Mushroom, SingleLevelWhoseRequirementIsAlwaysMet) {
  const auto cat = Catalogue::builtIn();
  const BuildingProps& mushroom = recordIn(*cat, Table::Main, kMushroom);
  ASSERT_EQ(mushroom.levelCount(), 1);
  RequirementContext emptyYard;
  // Reports nothing standing for any type or level, the hardest case for a requirement to pass.
  emptyYard.countStanding = [](int, int) { return 0; };
  EXPECT_TRUE(hasRequirements(*mushroom.costFrom(0), emptyYard));
  EXPECT_EQ(mushroom.costFrom(0)->time, 0) << "needs no free worker";
  EXPECT_FALSE(mushroom.imageData) << "it draws itself";
  EXPECT_EQ(mushroom.hp, IntList{10});
}

}  // namespace
}  // namespace qf::catalogue
