// The Radud prices of time, resources and healing; the store's re-pricing of the items that
// follow the yard (packs, repairs, walls); its tab layout by yard and descent; the inventory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings/BWALL.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "pathing/pathing_fixture.hpp"
#include "shell/KEYS.hpp"
#include "store/RadudPrices.hpp"
#include "store/STORE.hpp"
#include "support/english.hpp"

namespace qf {
namespace {

using Json = value::Json;

// The expected times fit the smaller of 20 Radud an hour rounded up and the square root of 0.8 x
// seconds with its fraction dropped. So 600 s is 3.33, priced 4, while 1 s is capped at 0.89,
// priced 0. The two curves meet at 25,920 s, where both give 144; a day then costs 262 instead of
// 480.
TEST(RadudPrices, TimeAndResourcesAsTheTablesGiveThem) {
  struct Case {
    double seconds;
    bool free;
    std::int64_t price;
  };
  // The second value asks for the free threshold: with it 300 s costs nothing and 301 s costs 2,
  // without it 300 s already costs 2.
  for (const Case& c : {Case{300, true, 0}, Case{301, true, 2}, Case{300, false, 2}, Case{1, false, 0},
                        Case{180, false, 1}, Case{600, true, 4}, Case{3600, true, 20}, Case{25920, true, 144},
                        Case{25921, true, 144}, Case{86400, true, 262}, Case{604800, true, 695}, Case{-5, false, 0}})
    EXPECT_EQ(radud::timeCost(c.seconds, c.free), c.price) << c.seconds << (c.free ? " free" : "");
  struct Amount {
    double total;
    std::int64_t price;
  };
  // The price grows far slower than the amount: ten times the resources cost roughly 2.4 times as
  // much. Zero and negative totals cost nothing.
  for (const Amount& a : {Amount{-5, 0}, Amount{0, 0}, Amount{1000, 11}, Amount{10000, 25}, Amount{100000, 58},
                          Amount{1000000, 138}, Amount{10000000, 326}})
    EXPECT_EQ(radud::resourceCost(a.total), a.price) << a.total;
  EXPECT_EQ(radud::resourceCost({250, 250, 250, 250}), 11) << "four amounts priced as their sum, once";
  EXPECT_EQ(STORE::GetInstantBuyCost(Json{{"time", 3600}, {"r1", 500}, {"r3", 500}}), 20 + 11);
  EXPECT_EQ(STORE::GetInstantBuyCost(Json{{"r2", 1000}}), 11) << "no time counts 0 seconds";
  EXPECT_EQ(GLOBAL::getRadudCostFromResourceAmt(10000000), 326);
}

// At 0.8625 the time part is 17.25 and counts 17; at 1.4375 it is 28.75 and counts 28, so it is
// cut, not rounded to the nearest. The 11 for resources is the same in every row.
TEST(RadudPrices, AHealPartScalesOnlyTheTimeByTheTestGroupAndDropsTheFraction) {
  // 1,000 resources are 11; 3,600 s without the free threshold are 20.
  for (const auto& [factor, part] : {std::pair{0.8625, 11 + 17}, std::pair{1.4375, 11 + 28}, std::pair{1.15, 11 + 23}})
    EXPECT_EQ(radud::healPart(1000, 3600, factor), part) << factor;
  EXPECT_EQ(radud::healPart(0, 200, 1.15), 2) << "a short heal is not free: 2 x 1.15, the fraction dropped";
}

class StoreYard : public test::PathingTest {
 protected:
  void SetUp() override {
    PathingTest::SetUp();
    test::useEnglish();
    KEYS::_setup() = true;
    GLOBAL::_resourceNames() = {"#r_twigs#", "#r_pebbles#", "#r_putty#", "#r_goo#"};
  }
  // Each code starts at the price 99, so a test can tell an item the store re-priced from one it
  // left alone.
  static Json items() {
    Json t = Json::object();
    for (const char* code : {"BR11", "BR12", "BR13", "BR11I", "SP4", "FIX", "BLK2", "BLK3", "BLK4", "BLK5", "BEW"})
      t[code] = Json{{"c", Json::array({99})}, {"t", "server title"}};
    return t;
  }
  static std::int64_t priceOf(const std::string& code) { return value::toInt64(STORE::_storeItems()[code]["c"][0]); }
  static std::string desc(const std::string& code) { return STORE::_storeItems()[code]["d"].get<std::string>(); }
};

// Room is judged on the amount after the purchase: 9,000 + 1,000 reaches the cap of 10,000, so
// BR11 gets price and quantity 0, while the fill pack BR13 still sells the missing 1,000 for 11.
// With 100 in store the same pack fits and its text names the new total, 1,100.
TEST_F(StoreYard, PacksOnlyOfferRoomStrictlyBelowTheCapAndTheFillPackTheRest) {
  give(1, 9000, 10000);
  STORE::Data(items(), Json::object());
  EXPECT_EQ(priceOf("BR11"), 0) << "1,000 more would fill it exactly: no room";
  EXPECT_EQ(desc("BR11"), test::english("str_top_10pct_noroom", {{"v1", "Twigs"}}));
  EXPECT_EQ(STORE::_storeItems()["BR11"]["quantity"], 0);
  EXPECT_EQ(priceOf("BR13"), 11);
  EXPECT_EQ(STORE::_storeItems()["BR13"]["quantity"], 1000);
  EXPECT_EQ(desc("BR13"), test::english("str_top_fill", {{"v1", "1,000"}, {"v2", "Twigs"}}));
  give(1, 100, 10000);
  // Data prices the items as it loads them; after a later change of the yard, Variables has to run
  // before the table shows the new prices.
  STORE::Variables();
  EXPECT_EQ(priceOf("BR11"), radud::resourceCost(1000));
  EXPECT_EQ(desc("BR11"), test::english("str_top_10pct", {{"v1", "Twigs"}, {"v2", "Twigs"}, {"v3", "1,100"}}));
  EXPECT_EQ(STORE::_storeItems()["BEW"]["c"][0], 99) << "a fixed-price item keeps the server's price";
}

// A wall pays for each level between its own and the target. The expected sums split into steps of
// 3, 6, 10 and 15: a level-3 wall needs 10 + 15 = 25 to reach level 5, a level-1 wall all four,
// 34. Walls already at the target add nothing to price or count.
TEST_F(StoreYard, WallsPriceEveryMissingStepAndCountTheWallsBelowTheTarget) {
  for (int i = 0; i < 3; ++i) place(17, -400 + 100 * i, 0, 3);
  STORE::Data(items(), Json::object());
  EXPECT_EQ(priceOf("BLK2"), 0);
  EXPECT_EQ(priceOf("BLK3"), 0);
  EXPECT_EQ(priceOf("BLK4"), 3 * 10);
  EXPECT_EQ(desc("BLK4"), test::english("desc_goldwalls", {{"v1", "3"}, {"v2", "600,000"}}));
  EXPECT_EQ(priceOf("BLK5"), 3 * 25);
  place(17, 0, 0, 1);
  STORE::Variables();
  EXPECT_EQ(priceOf("BLK2"), 3) << "a level-1 wall";
  EXPECT_EQ(priceOf("BLK5"), 3 * 25 + 34);
}

// The 200 s repair is left out of the price but still counted in the text and in _repairCount. The
// other three last 400 + 500 + 1,000 = 1,900 s, which cost 11 as one time, plus 3 x 10, giving 41.
TEST_F(StoreYard, RepairAllAddsTenForEachRepairLongerThanFiveMinutes) {
  const int lefts[] = {200, 400, 500, 1000};
  double x = -600;
  for (int left : lefts) {
    BFOUNDATION& b = place(10, x, 300);  // an hour to repair whole
    x += 200;
    const double max = b.maxHealth();
    const int seconds = std::min(3600, b.recordRepairTime(b._lvl.Get()));
    // Health regained per second, rounded up to a whole number. Taking exactly rate x left off the
    // full health makes the estimate come out at left seconds; the check before setHealth keeps
    // the result above zero.
    const double rate = std::ceil(max / seconds);
    ASSERT_GT(max, rate * left) << "the fixture building is too small for " << left << " s";
    b.setHealth(max - rate * left);
    b._repairing = 1;
    ASSERT_EQ(b.getEstimatedRepairTimeRemaining(), left);
  }
  STORE::Data(items(), Json::object());
  EXPECT_EQ(priceOf("FIX"), radud::timeCost(1900) + 30);
  EXPECT_EQ(priceOf("FIX"), 41);
  EXPECT_EQ(desc("FIX"), test::english("desc_repairbdgs", {{"v1", "4"}}));
  EXPECT_EQ(STORE::_repairCount(), 4);
}

TEST_F(StoreYard, TheInstantFinishFollowsTheSelectedBuildingAndStaysWithoutOne) {
  STORE::Data(items(), Json::object());
  EXPECT_EQ(priceOf("SP4"), 99) << "nothing selected: the last price stays";
  BFOUNDATION& b = place(6, 0, 300);
  b._countdownUpgrade.Set(3600);
  GLOBAL::_selectedBuilding() = &b;
  STORE::Variables();
  EXPECT_EQ(priceOf("SP4"), 20);
  b._countdownUpgrade.Set(0);
  STORE::Variables();
  EXPECT_EQ(priceOf("SP4"), 0) << "no work: free";
  GLOBAL::_selectedBuilding() = nullptr;
}

TEST_F(StoreYard, TheLayoutFollowsTheYardTheMapAndTheDescent) {
  // Tabs are numbered from 1 but stored from 0, and only the first page of a tab is looked at.
  auto tab = [](int n) { return STORE::_grouping()[static_cast<std::size_t>(n - 1)].at(0); };
  // tab returns a copy, so the page is kept in a local: begin and end must come from the same
  // vector.
  auto has = [&](int n, const std::string& code) {
    const auto page = tab(n);
    return std::find(page.begin(), page.end(), code) != page.end();
  };
  BASE::yardType() = EnumYardType::MAIN_YARD;
  MAPROOM_DESCENT::SetDescentLevel(1, false);
  STORE::Data(items(), Json::object());
  EXPECT_EQ(tab(2).size(), 13u) << "the packs and BIP";
  EXPECT_FALSE(has(2, "BR11I"));
  EXPECT_TRUE(has(4, "EXH"));
  MAPROOM_DESCENT::SetDescentLevel(14, false);
  STORE::Variables();
  EXPECT_EQ(tab(2).size(), 25u);
  EXPECT_EQ(tab(2)[12], "BR11I") << "the realm's packs after the yard's";
  EXPECT_EQ(tab(2).back(), "BIP");
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  STORE::Variables();
  EXPECT_EQ(tab(1), (std::vector<std::string>{"ENLI", "BLK2I", "BLK3I"}));
  STORE::AddInventory("BEW");
  EXPECT_EQ(STORE::GetInventory("BEW"), 0) << "not offered in this yard";
  STORE::AddInventory("SP2x1");
  EXPECT_EQ(STORE::GetInventory("SP2"), 0) << "looked for as given, not by its key";
  STORE::AddInventory("SP2");
  STORE::AddInventory("SP2");
  EXPECT_EQ(STORE::GetInventory("SP2x1"), 2) << "speed-ups by their first three characters";
  EXPECT_EQ(STORE::InventoryExport(), R"({"SP2":2})");
}

// The first load shows that an inventory passed with a table is kept. The second passes the same
// inventory with a null table, and items, owned records and inventory all end up empty, including
// what the first load had stored.
TEST_F(StoreYard, WithoutAnItemTableOrOwnedRecordsTheStoreStaysEmpty) {
  STORE::Data(items(), Json::object(), Json{{"FIX", 2}});
  EXPECT_EQ(STORE::GetInventory("FIX"), 2);
  STORE::Data(nullptr, Json{{"BEW", Json{{"q", 1}}}}, Json{{"FIX", 2}});
  EXPECT_TRUE(STORE::_storeItems().empty());
  EXPECT_FALSE(STORE::owns("BEW"));
  EXPECT_EQ(STORE::InventoryExport(), "{}") << "an empty inventory saves as {}";
}

}  // namespace
}  // namespace qf
