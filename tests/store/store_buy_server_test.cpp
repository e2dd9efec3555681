// Buying from the store against the devserver, on the developed yard: a worker bought with the
// Radud the player has, the server charging its own price for what a save names, items held in
// the inventory, and the client's refusals before anything is charged.
#include <gtest/gtest.h>

#include <string>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BWALL.hpp"
#include "platform/net/http.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "store/STORE.hpp"
#include "store/store_server_fixture.hpp"
#include "yard/QUEUE.hpp"

namespace qf {
namespace {

using Json = value::Json;

class StoreBuyServerTest : public test::StoreServerTest {
 protected:
  // A building of the yard that is not a wall, with a build running for that many seconds.
  static BFOUNDATION* building(std::int64_t buildLeft) {
    BFOUNDATION* b = anyBuilding();
    if (b) b->_countdownBuild.Set(static_cast<double>(buildLeft));
    return b;
  }
};

TEST_F(StoreBuyServerTest, AWorkerBoughtWithTheRadudThePlayerHasIsChargedAndKept) {
  open();
  ASSERT_TRUE(STORE::sells("BEW")) << "the server's item table came with the load";
  const int workers = QUEUE::_workerCount();
  buy("BEW");
  EXPECT_EQ(QUEUE::_workerCount(), workers + 1);
  EXPECT_EQ(credits(), 50);
  settle();
  const Json y = storedYard();
  EXPECT_EQ(y["credits"], 50);
  EXPECT_EQ(y["storedata"]["BEW"]["q"], 1);
  EXPECT_EQ(y["purchases"].back(), Json::array({"BEW", 1}));

  buy("BEW");
  EXPECT_EQ(QUEUE::_workerCount(), workers + 1) << "the second worker costs 500";
  EXPECT_EQ(credits(), 50);

  open();
  EXPECT_TRUE(STORE::owns("BEW")) << "a restart's load returns the server's records";
  EXPECT_EQ(QUEUE::_workerCount(), workers + 1);
  EXPECT_EQ(credits(), 50);
}

TEST_F(StoreBuyServerTest, TheServerChargesItsOwnPriceWhateverTheSaveNames) {
  open();
  struct Case {
    const char* what;
    Json item;
    std::int64_t charged;
  };
  const Case cases[] = {
      {"packing named at 1", Json::array({"BIP", 1}), 50},
      {"a worker named at 0 Radud", Json::array({"BEW", 1}), 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int64_t before = storedYard()["credits"].get<std::int64_t>();
    const Json reply = postPurchase(c.item);
    EXPECT_EQ(reply["error"], 0) << reply.dump();
    EXPECT_EQ(storedYard()["credits"], before - c.charged);
  }
  EXPECT_EQ(storedYard()["storedata"]["BIP"]["q"], 1);
  const Json refused = postPurchase(Json::array({"BEW", 1}));
  EXPECT_NE(refused["error"], 0) << "500 for the second worker is more than the balance";
  EXPECT_EQ(storedYard()["storedata"]["BEW"]["q"], 1) << "a refused purchase is not owned";
}

TEST_F(StoreBuyServerTest, AHeldSpeedUpFinishesTheBuildAndIsTakenFromTheInventoryOnly) {
  server.control("owned", {{"id", std::to_string(owner.id)}, {"code", "SP2"}, {"held", "1"}});
  open();
  ASSERT_EQ(STORE::GetInventory("SP2"), 1);
  BFOUNDATION* b = building(1800);
  ASSERT_NE(b, nullptr);
  GLOBAL::_selectedBuilding() = b;
  buy("SP2");
  EXPECT_EQ(b->_countdownBuild.Get(), 0) << "an hour off a build with half an hour left finishes it";
  EXPECT_EQ(STORE::GetInventory("SP2"), 0);
  EXPECT_EQ(credits(), 300) << "held items cost no Radud";
  EXPECT_EQ(lastMessage(), "") << "no thank-you for a held item";
  settle();
  const Json y = storedYard();
  EXPECT_EQ(y["purchases"].back(), Json::array({"SP2", 1, "inv=1"}));
  EXPECT_EQ(y["credits"], 300);
  EXPECT_FALSE(y["inventory"].contains("SP2"));
  GLOBAL::_selectedBuilding() = nullptr;

  // A forged save can neither use an item it does not hold nor raise what it holds.
  const Json forged = postPurchase(Json::array({"SP2", 1, "inv=1"}));
  EXPECT_NE(forged["error"], 0);
  server.control("owned", {{"id", std::to_string(owner.id)}, {"code", "FIX"}, {"held", "2"}});
  postPurchase(Json::array({"BIP", 1}), "&inventory=" + net::urlEncode(R"({"FIX":9,"SP1":4})"));
  EXPECT_EQ(storedYard()["inventory"], (Json{{"FIX", 2}}));
}

TEST_F(StoreBuyServerTest, ASecondPurchaseWhileOneWaitsChargesAndAppliesNothing) {
  open();
  // A purchase of another window that has not gone out with a save yet.
  BASE::_pendingPurchase() = PendingPurchase{"BIP", 50, BASE::_saveCounterA() + 1, "store", false};
  const int workers = QUEUE::_workerCount();
  STORE::BuyB("BEW");
  EXPECT_EQ(QUEUE::_workerCount(), workers);
  EXPECT_EQ(credits(), 300);
  EXPECT_FALSE(STORE::owns("BEW"));
  EXPECT_EQ(BASE::_pendingPurchase()->itemCode, "BIP");
  buy("BEW");
  EXPECT_EQ(credits(), 300) << "the buy button waits for the save too";
  BASE::_pendingPurchase().reset();
}

}  // namespace
}  // namespace qf
