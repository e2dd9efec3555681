// The creature locker's unlocks: the record taken at load, the checks of a start in order,
// the tick with the overdrive and the store's speed-ups, the realms kept apart, the capped
// refund of a cancel and the locker building's guards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progression/ACHIEVEMENTS.hpp"
#include "production_fixture.hpp"
#include "store/STORE.hpp"

namespace qf::test {
namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class CreatureUnlockTest : public ProductionTest {};

TEST_F(CreatureUnlockTest, AnUnlockUnderTheOverdriveEndsOnThe120thTick) {
  locker();
  // An old academy record at level 4, so the check further down can tell a fresh level-1 record
  // from one that was merely kept.
  record("C1").level = 4;
  CREATURELOCKER::_lockerData()["C1"] = Json{{"t", 1}, {"s", kStart}, {"e", kStart + 600}};
  // Under the overdrive each tick takes five seconds off the unlock, so 600 seconds need 120
  // ticks. The overdrive is set far longer than the test runs and cannot end halfway.
  GLOBAL::_lockerOverdrive() = 100000;
  int ticks = 0;
  // The bound of 1000 ends the loop if the unlock never finishes; the count below then fails
  // instead of the test hanging.
  while (!CREATURELOCKER::isUnlocked("C1") && ticks < 1000) {
    controllersSecond();
    ++ticks;
  }
  EXPECT_EQ(ticks, 120);
  EXPECT_EQ(CREATURELOCKER::_lockerData()["C1"], (Json{{"t", 2}})) << "the times go";
  EXPECT_EQ(record("C1").level, 1) << "a fresh level-1 academy record";
  EXPECT_TRUE(CREATURELOCKER::_unlocking().empty());
  EXPECT_EQ(ACHIEVEMENTS::_stats()["unlock_monster"], 1);
  const auto popups = monsterPopups();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0]->text, "The Pokey is unlocked! Hatch it in the Hatchery.");
  EXPECT_EQ(popups[0]->image, "C1-150.png");
}

TEST_F(CreatureUnlockTest, AStartChargesWritesTheEntryAndTheSpeedUpsMoveItsEnd) {
  BUILDING8& b = locker();
  const std::int64_t before = puttyLeft();
  ASSERT_TRUE(CREATURELOCKER::Start("C2"));
  EXPECT_EQ(puttyLeft(), before - 8000);
  EXPECT_EQ(CREATURELOCKER::_lockerData()["C2"], (Json{{"t", 1}, {"s", kStart}, {"e", kStart + 3600}}));
  EXPECT_EQ(CREATURELOCKER::_unlocking(), "C2");
  ASSERT_EQ(monsterPopups().size(), 1u);
  EXPECT_EQ(monsterPopups()[0]->text, "Unlocking Octoooze. It will be ready in 1 hr 0 min ");

  // The store's speed-ups act on the selected building, so the locker has to be selected before
  // the first one is bought.
  GLOBAL::_selectedBuilding() = &b;
  STORE::BuyB("SP1");
  // SP1 takes 300 seconds off the end, from 3600 to 3300.
  EXPECT_EQ(CREATURELOCKER::_lockerData()["C2"]["e"], kStart + 3300);
  STORE::BuyB("SP2");
  EXPECT_EQ(CREATURELOCKER::_lockerData()["C2"]["e"], kStart) << "passing the end puts it at now";
  // The end is moved out again, since after SP2 there is no time left on which SP4 could show its
  // effect.
  CREATURELOCKER::_lockerData()["C2"]["e"] = kStart + 3600;
  STORE::BuyB("SP4");
  EXPECT_EQ(CREATURELOCKER::_lockerData()["C2"]["e"], kStart);
  EXPECT_FALSE(CREATURELOCKER::isUnlocked("C2")) << "the unlock ends on the next tick, not at once";
  CREATURELOCKER::Tick();
  EXPECT_TRUE(CREATURELOCKER::isUnlocked("C2"));
}

