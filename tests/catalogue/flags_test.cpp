// The 23 flags: one common row that differs only in name, menu place, picture, price and sale
// badge; the menu order; the blocked copies in the Ashdeep and outpost tables.
#include <gtest/gtest.h>

#include <algorithm>

#include "catalogue/family_checks.hpp"
#include "catalogue/same_record.hpp"

namespace qf::catalogue {
namespace {

using test::recordOf;

constexpr int kFirstFlag = 28, kLastFlag = 50;

TEST(Flags, MenuListsPirateAndPeaceFirstAndTheEuropeanFlagLast) {
  const auto cat = test::freshBuiltIn();
  std::vector<const BuildingProps*> flags;
  for (const BuildingProps& r : cat->table(Table::Main))
    if (r.group == 4 && r.subgroup == 3) flags.push_back(&r);
  ASSERT_EQ(flags.size(), 23u);
  std::stable_sort(flags.begin(), flags.end(),
                   [](const BuildingProps* a, const BuildingProps* b) { return *a->order < *b->order; });
  std::vector<int> sorted, want{49, 50};
  for (const BuildingProps* r : flags) sorted.push_back(r->id);
  for (int t = 28; t <= 48; ++t)
    if (t != 32) want.push_back(t);
  want.push_back(32);
  EXPECT_EQ(sorted, want);
  for (std::size_t i = 1; i < flags.size(); ++i) EXPECT_LT(*flags[i - 1]->order, *flags[i]->order);
}

TEST(Flags, RowsDifferOnlyInNamePlacePicturePriceAndSale) {
  const auto cat = test::freshBuiltIn();
  const BuildingProps& first = recordOf(*cat, Table::Main, kFirstFlag);
  const PictureSet& firstSet = QF_FIELD(first, imageData).sets.at(1);
  for (int type = kFirstFlag; type <= kLastFlag; ++type) {
    SCOPED_TRACE(type);
    const BuildingProps& r = recordOf(*cat, Table::Main, type);
    test::expectSameExcept(r, first, {"id", "name", "order", "imageData", "costs", "sale"});
    // The price: 150 Radud, 250 on the two flags with the sale badge, nothing else.
    const auto& costs = QF_FIELD(r, costs);
    ASSERT_EQ(costs.size(), 1u);
    EXPECT_EQ(costs[0].r5, std::optional<int>(*r.sale == 1 ? 250 : 150));
    EXPECT_EQ(test::priceOf(costs[0]), (std::vector<int>{0, 0, 0, 0, 0, *costs[0].r5}));
    EXPECT_EQ(*r.sale == 1, type == 49 || type == 50);
    // Same picture set but for the waving flag's file.
    const ImageData& img = QF_FIELD(r, imageData);
    EXPECT_EQ(img.baseurl, "buildings/decorations/flags/");
    ASSERT_EQ(img.sets.size(), 1u);
    const PictureSet& set = img.sets.at(1);
    ASSERT_EQ(set.layers.size(), firstSet.layers.size());
    for (const auto& [layer, entry] : set.layers) {
      ASSERT_NE(firstSet.find(layer), nullptr) << layer;
      if (layer != "anim") {
        EXPECT_EQ(entry, *firstSet.find(layer)) << layer;
      }
    }
    ASSERT_NE(set.find("anim"), nullptr);
    EXPECT_EQ(set.find("anim")->frames, 21);
    EXPECT_TRUE(r.isDecoration());
    EXPECT_TRUE(r.countLimit(5).none);  // any number may stand
    EXPECT_EQ(r.levelCount(), 1);       // nothing to upgrade
  }
}

TEST(Flags, RealmAndOutpostRowsAreBlockedCopiesWithoutClass) {
  const auto cat = test::freshBuiltIn();
  for (Table t : {Table::Ashdeep, Table::Outpost}) {
    for (int type = kFirstFlag; type <= kLastFlag; ++type) {
      SCOPED_TRACE(test::tableName(t) + " " + std::to_string(type));
      const BuildingProps& r = recordOf(*cat, t, type);
      test::expectSameExcept(r, recordOf(*cat, Table::Main, type), {"cls", "block"});
      EXPECT_EQ(r.block, std::optional<bool>(true));
      EXPECT_FALSE(r.cls);
    }
  }
}

}  // namespace
}  // namespace qf::catalogue
