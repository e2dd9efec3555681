// The hatchery control centre: feeding idle working hatcheries in registry order, the
// price scan, finish-now for all hatcheries (also with none working), the refund of the
// hatcheries' own queues when it is built, and of its own queue when destroyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings/CREATURELOCKER.hpp"
#include "effects/ResourceParcels.hpp"
#include "hatchery_fixture.hpp"
#include "store/STORE.hpp"
#include "yard/BASE.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

// Resource 4 starts each test at zero under a cap far above any refund here, so a balance read
// afterwards is exactly what was paid back.
class HatcheryCentreTest : public HatcheryTest {
 protected:
  void SetUp() override {
    HatcheryTest::SetUp();
    BASE::_resources().amount(4).Set(0);
    BASE::_resources().cap(4) = 1e9;
  }
};

TEST_F(HatcheryCentreTest, ItFeedsIdleWorkingHatcheriesInRegistryOrderUntilTheQueueIsEmpty) {
  room(1000);
  BUILDING13& building = hatchery();
  building._countdownBuild.Set(100);  // not working: passed over
  BUILDING13& first = hatchery();
  BUILDING13& second = hatchery();
  BUILDING13& third = hatchery();
  BUILDING16& cc = centre(Json::array({Json::array({"C1", 2})}));
  // The hatcheries tick before the centre, so the centre finds them idle and looks at each in the
  // order they were made. The two C1 go to first and second, and third gets nothing.
  for (BUILDING13* h : {&building, &first, &second, &third}) h->Tick(1);
  cc.Tick(1);
  EXPECT_EQ(building._inProduction, "");
  EXPECT_EQ(first._inProduction, "C1");
  EXPECT_EQ(second._inProduction, "C1");
  EXPECT_EQ(third._inProduction, "") << "the queue ran out";
  EXPECT_TRUE(cc.queueEmpty());
  // Stage 1 with the whole 14 seconds of a C1 left: the centre's tick starts the monster itself,
  // without waiting for the hatchery's next tick.
  EXPECT_TRUE(first.stageIs(1));
  EXPECT_EQ(first._countdownProduce.Get(), 14) << "started at once";
}