TEST_F(CreatureUnlockTest, TheLoadUnlocksTheRealmsFirstKindAndReadsC100AsC12) {
  struct Case {
    const char* what;
    Json stored;
    Json expected;
  };
  const Json unlocking{{"t", 1}, {"s", 5}, {"e", 99999999}};
  // The realm's first kind ends up unlocked whatever was stored, even if the record had it
  // running, and its times are dropped. A stored C100 becomes C12, and the old id does not stay
  // beside it.
  const Case cases[] = {
      {"a record without it", Json::object(), Json{{"C1", {{"t", 2}}}}},
      {"a record holding it unlocking", Json{{"C1", unlocking}}, Json{{"C1", {{"t", 2}}}}},
      {"an older id", Json{{"C100", {{"t", 2}}}}, Json{{"C1", {{"t", 2}}}, {"C12", {{"t", 2}}}}},
      {"no record", Json(), Json{{"C1", {{"t", 2}}}}},
  };
  EXPECT_EQ(ACHIEVEMENTS::_stats()["unlock_monster"], 0) << "only the first kind";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CREATURELOCKER::Data(c.stored);
    EXPECT_EQ(CREATURELOCKER::_lockerData(), c.expected);
  }
  // Of the four loads only the one with C100 adds to the count. The first kind is given rather
  // than earned, so it is left out each time.
  EXPECT_EQ(ACHIEVEMENTS::_stats()["unlock_monster"], 1) << "C12 unlocked";

  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  CREATURELOCKER::Data(Json{{"C1", unlocking}});
  // In the Ashdeep yard C1 belongs to the other realm, so its running entry stays as stored, where
  // the main yard's load turned it into an unlocked one. IC1 is added as this realm's first kind.
  EXPECT_EQ(CREATURELOCKER::_lockerData(), (Json{{"C1", unlocking}, {"IC1", {{"t", 2}}}}));
}

TEST_F(CreatureUnlockTest, AnAshdeepUnlockOnAMainYardNeitherRunsNorBlocks) {
  locker();
  CREATURELOCKER::_lockerData()["IC2"] = Json{{"t", 1}, {"s", kStart}, {"e", kStart + 10}};
  // Twenty seconds go well past the entry's end at 10, so only the realm can be what keeps it from
  // finishing.
  for (int i = 0; i < 20; ++i) controllersSecond();
  EXPECT_TRUE(CREATURELOCKER::_unlocking().empty());
  EXPECT_EQ(CREATURELOCKER::_lockerData()["IC2"]["t"], 1) << "it finishes in a yard of its realm";
  ASSERT_TRUE(CREATURELOCKER::Start("C2"));
  EXPECT_EQ(CREATURELOCKER::_lockerData()["IC2"]["t"], 1);
  EXPECT_EQ(CREATURELOCKER::_lockerData()["C2"]["t"], 1);

  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  // One tick is enough, because the end is compared with the current time and passed long ago.
  CREATURELOCKER::Tick();
  EXPECT_TRUE(CREATURELOCKER::isUnlocked("IC2")) << "past its end in its own realm";
  EXPECT_EQ(CREATURELOCKER::_lockerData()["C2"]["t"], 1);
}

