// Town hall (14) and outpost core (112): the town hall's own chain of levels, the outpost
// table's cut-down copy, the outpost core and the blocked placeholders.
#include <gtest/gtest.h>

#include "catalogue/family_checks.hpp"

namespace qf::catalogue {
namespace {

using test::recordOf;

// Checks the town hall and the outpost core across the tables: prices, requirements, hit points,
// pictures, fortifying and allowed counts. The outpost town hall is compared with leading slices
// of the main record, so the first test, which fixes the main record's chain, also anchors the
// copy. Each main level asks for the one before it: index 1 is level 2 and asks for townHall(1).
// Each test takes its own catalogue from freshBuiltIn.
TEST(TownHall, EachLevelNeedsThePreviousAndCostsTwigsAndPebblesAlike) {
  const auto cat = test::freshBuiltIn();
  const BuildingProps& th = recordOf(*cat, Table::Main, 14);
  const auto& costs = QF_FIELD(th, costs);
  ASSERT_EQ(costs.size(), 10u);
  EXPECT_TRUE(costs[0].re.empty());
  for (std::size_t i = 0; i < costs.size(); ++i) {
    EXPECT_EQ(costs[i].r1, costs[i].r2) << "level " << i + 1;
    EXPECT_EQ(costs[i].r3, 0);
    EXPECT_EQ(costs[i].r4, 0);
    if (i > 0) {
      EXPECT_EQ(costs[i].re, (std::vector<Requirement>{test::townHall(static_cast<int>(i))}));
    }
  }
  EXPECT_EQ(QF_FIELD(th, hp).size(), 10u);
  EXPECT_EQ(QF_FIELD(th, repairTime).size(), 10u);
  // Eleven ones, for levels 0 to 10. The entry at index 0 is what lets the first town hall be
  // placed when none stands yet.
  EXPECT_EQ(th.quantity, IntList(11, 1));
  EXPECT_TRUE(th.isBlocked());
  EXPECT_TRUE(th.canFortify());
}

TEST(TownHall, ExtraUpgradeLineOnlyAtLevelNine) {
  const auto cat = test::freshBuiltIn();
  const BuildingProps& th = recordOf(*cat, Table::Main, 14);
  for (int level = 1; level <= 10; ++level) {
    const auto key = th.additionalUpgradeInfoAt(level);
    // The key speaks of th10 but belongs to level 9, the last one from which an upgrade is
    // possible; level 10 has no line.
    if (level == 9) {
      EXPECT_EQ(key, std::optional<std::string>("th_upgradeth10_msg"));
    } else {
      EXPECT_EQ(key, std::nullopt) << level;
    }
  }
}

TEST(TownHall, OutpostRecordIsTheMainRecordCutToSevenLevels) {
  const auto cat = test::freshBuiltIn();
  const BuildingProps& main = recordOf(*cat, Table::Main, 14);
  const BuildingProps& op = recordOf(*cat, Table::Outpost, 14);
  const auto& costs = QF_FIELD(op, costs);
  // Prices only, because the requirements differ: from level 2 on, the main record asks for the
  // town hall itself and the outpost's for the core.
  test::expectSamePrices(costs, test::head(QF_FIELD(main, costs), 7));
  EXPECT_TRUE(costs[0].re.empty());
  for (std::size_t i = 1; i < costs.size(); ++i)
    EXPECT_EQ(costs[i].re, (std::vector<Requirement>{test::kOutpostCore})) << "level " << i + 1;
  // One more hit-point entry than levels.
  EXPECT_EQ(op.hp, test::head(QF_FIELD(main, hp), 8));
  EXPECT_EQ(op.repairTime, test::head(QF_FIELD(main, repairTime), 8));
  // Nine ones, for core levels 0 to 8.
  EXPECT_EQ(op.quantity, IntList(9, 1));
  EXPECT_FALSE(op.cls || op.can_fortify || op.fortify_costs || op.fortImgData || op.additionalUpgradeInfo);
  // Pictures at keys 1 to 8, each the main record's set.
  const auto& images = QF_FIELD(op, imageData);
  ASSERT_EQ(images.sets.size(), 8u);
  // Eight distinct keys, none above 8; at() throws if the main record lacks one of them.
  for (const auto& [key, set] : images.sets) {
    EXPECT_LE(key, 8);
    EXPECT_EQ(set, QF_FIELD(main, imageData).sets.at(key)) << key;
  }
  for (const auto* field : {&op.upgradeImgData, &op.thumbImgData}) {
    // Ends the test before the optional is opened on the next line.
    ASSERT_TRUE(field->has_value());
    EXPECT_EQ((*field)->sets.size(), 8u);
  }
  EXPECT_EQ(QF_FIELD(op, upgradeImgData).sets.at(8), QF_FIELD(main, upgradeImgData).sets.at(8));
}

TEST(TownHall, PictureSetPerLevelWithFlamesUpToSix) {
  const auto cat = test::freshBuiltIn();
  const auto& images = QF_FIELD(recordOf(*cat, Table::Main, 14), imageData);
  ASSERT_EQ(images.sets.size(), 10u);
  for (const auto& [key, set] : images.sets) {
    const std::string k = std::to_string(key);
    const LayerEntry* top = set.find("topdestroyed");
    ASSERT_NE(top, nullptr) << key;
    EXPECT_EQ(top->file, "top." + k + ".destroyed.png");
    // Comparing two booleans checks both directions: sets 1 to 6 must have flames and sets 7 to 10
    // must not.
    EXPECT_EQ(set.find("topdestroyedfire") != nullptr, key <= 6) << key;
    EXPECT_EQ(set.find("anim"), nullptr);
  }
}

TEST(OutpostCore, OneLevelFortifiedAgainstItself) {
  const auto cat = test::freshBuiltIn();
  const BuildingProps& core = recordOf(*cat, Table::Outpost, 112);
  EXPECT_EQ(core.name, "b_outpost");
  EXPECT_EQ(core.levelCount(), 1);
  // One entry of 200000, matching the single level.
  EXPECT_EQ(core.hp, (IntList{200000}));
  EXPECT_TRUE(core.canFortify());
  ASSERT_EQ(QF_FIELD(core, fortify_costs).size(), 4u);
  // All four fortify steps ask for the core, the very building being fortified.
  test::expectEveryRequirement(*core.fortify_costs, {test::kOutpostCore});
  EXPECT_EQ(core.quantity, IntList(9, 1));
  // It shares the town hall's overlays.
  EXPECT_EQ(core.fortImgData, recordOf(*cat, Table::Main, 14).fortImgData);
}

TEST(OutpostCore, MainAndAshdeepPlaceholdersHoldNothingButTheirIdentity) {
  const auto cat = test::freshBuiltIn();
  for (Table t : {Table::Main, Table::Ashdeep}) {
    SCOPED_TRACE(test::tableName(t));
    const BuildingProps& r = recordOf(*cat, t, 112);
    EXPECT_EQ(r.name, "#b_outpost#");
    EXPECT_TRUE(r.isBlocked());
    EXPECT_EQ(r.quantity, (IntList{0}));
    EXPECT_FALSE(r.costs || r.hp || r.repairTime || r.imageData || r.upgradeImgData);
    EXPECT_EQ(r.description, "outpost_desc");
    // The one difference between the two placeholders: the main one has a cls, the Ashdeep one
    // does not.
    EXPECT_EQ(r.cls.has_value(), t == Table::Main);
  }
}

TEST(TownHall, OneAllowedWithoutACore) {
  const auto cat = test::freshBuiltIn();
  for (Table t : {Table::Main, Table::Outpost}) {
    const CountLimit l = recordOf(*cat, t, 14).countLimit(0);
    EXPECT_EQ(l.limit, 1);
    // A limit of 1 must be a real limit, so the flag for "no limit" has to be off as well.
    EXPECT_FALSE(l.none);
  }
  EXPECT_EQ(recordOf(*cat, Table::Outpost, 112).countLimit(1).limit, 1);
}

}  // namespace
}  // namespace qf::catalogue