// Room is used up by the monsters being hatched first. With 29 units the two C1 take 20 and leave
// 9, under the ten needed, so the queue is not counted; with 15 the first C1 leaves 5 and the
// second is skipped. The seconds add up the same way: 14 + 5 for the C1, 18 for each C2, 32 for
// each C3.
TEST_F(HatcheryCentreTest, ThePriceCountsTheHatcheriesMonstersThenTheQueueWhileTenUnitsAreFree) {
  struct Case {
    const char* name;
    std::int64_t room;
    std::vector<std::pair<std::string, std::int64_t>> counted;
    // False here only when the queue is counted in part; in the two cases that do not reach the
    // queue it stays true.
    bool all;
    std::int64_t seconds;
  };
  // Two hatcheries hatching C1 (10 units, 14 s and 5 s left); the queue [C2 x 2, C3 x 3].
  const std::vector<Case> cases = {
      {"everything fits", 1000, {{"C1", 2}, {"C2", 2}, {"C3", 3}}, true, 19 + 36 + 96},
      {"the queue in part", 55, {{"C1", 2}, {"C2", 2}, {"C3", 1}}, false, 19 + 36 + 32},
      {"nine units left add nothing of the queue", 29, {{"C1", 2}}, true, 19},
      {"only the first hatchery's monster", 15, {{"C1", 1}}, true, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    room(c.room);
    BUILDING13& a = hatchery(Json::array(), Json{{"rIP", "C1"}, {"rCP", 14}, {"rPS", 1}});
    BUILDING13& b = hatchery(Json::array(), Json{{"rIP", "C1"}, {"rCP", 5}, {"rPS", 1}});
    a._canFunction = b._canFunction = true;
    BUILDING16& cc = centre(Json::array({Json::array({"C2", 2}), Json::array({"C3", 3})}));
    cc.Tick(1);
    EXPECT_EQ(cc._finishQueue.entries(), c.counted);
    EXPECT_EQ(cc._finishAll, c.all);
    EXPECT_EQ(cc._finishCost.Get(), 4 * STORE::GetTimeCost(static_cast<double>(c.seconds), false));
    // Takes the buildings away so the next case prices only its own two hatcheries.
    for (BFOUNDATION* gone : std::vector<BFOUNDATION*>{&a, &b, &cc}) gone->clear();
  }
}

TEST_F(HatcheryCentreTest, FinishNowEmptiesTheHatcheriesThenStoresTheQueueAsFarAsRoomGoes) {
  // C1 at academy level 6 takes 7 units: with 9 left after the hatcheries, one still fits.
  player->m_upgrades["C1"].level = 6;
  room(10 + 9);
  BASE::_credits().Set(1000);
  BUILDING13& a = hatchery(Json::array(), Json{{"rIP", "C2"}, {"rCP", 14}, {"rPS", 1}});
  BUILDING13& idleButBroken = hatchery();
  idleButBroken._countdownBuild.Set(50);
  BUILDING16& cc = centre(Json::array({Json::array({"C1", 3})}));
  a._canFunction = true;
  cc.Tick(1);
  // Only the C2 is priced: it leaves 9 units, under the ten the price scan asks for, while the
  // storing below goes by the 7 units a C1 really takes.
  EXPECT_EQ(cc._finishQueue.entries(), (std::vector<std::pair<std::string, std::int64_t>>{{"C2", 1}}));
  const std::int64_t price = cc._finishCost.Get();
  cc.FinishNow();
  EXPECT_EQ(housed("C2"), 1);
  EXPECT_EQ(housed("C1"), 1);
  EXPECT_EQ(a._inProduction, "");
  EXPECT_TRUE(a.stageIs(0));
  EXPECT_EQ(cc._monsterQueue, Json::array({Json::array({"C1", 2})}));
  ASSERT_TRUE(purchase());
  EXPECT_EQ(purchase()->source, "BUILDING16.FinishNow");
  EXPECT_EQ(purchase()->quantity, price);
}

TEST_F(HatcheryCentreTest, WithNoWorkingHatcheryFinishNowStoresThePricedQueueAroundTheCentre) {
  room(100);
  BASE::_credits().Set(1000);
  BUILDING16& cc = centre(Json::array({Json::array({"C1", 2})}));
  cc.Tick(1);
  EXPECT_GT(cc._finishCost.Get(), 0) << "the queue is priced without hatcheries";
  cc.FinishNow();
  EXPECT_EQ(housed("C1"), 2);
  EXPECT_TRUE(cc.queueEmpty());
}

TEST_F(HatcheryCentreTest, BuiltOverThreeHatcheryQueuesItPaysThemBackInFull) {
  // Nine queued C1 in all at 250 each make the 2250 expected below; the C2 in each hatchery is not
  // part of the refund.
  const Json queue = Json::array({Json::array({"C1", 3})});
  std::vector<BUILDING13*> hatcheries;
  for (int i = 0; i < 3; ++i) hatcheries.push_back(&hatchery(queue, Json{{"rIP", "C2"}, {"rCP", 9}, {"rPS", 1}}));
  BUILDING16& cc = centre();
  cc.Constructed();
  EXPECT_EQ(BASE::_resources().get(4), 2250);
  EXPECT_EQ(GLOBAL::_bHatcheryCC().get(), &cc);
  for (BUILDING13* h : hatcheries) {
    EXPECT_TRUE(h->queueEmpty());
    EXPECT_EQ(h->_inProduction, "C2") << "monsters already hatching stay";
  }
}

TEST_F(HatcheryCentreTest, DestroyedItPaysBackThreeQuartersOfItsQueueWithItsParcels) {
  // A queue worth 20001 in surface kinds: 15001 back and 12 parcels.
  CREATURELOCKER::_mainCreatures().find("C4")->props["cResource"] = {20001};
  // Parcels left from earlier would be counted with the twelve expected below.
  ResourcePackages::Clear();
  BUILDING16& cc = centre(Json::array({Json::array({"C4", 1})}));
  cc.Destroyed();
  // Three quarters of 20001 is 15000.75, paid as 15001.
  EXPECT_EQ(BASE::_resources().get(4), 15001);
  EXPECT_EQ(ResourcePackages::_packageCount(), 12);
  EXPECT_TRUE(cc.queueEmpty());
}

TEST_F(HatcheryCentreTest, WhileTheCentreStandsAHatcheryNeitherPricesNorRefillsItself) {
  room(1000);
  BUILDING16& cc = centre();
  cc.Tick(1);
  BUILDING13& h = hatchery(Json::array({Json::array({"C1", 1})}), Json{{"rIP", "C1"}, {"rCP", 1}, {"rPS", 1}});
  // A marker value that the hatchery's tick must leave alone while the centre stands; once
  // RecycleC() has cleared the global centre, the same one-second tick replaces it.
  h._finishCost.Set(77);
  second(h);
  EXPECT_EQ(h._finishCost.Get(), 77) << "the centre prices for it";
  cc.RecycleC();
  EXPECT_EQ(GLOBAL::_bHatcheryCC().get(), nullptr);
  second(h);
  EXPECT_NE(h._finishCost.Get(), 77);
}

}  // namespace
}  // namespace qf::test