TEST_F(CreatureUnlockTest, StartRefusesInOrderAndChangesNothing) {
  // A level-1 locker, too low for C5 but high enough for C2, so the C2 cases get past the level
  // check.
  locker(1);
  struct Case {
    const char* what;
    const char* id;
    std::function<void()> arrange;
    std::vector<std::string> messages;  // all shown so far
  };
  // The cases build on each other: the messages pile up, and what one case arranges stays for the
  // next. The last case still has 7999 putty, yet it gets the message about the running unlock, so
  // that check comes before the one for putty.
  const Case cases[] = {
      {"a kind in the record", "C1", [] {}, {}},
      {"a kind above the locker's level", "C5", [] {}, {"Upgrade the Monster Locker to level 2 to unlock this monster."}},
      {"too little putty", "C2", [] { putty(7999); }, {"Upgrade the Monster Locker to level 2 to unlock this monster.",
        "You need more putty to unlock this monster. Get some from the store?"}},
      {"another unlock running", "C2",
       [] { CREATURELOCKER::_unlocking() = "C3"; },
       {"Upgrade the Monster Locker to level 2 to unlock this monster.",
        "You need more putty to unlock this monster. Get some from the store?",
        "The Monster Locker is already unlocking a monster. Finish that one first?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    // Taken after the case is arranged, so that the comparison sees only what Start itself does.
    const Json before = CREATURELOCKER::_lockerData();
    const std::int64_t left = puttyLeft();
    EXPECT_FALSE(CREATURELOCKER::Start(c.id));
    EXPECT_EQ(messages(), c.messages);
    EXPECT_EQ(CREATURELOCKER::_lockerData(), before);
    EXPECT_EQ(puttyLeft(), left);
  }
  EXPECT_TRUE(monsterPopups().empty());
}

TEST_F(CreatureUnlockTest, ACancelNearTheCapRefundsOnlyUpToIt) {
  locker();
  const std::int64_t cap = puttyCap();
  putty(static_cast<double>(cap - 5000));
  ASSERT_TRUE(CREATURELOCKER::Start("C2"));
  // The stock began 5000 below the cap, and the start took 8000 more.
  EXPECT_EQ(puttyLeft(), cap - 13000);
  BASE::Fund(3, 10000);
  EXPECT_EQ(puttyLeft(), cap - 3000);
  // Only 3000 of room is left for the refund of 8000, so 5000 of it are lost.
  CREATURELOCKER::Cancel();
  EXPECT_EQ(puttyLeft(), cap) << "what does not fit is lost";
  EXPECT_FALSE(CREATURELOCKER::_lockerData().contains("C2"));
  EXPECT_TRUE(CREATURELOCKER::_unlocking().empty());
  CREATURELOCKER::Cancel();  // nothing running: only refreshes and saves
  EXPECT_EQ(puttyLeft(), cap);
}

TEST_F(CreatureUnlockTest, TheLockerRefusesUpgradeAndRecyclingDuringAnUnlock) {
  BUILDING8& b = locker();
  // Leaves 30000 of room below the cap, so that both the unlock's refund and the recycling refund
  // fit and the sum at the end is not cut off.
  putty(static_cast<double>(puttyCap() - 30000));
  ASSERT_TRUE(CREATURELOCKER::Start("C2"));
  const std::int64_t charged = puttyLeft();
  EXPECT_FALSE(b.Upgrade());
  EXPECT_EQ(messages(), std::vector<std::string>{"The Monster Locker cannot be upgraded while it is unlocking Octoooze."});
  b.Recycle();
  EXPECT_EQ(messages().back(), "The Monster Locker cannot be recycled while it is unlocking Octoooze.");
  EXPECT_TRUE(CREATURELOCKER::_lockerData().contains("C2")) << "only asked";
  // The refund is read before the box is confirmed, while the building still stands.
  const double recycleRefund = value::toNumber(b.RecycleCost()["r3"]);
  lastBox()->Action();  // goes on: the unlock is cancelled and refunded first
  EXPECT_FALSE(CREATURELOCKER::_lockerData().contains("C2"));
  EXPECT_EQ(puttyLeft(), charged + 8000 + static_cast<std::int64_t>(recycleRefund));
}

TEST_F(CreatureUnlockTest, ACatchUpStepEndsWhereTheUnlockDoes) {
  BUILDING8& b = locker();
  CREATURELOCKER::_lockerData()["C2"] = Json{{"t", 1}, {"s", kStart}, {"e", kStart + 4321}};
  // The limit is the time left on the unlock. It keeps a long catch-up from stepping over the end:
  // with 86400 seconds to make up, the first stretch may be no longer than 4321.
  EXPECT_EQ(b.tickLimit(), 4321) << "already before the first tick, as a load leaves it";
  // The catch-up counts on from this time, so it is set to the moment the unlock started.
  BASE::_lastProcessed() = kStart;
  while (!CREATURELOCKER::isUnlocked("C2")) BASE::ProcessC(kStart + 86400);
  EXPECT_EQ(GLOBAL::Timestamp(), kStart + 4321) << "the step that finished it started at its end";
}

}  // namespace
}  // namespace qf::test
