// The running effects of owned items: yard size by enlargements, storage factor, the
// hatchery overdrive's order of power, expiry, and records without an end.
#include <gtest/gtest.h>

#include <optional>

#include "store/STORE.hpp"
#include "yard/yard_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Tests hand records to STORE::Data and read the resulting effects from GLOBAL. Time moves only
// when a test advances GLOBAL::t(), and STORE::ProcessPurchases() has to follow for an expiry to
// show.
class StoreEffects : public test::YardTest {
 protected:
  // The records replace those given before, and the item table is left empty since effects need
  // only the records.
  static void own(const Json& records) {
    STORE::Data(Json::object(), records);
  }
  static std::int64_t now() { return GLOBAL::Timestamp(); }
  // The purchase handed over last, waiting or already in the save under way.
  static std::optional<PendingPurchase> handed() {
    // A save that starts takes the purchase out of the waiting slot, so both places are searched,
    // the waiting one first.
    if (BASE::_pendingPurchase()) return BASE::_pendingPurchase();
    return BASE::state().saveInFlight.purchase;
  }
  // Both places are emptied, or handed() could return an earlier purchase. A purchase still
  // waiting would also make the next BuyB apply nothing.
  static void forgetPurchases() {
    BASE::_pendingPurchase().reset();
    BASE::state().saveInFlight.purchase.reset();
  }
};

TEST_F(StoreEffects, EnlargementsGrowTheYardByATenthAStepRaisedToTwenty) {
  // Steps compound on the unrounded size, and only the result is raised to a multiple of 20: three
  // steps give 1000 × 1.331 = 1331, so 1340. Compounding the rounded 1220 would give 1342 and so
  // 1360.
  const std::pair<int, int> sizes[] = {{1000, 800}, {1100, 880}, {1220, 980}, {1340, 1080},
                                       {1480, 1180}, {1620, 1300}, {1780, 1420}};
  for (int q = 0; q <= 6; ++q) {
    own(Json{{"ENL", {{"q", q}}}});
    EXPECT_EQ(GLOBAL::_mapWidth(), sizes[q].first) << q;
    EXPECT_EQ(GLOBAL::_mapHeight(), sizes[q].second) << q;
  }
  // ENLI works on the size already raised by ENL: 1220 × 1.1 = 1342 becomes 1360 and 980 × 1.1 =
  // 1078 becomes 1080. Three ENL steps give 1340 instead, so the two items are not
  // interchangeable.
  own(Json{{"ENL", {{"q", 2}}}, {"ENLI", {{"q", 1}}}});
  EXPECT_EQ(GLOBAL::_mapWidth(), 1360);
  EXPECT_EQ(GLOBAL::_mapHeight(), 1080);
}

TEST_F(StoreEffects, StorageFactorIsCutToTwoDecimals) {
  // Thirteen steps of a tenth make 2.3, but 2.3 × 100 in doubles falls just below 230, and cutting
  // leaves 2.29. Rounding to nearest would give 2.3 and fail here.
  for (const auto& [q, factor] : {std::pair{0, 1.0}, std::pair{3, 1.3}, std::pair{13, 2.29}}) {
    own(Json{{"BIP", {{"q", q}}}});
    EXPECT_DOUBLE_EQ(GLOBAL::_upgradePacking(), factor) << q;
  }
  own(Json::object());
  EXPECT_DOUBLE_EQ(GLOBAL::_upgradePacking(), 1.0);
}

TEST_F(StoreEffects, TheStrongestHatcheryOverdriveRunsUntilItEndsThenTheNext) {
  // The stronger item ends first, so the weaker one has 7200 - 3601 = 3599 seconds left when it
  // takes over. Its time runs on while it is outranked.
  own(Json{{"HOD", {{"q", 1}, {"s", now()}, {"e", now() + 7200}}}, {"HOD3", {{"q", 1}, {"s", now()}, {"e", now() + 3600}}}});
  EXPECT_EQ(GLOBAL::_hatcheryOverdrivePower().Get(), 10);
  EXPECT_EQ(GLOBAL::_hatcheryOverdrive(), 3600);
  GLOBAL::t() += 3601;
  STORE::ProcessPurchases();
  EXPECT_EQ(GLOBAL::_hatcheryOverdrivePower().Get(), 4);
  EXPECT_EQ(GLOBAL::_hatcheryOverdrive(), 7200 - 3601);
  EXPECT_FALSE(STORE::owns("HOD3")) << "the expired record is dropped";
  // 3601 + 4000 = 7601 seconds have now passed, beyond the weaker record's 7200.
  GLOBAL::t() += 4000;
  STORE::ProcessPurchases();
  EXPECT_EQ(GLOBAL::_hatcheryOverdrivePower().Get(), 0);
}

