// Purchases an honest client makes in ordinary play, sent to the devserver as the client sends
// them: a promotion's gift held and used, an instant finish of work the same save begins,
// resource packs bought after unsaved spending or gains, held items used while a save fails,
// wall upgrades after an attack and a tiered item whose "i" is 0. Each is accepted at the
// price the client shows; the forged forms stay refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BWALL.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/CreatureTable.hpp"
#include "catalogue/building_props.hpp"
#include "platform/net/http.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "store/STORE.hpp"
#include "store/store_server_fixture.hpp"
#include "yard/BASE.hpp"
#include "yard/QUEUE.hpp"

namespace qf {
namespace {

using Json = value::Json;

class HonestPurchaseTest : public test::StoreServerTest {
 protected:
  std::int64_t storedCredits() { return storedYard()["credits"].get<std::int64_t>(); }
  Json storedBuildings() {
    const Json b = storedYard()["buildingdata"];
    return b.is_string() ? json::decode(b.get<std::string>()) : b;
  }
  std::int64_t held(const std::string& code) {
    const Json inv = storedYard()["inventory"];
    return inv.is_object() && inv.contains(code) ? inv[code].get<std::int64_t>() : 0;
  }
  void hold(const std::string& code, int count) {
    server.control("owned", {{"id", std::to_string(owner.id)}, {"code", code}, {"held", std::to_string(count)}});
  }
  static std::string field(const char* name, const Json& j) {
    return std::string("&") + name + "=" + net::urlEncode(json::encode(j));
  }
  // A save with its id given, as a client sends one again after its reply was lost.
  Json postWithId(std::int64_t id, const std::string& extra) {
    return post("baseid=0&basesaveid=" + std::to_string(id) + extra);
  }
  // Sends the client's save at once and waits for its reply (the promotion asks for more
  // saves after it, which wait for their delay).
  void sendSave() {
    BASE::Save(0, false, true);
    ASSERT_TRUE(waitFor([] { return !BASE::_saving(); }));
    ASSERT_FALSE(GLOBAL::_halt());
  }
  static std::string key(const Json& buildings, std::int64_t id) {
    for (const auto& [k, r] : buildings.items())
      if (r.is_object() && r.value("id", Json(0)) == Json(id)) return k;
    return {};
  }
  // A building the yard can upgrade now (not a wall, not the town hall), with the seconds its
  // next level takes: the developed yard's are at their top, so one is taken two levels down
  // and saved so.
  BFOUNDATION* upgradable(double& seconds) {
    for (int r = 1; r <= 4; ++r) BASE::Fund(r, 1e7, true);
    for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) {
      if (!b || dynamic_cast<BWALL*>(b) || b->_type == 14 || !b->_buildingProps || b->_lvl.Get() < 3) continue;
      b->_lvl.Set(b->_lvl.Get() - 2);
      const catalogue::CostLevel* row = b->_buildingProps->costFrom(static_cast<int>(b->_lvl.Get()));
      if (!row || row->time <= 300 || row->time > 30000 || BASE::CanUpgrade(*b).error) {
        b->_lvl.Set(b->_lvl.Get() + 2);
        continue;
      }
      seconds = row->time;
      saveNow();
      return b;
    }
    return nullptr;
  }
};

// --- a promotion's gift ---

TEST_F(HonestPurchaseTest, APromotionsGiftIsHeldAndItsUseAccepted) {
  server.control("promotion", {{"id", std::to_string(owner.id)},
                               {"fbpromos", R"({"ids":[7,8],"items":[["SP2",2]]})"}});
  open();
  ASSERT_EQ(STORE::GetInventory("SP2"), 2) << "the gift came with the load";
  sendSave();  // the save that names the promotion's ids, as the client builds it
  ASSERT_FALSE(GLOBAL::_halt());
  EXPECT_EQ(held("SP2"), 2) << "the save that acknowledges the gift keeps it held";

  // Its first use, as the client sends it.
  const Json used = postPurchase(Json::array({"SP2", 1, "inv=1"}), field("inventory", Json{{"SP2", 1}}));
  EXPECT_EQ(used["error"], 0) << used.dump();
  EXPECT_EQ(held("SP2"), 1);
  EXPECT_EQ(storedYard().value("fbpromos", Json()), Json()) << "the promotion is done";
}

TEST_F(HonestPurchaseTest, AGiftNamedTwiceIsHeldOnce) {
  server.control("promotion", {{"id", std::to_string(owner.id)}, {"fbpromos", R"({"ids":[7],"items":[["FIX",1]]})"}});
  open();
  sendSave();
  ASSERT_EQ(held("FIX"), 1);
  const std::string ids = field("fbpromos", Json::array({7})) + field("inventory", Json{{"FIX", 1}});
  ASSERT_EQ(postSave(ids)["error"], 0);
  ASSERT_EQ(postSave(ids)["error"], 0);
  EXPECT_EQ(held("FIX"), 1);
  // The acknowledging save sent again after its reply was lost still holds the gift, once.
  server.control("promotion", {{"id", std::to_string(owner.id)}, {"fbpromos", R"({"ids":[8],"items":[["SP3",2]]})"}});
  const std::int64_t last = saveId_;
  const std::string gift = field("fbpromos", Json::array({8})) + field("inventory", Json{{"FIX", 1}, {"SP3", 2}});
  ASSERT_EQ(postWithId(last, gift)["error"], 0);
  ASSERT_EQ(postWithId(last, gift)["error"], 0);
  EXPECT_EQ(held("SP3"), 2);
  saveId_ = last + 1;
  // Ids that are not the promotion's hold nothing.
  server.control("promotion", {{"id", std::to_string(owner.id)}, {"fbpromos", R"({"ids":[9],"items":[["SP1",3]]})"}});
  ASSERT_EQ(postSave(field("fbpromos", Json::array({7})) + field("inventory", Json{{"FIX", 1}, {"SP1", 3}}))["error"], 0);
  EXPECT_EQ(held("SP1"), 0);
}

// --- finishing work the same save begins ---

TEST_F(HonestPurchaseTest, FinishingAnUpgradeAtOnceAfterStartingItIsChargedTheClientsPrice) {
  open();
  double seconds = 0;
  BFOUNDATION* b = upgradable(seconds);
  ASSERT_NE(b, nullptr);
  const std::int64_t price = STORE::GetTimeCost(seconds);
  ASSERT_GT(price, 1);
  if (QUEUE::CanDo().error) QUEUE::Spawn(1);
  ASSERT_TRUE(b->Upgrade());  // asks for a save in a moment
  GLOBAL::_selectedBuilding() = b;
  STORE::Variables();  // as the store window prices it
  ASSERT_EQ(STORE::_storeItems()["SP4"]["c"][0], price);
  buy("SP4");  // the purchase's save goes at once, with the upgrade begun and finished
  EXPECT_EQ(b->_countdownUpgrade.Get(), 0);
  EXPECT_EQ(credits(), 300 - price);
  settle();
  GLOBAL::_selectedBuilding() = nullptr;
  EXPECT_FALSE(GLOBAL::_halt()) << "no error box";
  EXPECT_EQ(storedCredits(), 300 - price);
  EXPECT_EQ(credits(), 300 - price) << "the save's reply brings the same balance";
}

TEST_F(HonestPurchaseTest, AFinishOfWorkTheSaveBeginsIsPricedBetweenItsStartAndItsMostRun) {
  open();
  saveNow();
  double seconds = 0;
  BFOUNDATION* b = upgradable(seconds);
  ASSERT_NE(b, nullptr);
  Json buildings = storedBuildings();
  const std::string k = key(buildings, b->_id);
  ASSERT_FALSE(k.empty());
  buildings[k]["l"] = b->_lvl.Get() + 1;  // begun and finished in this save
  const std::int64_t full = STORE::GetTimeCost(seconds);
  struct Case {
    const char* what;
    std::int64_t asked, charged;
  };
  const Case cases[] = {
      {"the price as it began", full, full},
      {"after a few seconds of work", STORE::GetTimeCost(seconds - 5), STORE::GetTimeCost(seconds - 5)},
      {"a forged price of 1", 1, STORE::GetTimeCost(seconds - 30)},
      {"more than the work cost", full + 50, full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int64_t before = storedCredits();
    Json again = storedBuildings();
    // Each case starts from the level before.
    again[k]["l"] = b->_lvl.Get();
    ASSERT_EQ(postSave(field("buildingdata", again) + "&clienttime=" + std::to_string(kNow))["error"], 0);
    const Json reply = postPurchase(Json::array({"SP4", c.asked}), field("buildingdata", buildings));
    ASSERT_EQ(reply["error"], 0) << reply.dump();
    EXPECT_EQ(before - storedCredits(), c.charged);
  }
  // A save that begins nothing and ends nothing gives the finish no price.
  EXPECT_NE(postPurchase(Json::array({"SP4", full}), field("buildingdata", buildings))["error"], 0);
}

TEST_F(HonestPurchaseTest, FinishingAnUnlockOrATrainingTheSaveBeginsIsChargedItsWholeTime) {
  open();
  saveNow();
  const CreatureRow* row = CREATURELOCKER::_creatures().find("C5");
  ASSERT_NE(row, nullptr);
  ASSERT_FALSE(row->trainingCosts.empty());
  const std::int64_t unlock = STORE::GetTimeCost(row->time), training = STORE::GetTimeCost(row->trainingCosts[0].seconds);
  ASSERT_GT(unlock, 0);
  ASSERT_GT(training, 0);
  struct Case {
    const char* what;
    std::string stored, sent;
    std::int64_t price;
  };
  const Case cases[] = {
      {"an unlock", field("lockerdata", Json{{"C1", {{"t", 2}}}}), field("lockerdata", Json{{"C1", {{"t", 2}}}, {"C5", {{"t", 2}}}}),
       unlock},
      {"a training", field("academy", Json{{"C5", {{"level", 1}}}}),
       field("academy", Json{{"C5", {{"level", 1}, {"time", kNow + 1}}}}), training},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(postSave(c.stored + "&clienttime=" + std::to_string(kNow))["error"], 0);
    server.control("credit", {{"id", std::to_string(owner.id)}, {"amount", std::to_string(c.price)}});
    const std::int64_t before = storedCredits();
    const Json reply = postPurchase(Json::array({"SP4", c.price}), c.sent);
    ASSERT_EQ(reply["error"], 0) << reply.dump();
    EXPECT_EQ(before - storedCredits(), c.price);
    EXPECT_NE(postPurchase(Json::array({"SP4", c.price}), c.sent)["error"], 0) << "nothing is left to finish";
  }
}

// --- resource packs on the purse the save leaves ---

TEST_F(HonestPurchaseTest, APackIsPricedOnThePurseAfterTheSavesChanges) {
  open();
  saveNow();
  const Json r = storedYard()["resources"];
  const double stored = r.contains("r1") ? r["r1"].get<double>() : 0;
  // The stored purse: 9,000 of a 10,000 cap.
  ASSERT_EQ(postSave(field("resources", Json{{"r1", 9000 - stored}, {"r1max", 10000}}))["error"], 0);
  struct Case {
    const char* what;
    const char* code;
    double change;  // what the save adds to the stored 9,000: the unsaved change and the pack
    std::int64_t asked;
    std::int64_t charged;  // -1: refused
  };
  const Case cases[] = {
      // 5,000 spent, then half the storage: 4,000 + 5,000 fits under the cap.
      {"a half pack after spending", "BR12", -5000 + 5000, 19, 19},
      // 500 gained, then the fill: 500 more fill it, not 1,000.
      {"the fill after gains", "BR13", 500 + 500, 8, 8},
      // 2,000 spent, then the fill: 3,000 fill it.
      {"the fill after spending", "BR13", -2000 + 3000, 16, 16},
      // Nothing spent: a tenth would reach the cap.
      {"a tenth with no room", "BR11", 1000, 11, -1},
      {"a fill named above any fill of the purse", "BR13", 1000, 26, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int64_t before = storedCredits();
    const Json reply = postPurchase(Json::array({c.code, c.asked}), field("resources", Json{{"r1", c.change}, {"r1max", 10000}}));
    if (c.charged < 0) {
      EXPECT_NE(reply["error"], 0);
      EXPECT_EQ(storedCredits(), before);
    } else {
      EXPECT_EQ(reply["error"], 0) << reply.dump();
      EXPECT_EQ(before - storedCredits(), c.charged);
    }
    // Back to 9,000 for the next case.
    const double now = storedYard()["resources"]["r1"].get<double>();
    ASSERT_EQ(postSave(field("resources", Json{{"r1", 9000 - now}, {"r1max", 10000}}))["error"], 0);
  }
}

// --- held items used while a save fails ---

TEST_F(HonestPurchaseTest, ItemUsesCarriedAcrossAFailedSaveCountOnce) {
  open();
  saveNow();
  hold("SP2", 2);
  // The first use's save never arrives; the client keeps its purchase and uses a second item,
  // so the save it sends again carries the first use with the count after both.
  const std::string both = field("inventory", Json::object());
  const Json first = postPurchase(Json::array({"SP2", 1, "inv=1"}), both);
  EXPECT_EQ(first["error"], 0) << first.dump();
  const Json second = postPurchase(Json::array({"SP2", 1, "inv=1"}), both);
  EXPECT_EQ(second["error"], 0) << second.dump();
  EXPECT_EQ(held("SP2"), 0);
  // No third use: nothing is held and nothing was given up for one.
  EXPECT_NE(postPurchase(Json::array({"SP2", 1, "inv=1"}), both)["error"], 0);
}

TEST_F(HonestPurchaseTest, AUseSentAgainAfterItsReplyWasLostCountsOnce) {
  open();
  saveNow();
  hold("SP1", 3);
  const std::int64_t id = BASE::_lastSaveID();
  const std::string use = field("purchase", Json::array({"SP1", 1, "inv=1"}));
  ASSERT_EQ(postWithId(id, use + field("inventory", Json{{"SP1", 2}}))["error"], 0);
  // Its reply was lost: the same save again, by then with a second item used.
  const Json again = postWithId(id, use + field("inventory", Json{{"SP1", 1}}));
  ASSERT_EQ(again["error"], 0) << again.dump();
  ASSERT_EQ(postWithId(again["basesaveid"].get<std::int64_t>(), use + field("inventory", Json{{"SP1", 1}}))["error"], 0);
  EXPECT_EQ(held("SP1"), 1) << "two uses of three";
}

TEST_F(HonestPurchaseTest, TwoHeldItemsUsedWhileTheSaveFailsLeaveTheRestHeld) {
  hold("SP2", 3);
  open();
  saveNow();
  std::vector<BFOUNDATION*> building;
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (b && !dynamic_cast<BWALL*>(b) && b->_type != 14 && building.size() < 2) building.push_back(b);
  ASSERT_EQ(building.size(), 2u);
  for (BFOUNDATION* b : building) b->_countdownBuild.Set(1800);
  // The first use's save is applied but its reply lost; the client keeps its purchase and
  // sends it again, with the count after the second use.
  server.inject("base/save", {.drop = true, .count = 1});
  GLOBAL::_selectedBuilding() = building[0];
  buy("SP2");
  ASSERT_TRUE(waitFor([] { return BASE::_saveErrors() > 0; }));
  GLOBAL::_selectedBuilding() = building[1];
  ASSERT_TRUE(waitFor([] { return !BASE::_pendingPurchase(); }));
  buy("SP2");  // its save goes at once, carrying the first use with the count after both
  ASSERT_TRUE(waitFor([] { return !BASE::_saving(); }));
  ASSERT_TRUE(BASE::_pendingPurchase()) << "the second use waits for the next save";
  BASE::Save(0, false, true);
  settle();
  GLOBAL::_selectedBuilding() = nullptr;
  EXPECT_FALSE(GLOBAL::_halt()) << "no error box";
  EXPECT_EQ(building[1]->_countdownBuild.Get(), 0);
  EXPECT_EQ(STORE::GetInventory("SP2"), 1);
  EXPECT_EQ(held("SP2"), 1) << "two uses of three";
}

// --- walls after an attack ---

TEST_F(HonestPurchaseTest, DestroyedWallsAreNeitherChargedNorRaised) {
  server.control("credit", {{"id", std::to_string(owner.id)}, {"amount", "10000"}});
  open();
  std::vector<BWALL*> walls;
  for (BWALL* w : InstanceManager::getInstancesByClass<BWALL>())
    if (w) walls.push_back(w);
  ASSERT_GE(walls.size(), 4u);
  // Every wall at level 1, and every other one destroyed, as an attack leaves them.
  for (std::size_t i = 0; i < walls.size(); ++i) {
    walls[i]->_lvl.Set(1);
    if (i % 2 == 0) {
      walls[i]->health = 0;
      walls[i]->_destroyed = true;
    }
  }
  saveNow();
  const std::int64_t standing = static_cast<std::int64_t>(walls.size() / 2);
  const std::int64_t before = credits();
  ASSERT_EQ(storedCredits(), before);
  STORE::Variables();
  EXPECT_EQ(STORE::_storeItems()["BLK2"]["c"][0], 3 * standing) << "the client's price";
  buy("BLK2");
  settle();
  EXPECT_FALSE(GLOBAL::_halt());
  EXPECT_EQ(credits(), before - 3 * standing);
  EXPECT_EQ(storedCredits(), before - 3 * standing) << "the server's price is the client's";
  for (std::size_t i = 0; i < walls.size(); ++i)
    EXPECT_EQ(walls[i]->_lvl.Get(), i % 2 == 0 ? 1 : 2) << "wall " << i;

  // A forged save naming the upgrade again: no wall it would raise is left.
  EXPECT_NE(postPurchase(Json::array({"BLK2", 1}))["error"], 0);
}

// The repair of a destroyed wall stands it up again for the upgrade, on both sides.
TEST_F(HonestPurchaseTest, AWallWhoseRepairHasStartedIsChargedAndRaised) {
  server.control("credit", {{"id", std::to_string(owner.id)}, {"amount", "10000"}});
  open();
  std::vector<BWALL*> walls;
  for (BWALL* w : InstanceManager::getInstancesByClass<BWALL>())
    if (w) walls.push_back(w);
  ASSERT_GE(walls.size(), 2u);
  for (BWALL* w : walls) {
    w->_lvl.Set(1);
    w->health = 0;
    w->_destroyed = true;
  }
  saveNow();
  walls[0]->Repair();  // the repair has just started: the wall is still at no health
  saveNow();
  const std::int64_t before = credits();
  ASSERT_EQ(storedCredits(), before);
  STORE::Variables();
  EXPECT_EQ(STORE::_storeItems()["BLK2"]["c"][0], 3) << "the client counts the wall under repair";
  buy("BLK2");
  settle();
  EXPECT_FALSE(GLOBAL::_halt());
  EXPECT_EQ(walls[0]->_lvl.Get(), 2);
  EXPECT_EQ(walls[1]->_lvl.Get(), 1);
  EXPECT_EQ(credits(), before - 3);
  EXPECT_EQ(storedCredits(), before - 3) << "the server counts it too: the balance does not jump back";
}

// --- a tiered item marked "i": 0 ---

TEST_F(HonestPurchaseTest, AnItemWithIZeroIsTieredOnBothSides) {
  server.control("storeitem", {{"code", "POD"}, {"record", R"({"c":[30,60],"du":86400,"i":0,"t":"POD","d":""})"}});
  open();
  buy("POD");
  settle();
  ASSERT_EQ(credits(), 270);
  EXPECT_EQ(storedCredits(), 270);
  buy("POD");  // the second tier, on both sides
  settle();
  EXPECT_EQ(credits(), 210);
  EXPECT_EQ(storedCredits(), 210);
  EXPECT_NE(postPurchase(Json::array({"POD", 30}))["error"], 0) << "nor sold on the server";
  EXPECT_FALSE(GLOBAL::_halt());
}

}  // namespace
}  // namespace qf
