// The hatchery: hatching into housing second by second and under overdrive, waiting for
// room, the finish-now price and delivery, the half-health gate, the saved time ahead, the
// refund of a destroyed hatchery and the queue read from a stored record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/ResourceParcels.hpp"
#include "monsters/CREEPS.hpp"
#include "platform/display/bitmap_data.hpp"
#include "hatchery_fixture.hpp"
#include "store/STORE.hpp"
#include "yard/BASE.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

// The 60 seconds run past the third monster at 45, so a fourth one, due at 60 without overdrive,
// would show up in housedAt. The roster count is compared before and after each second, which ties
// a delivery to the exact second that made it.
TEST_F(HatcheryTest, AQueueHatchesOneMonsterEveryHatchTimeAndUnderOverdriveByItsPower) {
  struct Case {
    std::int64_t power;
    std::vector<std::int64_t> housedAt;
    std::vector<std::int64_t> countdowns;  // after the start, then each second
  };
  // The start already ticks once: 15 s becomes 14 without overdrive and 15 - 4 = 11 at power 4. A
  // monster is stored in the second after its countdown has reached zero or less. At power 4 it
  // stands at 7, 3 and -1 after seconds 1 to 3, so housing gets it in second 4, and the next one
  // starts at 11 again.
  const std::vector<Case> cases = {
      {0, {15, 30, 45}, {14, 13, 12}},
      {4, {4, 8, 12}, {11, 7, 3, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.power);
    player->monsterList().clear();
    GLOBAL::_hatcheryOverdrive() = c.power ? 100000 : 0;
    GLOBAL::_hatcheryOverdrivePower().Set(static_cast<double>(c.power));
    room(1000);
    BUILDING13& h = hatchery(Json::array({Json::array({"C1", 3})}));
    // The previous case ran the clock 60 seconds on, so it goes back to the same start.
    GLOBAL::t() = kStart;
    h.StartProduction();
    std::vector<std::int64_t> countdowns = {h._countdownProduce.Get()};
    std::vector<std::int64_t> housedAt;
    for (std::int64_t t = 1; t <= 60; ++t) {
      const std::int64_t before = housed("C1");
      second(h);
      // The first entry was taken right after the start; sampling stops once there are as many
      // values as the case lists.
      if (countdowns.size() < c.countdowns.size()) countdowns.push_back(h._countdownProduce.Get());
      if (housed("C1") > before) housedAt.push_back(t);
    }
    EXPECT_EQ(housedAt, c.housedAt);
    EXPECT_EQ(countdowns, c.countdowns);
    EXPECT_EQ(h._inProduction, "") << "the queue is done";
    EXPECT_TRUE(h.stageIs(0));
  }
}

// C1 takes 10 units. The first is stored in second 15, the second is due in second 30 and finds no
// room, so it stays in production at stage 2 while the third stays in the queue.
TEST_F(HatcheryTest, WithRoomForOneTheSecondMonsterWaitsHatchedAndNothingIsPriced) {
  room(10);
  BUILDING13& h = hatchery(Json::array({Json::array({"C1", 3})}));
  h.StartProduction();
  for (int t = 0; t < 40; ++t) second(h);
  EXPECT_EQ(housed("C1"), 1);
  EXPECT_EQ(h._inProduction, "C1");
  EXPECT_TRUE(h.stageIs(2));
  // Pricing begins with the set monster. As that one does not fit, nothing behind it is counted
  // and the price is zero.
  EXPECT_EQ(h._finishCost.Get(), 0);
  EXPECT_TRUE(h._finishQueue.empty());
  EXPECT_EQ(h.tickLimit(), BFOUNDATION::TICK_LIMIT) << "a full housing does not cut the catch-up";
  // Room again: the next second stores it and the last one starts.
  room(10);
  second(h);
  EXPECT_EQ(housed("C1"), 2);
  EXPECT_TRUE(h.stageIs(1));
}

// Room is used up in queue order, starting with the monster in production. A stack that does not
// fit whole is counted as far as it goes, and the scan ends there, even if a later, smaller kind
// would still fit.
TEST_F(HatcheryTest, ThePriceCountsWholeStacksThenTheMonstersOfTheFirstStackThatDoesNotFit) {
  // C1 set (room 10, 14 s left); C2 takes 10 and 18 s; C3 takes 15 and 32 s.
  struct Case {
    const char* name;
    std::int64_t room;
    Json queue;
    std::vector<std::pair<std::string, std::int64_t>> counted;
    // False once a stack had to be cut short. It stays true when the set monster itself does not
    // fit, although nothing is counted then.
    bool all;
    std::int64_t seconds;
  };
  // With room 50, C1 and two C2 take 10 + 20 = 30. Three C3 need 45 but 20 is left, so one goes in
  // and 5 units stay free: 14 + 36 + 32 = 82 seconds. With room 20, C1 leaves 10, too little for a
  // C3 at 15, and the C2 behind it is not looked at.
  const std::vector<Case> cases = {
      {"all fits", 100, Json::array({Json::array({"C2", 2}), Json::array({"C3", 3})}),
       {{"C1", 1}, {"C2", 2}, {"C3", 3}}, true, 14 + 36 + 96},
      {"A twice and one B", 50, Json::array({Json::array({"C2", 2}), Json::array({"C3", 3})}),
       {{"C1", 1}, {"C2", 2}, {"C3", 1}}, false, 14 + 36 + 32},
      {"a first stack that fits not at all stops the scan", 20,
       Json::array({Json::array({"C3", 1}), Json::array({"C2", 1})}), {{"C1", 1}}, false, 14},
      {"the set monster does not fit", 9, Json::array({Json::array({"C2", 1})}), {}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    room(c.room);
    BUILDING13& h = hatchery(c.queue, Json{{"rIP", "C1"}, {"rCP", 14}, {"rPS", 1}});
    h.price();
    EXPECT_EQ(h._finishQueue.entries(), c.counted);
    EXPECT_EQ(h._finishAll, c.all);
    // The price is four times the store's charge for the summed seconds, and zero when no seconds
    // were counted.
    EXPECT_EQ(h._finishCost.Get(), c.seconds > 0 ? 4 * STORE::GetTimeCost(static_cast<double>(c.seconds), false) : 0);
  }
}

TEST_F(HatcheryTest, FinishNowDeliversExactlyWhatWasPricedAndBooksThePurchase) {
  room(50);
  BASE::_credits().Set(1000);
  BUILDING13& h = hatchery(Json::array({Json::array({"C2", 2}), Json::array({"C3", 3})}),
                           Json{{"rIP", "C1"}, {"rCP", 14}, {"rPS", 1}});
  // The tick works out the price that FinishNow then charges, so it has to come first.
  second(h);
  // Read before the purchase, because the hatchery goes on to another monster afterwards.
  const std::int64_t price = h._finishCost.Get();
  ASSERT_GT(price, 0);
  h.FinishNow();
  EXPECT_EQ(housed("C1"), 1);
  EXPECT_EQ(housed("C2"), 2);
  EXPECT_EQ(housed("C3"), 1);
  // The delivery fills 45 of the 50 units. Of the two C3 left over, one moves into production and
  // one stays queued.
  EXPECT_EQ(h._inProduction, "C3") << "the next monster comes from what is left";
  EXPECT_TRUE(h.stageIs(1));
  EXPECT_EQ(h._monsterQueue, Json::array({Json::array({"C3", 1})}));
  ASSERT_TRUE(purchase());
  EXPECT_EQ(purchase()->itemCode, "FQ");
  EXPECT_EQ(purchase()->quantity, price);
  EXPECT_EQ(purchase()->source, "BUILDING13.FinishNow");
}

TEST_F(HatcheryTest, FinishNowRefusesWhenTheHatcheryCannotWorkOrRadudIsShort) {
  room(100);
  BUILDING13& h = hatchery(Json::array({Json::array({"C2", 2})}), Json{{"rIP", "C1"}, {"rCP", 600}, {"rPS", 1}});
  second(h);
  ASSERT_GT(h._finishCost.Get(), 0);
  // One short of the price is the closest amount that must still be refused.
  BASE::_credits().Set(static_cast<double>(h._finishCost.Get() - 1));
  h.FinishNow();
  EXPECT_EQ(housed("C1"), 0);
  EXPECT_FALSE(purchase());
  // A tick works this flag out again from the health, so it is set by hand and FinishNow is called
  // without a tick between.
  h._canFunction = false;
  BASE::_credits().Set(100000);
  h.FinishNow();
  EXPECT_EQ(housed("C1"), 0);
  EXPECT_FALSE(purchase());
}

// Exactly half health still works, so the bound belongs to the working side. Below it the
// countdown stays at 10 and the price at zero.
TEST_F(HatcheryTest, BelowHalfHealthItNeitherHatchesNorPrices) {
  struct Case {
    double share;
    bool works;
  };
  for (const Case& c : {Case{0.49, false}, Case{0.5, true}}) {
    SCOPED_TRACE(c.share);
    room(100);
    BUILDING13& h = hatchery(Json::array(), Json{{"rIP", "C1"}, {"rCP", 10}, {"rPS", 1}});
    h.setHealth(h.maxHealth() * c.share);
    second(h);
    EXPECT_EQ(h._canFunction, c.works);
    EXPECT_EQ(h._countdownProduce.Get(), c.works ? 9 : 10);
    EXPECT_EQ(h._finishCost.Get() > 0, c.works);
  }
}

TEST_F(HatcheryTest, AHatcherySavedAheadOfTheClockHoldsItsCountdownUntilThen) {
  room(100);
  BUILDING13& h = hatchery(Json::array(), Json{{"rIP", "C1"}, {"rCP", 10}, {"rPS", 1}, {"saved", kStart + 120}});
  EXPECT_EQ(h._timeStamp, kStart + 120);
  // Until the saved time is reached, the step is bounded by the seconds left to it, not by the 10
  // seconds of the monster.
  EXPECT_EQ(h.tickLimit(), 120);
  // Runs 119 seconds, up to the last one before the saved time.
  for (int t = 1; t < 120; ++t) second(h);
  EXPECT_EQ(h._countdownProduce.Get(), 10);
  second(h);  // the saved time itself
  EXPECT_EQ(h._countdownProduce.Get(), 9);
  EXPECT_EQ(h.tickLimit(), 9) << "now the monster's end bounds the step";
}

// Surface goo and Ashdeep goo are summed and paid back separately. Four C1 cost 1000 and return
// 750; a lone C1 returns 187.5, rounded to 188; one IC1 returns 217.5, rounded to 218. The monster
// in production counts as part of the loss.
TEST_F(HatcheryTest, DestroyedItPaysBackThreeQuartersOfTheLostQueueWithItsParcels) {
  struct Case {
    const char* name;
    Json queue;
    std::int64_t goo, ashdeepGoo;
    int parcels;
  };
  // A C1 (250) is in production in every case; IC1 costs 290.
  const std::vector<Case> cases = {
      {"a surface sum of 1000 is not above 1000", Json::array({Json::array({"C1", 3})}), 750, 0, 4},
      {"an Ashdeep kind beside", Json::array({Json::array({"C1", 3}), Json::array({"IC1", 1})}), 750, 218, 4 + 3},
      {"only the monster in production", Json::array(), 188, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empty stores make the amount read later equal to the refund, and the high caps keep it from
    // being cut.
    BASE::_resources().amount(4).Set(0);
    BASE::_resources().cap(4) = 1e9;
    BASE::_iresources().amount(4).Set(0);
    BASE::_iresources().cap(4) = 1e9;
    // The parcel count is shared between cases, so it starts from zero here.
    ResourcePackages::Clear();
    BUILDING13& h = hatchery(c.queue, Json{{"rIP", "C1"}, {"rCP", 5}, {"rPS", 1}});
    h.Destroyed();
    EXPECT_EQ(BASE::_resources().get(4), c.goo);
    EXPECT_EQ(BASE::_iresources().get(4), c.ashdeepGoo);
    EXPECT_EQ(ResourcePackages::_packageCount(), c.parcels);
    EXPECT_TRUE(h._monsterQueue.empty());
    EXPECT_EQ(h._inProduction, "");
  }
}

// A strip step moves one frame, plus four at power 10. Seven steps of five make 35, which wraps at
// 30 to frame 5.
TEST_F(HatcheryTest, TheHatchingAnimationRunsFasterInQuietBuildModeAndStepsByTheOverdrivesPower) {
  struct Case {
    const char* name;
    const char* mode;
    int attackers;
    std::int64_t power;
    int frames, ticks;  // display frames run, strip frames advanced
  };
  const std::vector<Case> cases = {
      {"build mode, nobody attacking: every second frame", "build", 0, 0, 14, 7},
      {"attackers about: every seventh frame", "build", 3, 0, 14, 2},
      {"elsewhere: every seventh frame", "view", 0, 0, 14, 2},
      {"power 10 adds four a frame, wrapping at 30", "build", 0, 10, 14, (7 * 5) % 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GLOBAL::setMode(c.mode);
    CREEPS::_creepCount() = c.attackers;
    GLOBAL::_hatcheryOverdrive() = c.power ? 1000 : 0;
    GLOBAL::_hatcheryOverdrivePower().Set(static_cast<double>(c.power));
    // The fixture leaves catch-up on; here the game has to look as if it were running and drawing.
    GLOBAL::_catchup() = false;
    GLOBAL::_render() = true;
    BUILDING13& h = hatchery(Json::array(), Json{{"rIP", "C1"}, {"rCP", 100}, {"rPS", 1}});
    h._canFunction = true;
    // A blank strip of thirty 4 by 4 frames side by side stands in for the loaded picture, so the
    // test needs no image.
    BFOUNDATION::AnimStrip& strip = h._anims[0];
    strip.strip = std::make_shared<BitmapData>(30 * 4, 4);
    strip.frame = std::make_shared<BitmapData>(4, 4);
    strip.rect = Rect{0, 0, 4, 4};
    strip.frames = 30;
    h._animLoaded = true;
    for (int f = 0; f < c.frames; ++f) h.TickFast();
    EXPECT_EQ(h.animTick(), c.ticks);
    // Done hatching: the strip goes back to its first frame.
    h._productionStage.Set(2);
    h.TickFast();
    EXPECT_EQ(h.animTick(), 0);
  }
}

TEST_F(HatcheryTest, AStoredQueueKeepsWholeCountsWithinTheBoundAndStopsAtAStackWithoutAKind) {
  struct Case {
    const char* name;
    Json stored;
    Json kept;
  };
  // The kind C100 is read as C12, with its count kept.
  const std::vector<Case> cases = {
      {"plain", Json::array({Json::array({"C1", 3}), Json::array({"C100", 2})}),
       Json::array({Json::array({"C1", 3}), Json::array({"C12", 2})})},
      {"fractions are cut, nothing or less goes", Json::array({Json::array({"C1", 2.7}), Json::array({"C2", -4}),
                                                               Json::array({"C3", 0})}),
       Json::array({Json::array({"C1", 2})})},
      {"above the bound: that stack is skipped, the rest kept",
       Json::array({Json::array({"C1", 1e12}), Json::array({"C2", 5})}), Json::array({Json::array({"C2", 5})})},
      {"a stack without a kind ends the queue", Json::array({Json::array({"C1", 1}), Json::array({nullptr, 2}),
                                                             Json::array({"C2", 1})}),
       Json::array({Json::array({"C1", 1})})},
      {"not a list", Json("C1"), Json::array()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BUILDING13& h = hatchery(Json::array(), Json{{"mq", c.stored}});
    EXPECT_EQ(h._monsterQueue, c.kept);
    // The centre reads the same stored queue through its own Setup and must keep exactly the same
    // stacks.
    BUILDING16& cc = centre();
    cc.Setup(Json{{"t", 16}, {"id", cc._id}, {"X", 0}, {"Y", 0}, {"mq", c.stored}});
    EXPECT_EQ(cc._monsterQueue, c.kept);
  }
  // The queue goes back into the record only while it has stacks.
  BUILDING13& h = hatchery(Json::array({Json::array({"C1", 3})}));
  EXPECT_EQ(h.Export()->at("mq"), Json::array({Json::array({"C1", 3})}));
  h._monsterQueue = Json::array();
  EXPECT_FALSE(h.Export()->contains("mq"));
}

}  // namespace
}  // namespace qf::test