TEST_F(StoreEffects, TimedBoostsEndWithTheirRecordAndAnExpiredHarvesterRecordStays) {
  own(Json{{"BST", {{"q", 1}, {"e", now() + 10}}},
           {"EXH", {{"q", 1}, {"e", now() + 10}}},
           {"POD", {{"q", 1}, {"e", now() + 10}}},
           {"TOD", {{"q", 1}, {"e", now() + 10}}}});
  EXPECT_DOUBLE_EQ(GLOBAL::_buildTime(), 0.8);
  EXPECT_DOUBLE_EQ(GLOBAL::_extraHousingPower(), 1.25);
  EXPECT_EQ(GLOBAL::_harvesterOverdrivePower().Get(), 2);
  EXPECT_EQ(GLOBAL::_towerOverdrive().Get(), now() + 10);
  GLOBAL::t() += 11;
  STORE::ProcessPurchases();
  // Without a boost the build time rests at 1 because it is a factor, while the other three values
  // rest at 0.
  EXPECT_DOUBLE_EQ(GLOBAL::_buildTime(), 1.0);
  EXPECT_DOUBLE_EQ(GLOBAL::_extraHousingPower(), 0.0);
  EXPECT_EQ(GLOBAL::_harvesterOverdrivePower().Get(), 0);
  EXPECT_EQ(GLOBAL::_towerOverdrive().Get(), 0);
  EXPECT_FALSE(STORE::owns("BST"));
  EXPECT_TRUE(STORE::owns("POD")) << "kept, without effect";
  own(Json{{"BST", {{"q", 1}}}});
  EXPECT_DOUBLE_EQ(GLOBAL::_buildTime(), 0.8) << "a record without an end is not timed";
}

TEST_F(StoreEffects, BuyingRecordsTheItemAndHandsTheSaveWhatTheServerPrices) {
  STORE::Data(Json{{"BST", {{"c", {5}}, {"du", 100}, {"i", 1}}},
                   {"MUSK", {{"c", {2}}, {"quantity", 3}, {"i", 1}}},
                   {"SP4", {{"c", {40}}, {"i", 1}}},
                   {"POD", {{"c", {0}}, {"du", 50}}}},
              Json::object());
  BASE::_credits().Set(1000);
  struct Case {
    const char* code;
    std::int64_t credits;
    std::optional<std::int64_t> handed;  // the quantity the save carries, none for no purchase
    std::int64_t owned;
  };
  // The balance runs on from case to case: 1000 - 5 - 2 - 40 = 953. The quantity handed over is 1
  // for BST, the pack size 3 for MUSK and the price 40 for SP4, although only one SP4 is recorded
  // as owned. POD costs nothing, so no purchase is handed over, yet it is still recorded.
  const Case cases[] = {{"BST", 995, 1, 1}, {"MUSK", 993, 3, 3}, {"SP4", 953, 40, 1}, {"POD", 953, std::nullopt, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    forgetPurchases();
    STORE::BuyB(c.code);
    EXPECT_EQ(BASE::_credits().Get(), c.credits);
    const std::optional<PendingPurchase> p = handed();
    ASSERT_EQ(p.has_value(), c.handed.has_value());
    if (c.handed) {
      EXPECT_EQ(p->itemCode, c.code);
      EXPECT_EQ(p->quantity, *c.handed);
      EXPECT_EQ(p->source, "store");
    }
    EXPECT_EQ(STORE::_storeData()[c.code]["q"], c.owned);
  }
  EXPECT_EQ(STORE::_storeData()["BST"]["e"], now() + 100);
  EXPECT_DOUBLE_EQ(GLOBAL::_buildTime(), 0.8) << "a timed item takes effect at once";
  GLOBAL::t() += 30;
  forgetPurchases();
  STORE::BuyB("BST");
  // The 70 seconds left are not added: the end becomes 130 seconds after the first purchase, not
  // 200. Only the quantity adds up.
  EXPECT_EQ(STORE::_storeData()["BST"]["e"], now() + 100) << "bought again, it runs anew from now";
  EXPECT_EQ(STORE::_storeData()["BST"]["s"], now());
  EXPECT_EQ(STORE::_storeData()["BST"]["q"], 2);
}

}  // namespace
}  // namespace qf
