// The monster lab: the checks of a power-up in order with their texts, the prices, a start,
// a finish that leaves only the level in the record, a cancel refunding past the cap, the
// guards against losing a paid power-up, and the catch-up ending at the power-up's end.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "production_fixture.hpp"
#include "store/STORE.hpp"

namespace qf::test {
namespace {

// Each test drives the lab by hand: it starts a power-up, moves the clock through GLOBAL::t(),
// calls Tick, then reads the putty, the kind's record and the exported save. The clock alone
// finishes nothing; a power-up ends on the first Tick at or after its finish time. C3 and C4 start
// unlocked at academy level 3, which is enough training for power-up 2, so a test that wants a
// refusal has to lower or remove something first.
class MonsterLabTest : public ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    for (const char* id : {"C3", "C4"}) {
      unlock(id);
      record(id).level = 3;
    }
  }
};

TEST_F(MonsterLabTest, CanPowerupAnswersWithTheFirstFailingCheck) {
  struct Case {
    const char* what;
    int labLevel;
    std::function<void(MonsterLabTest&)> arrange;
    const char* id;
    int level;
    const char* answer;  // empty: allowed
  };
  // Two rows fail more than one check and so pin the order. A level-1 lab with C3 at level 1 is
  // short of both lab and training for power-up 2, and the lab is named. The fully powered row
  // also has a level-1 lab, yet the answer is about the power-up.
  const Case cases[] = {
      {"trained to 2, power-up 1", 2, [](MonsterLabTest& t) { t.record("C3").level = 2; }, "C3", 1, ""},
      {"trained to 2, power-up 2", 2, [](MonsterLabTest& t) { t.record("C3").level = 2; }, "C3", 2, "Needs Training"},
      {"a level-1 lab asks for itself first", 1, [](MonsterLabTest& t) { t.record("C3").level = 1; }, "C3", 2,
       "Upgrade Monster Lab"},
      {"no academy record", 3, [](MonsterLabTest&) { GLOBAL::player()->m_upgrades.erase("C3"); }, "C3", 1, "Not Unlocked"},
      {"fully powered up", 1, [](MonsterLabTest& t) { t.record("C3").powerup = 3; }, "C3", 3, "Fully Powered Up"},
      {"a record but locked", 3, [](MonsterLabTest& t) { t.record("C7").level = 5; }, "C7", 1, "Not Unlocked"},
      {"too little putty", 3, [](MonsterLabTest&) { putty(47999); }, "C3", 1, "Not enough putty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rows change records and putty, so the fixture is rebuilt for each one; otherwise the erased
    // C3 record or the 47999 putty would decide later rows.
    TearDown();
    SetUp();
    MONSTERLAB& l = lab(c.labLevel);
    c.arrange(*this);
    const MONSTERLAB::PowerupCheck check = l.CanPowerup(c.id, c.level);
    EXPECT_EQ(check.error, *c.answer != '\0');
    EXPECT_EQ(check.errorString, c.answer);
  }
}

TEST_F(MonsterLabTest, ThePricesComeFromTheCatalogue) {
  lab();
  EXPECT_EQ(MONSTERLAB::_powerupProps().size(), 10u);
  EXPECT_EQ(MONSTERLAB::GetRadudCost("C3", 1), 306);
  EXPECT_EQ(MONSTERLAB::GetPuttyCost("C5", 2), 4120000);
  EXPECT_EQ(MONSTERLAB::GetTimeCost("C5", 3), 60 * 3600);
  EXPECT_EQ(MONSTERLAB::GetPuttyCost("C1", 1), 0) << "a kind without row";
  // A level past the priced ones gives 0, as a kind without a row does, so a price of 0 does not
  // mean that the power-up is on offer.
  EXPECT_EQ(MONSTERLAB::GetTimeCost("C3", 4), 0);
}

TEST_F(MonsterLabTest, AFinishedPowerupLeavesOnlyItsLevelInTheRecord) {
  MONSTERLAB& l = lab();
  const std::int64_t before = puttyLeft();
  l.StartMonsterPowerup("C3", 1);
  EXPECT_EQ(puttyLeft(), before - 48000);
  // The whole export is compared with the plain building's plus three keys, so an extra or missing
  // key fails too.
  EXPECT_EQ(*l.Export(), [&] {
    Json r = *l.BFOUNDATION::Export();
    r.update(Json{{"upg", "C3"}, {"upt", kStart + 86400}, {"upl", 1}});
    return r;
  }());
  EXPECT_FALSE(l.Upgrade());
  l.Recycle();
  EXPECT_EQ(messages(), (std::vector<std::string>{"The lab cannot be upgraded while it is researching a power.",
                                                  "The lab cannot be recycled while it is researching a power."}));

  // The end is inclusive: at 86399 seconds the power-up still runs, at 86400 it is done.
  GLOBAL::t() = kStart + 86399;
  l.Tick(1);
  EXPECT_TRUE(l.powering());
  GLOBAL::t() = kStart + 86400;
  l.Tick(1);
  EXPECT_FALSE(l.powering());
  EXPECT_EQ(record("C3").powerup, 1);
  const Json saved = *l.Export();
  EXPECT_EQ(saved["upl"], 1);
  EXPECT_FALSE(saved.contains("upg"));
  EXPECT_FALSE(saved.contains("upt"));
  ASSERT_EQ(monsterPopups().size(), 1u);
  EXPECT_EQ(monsterPopups()[0]->image, "C3-LAB-150.png");
}

TEST_F(MonsterLabTest, ACancelAtTheCapRefundsAllOfIt) {
  MONSTERLAB& l = lab();
  putty(100000);
  l.StartMonsterPowerup("C3", 2);
  EXPECT_EQ(puttyLeft(), 28000);
  const std::int64_t cap = puttyCap();
  // With the putty at its cap, a refund held to the cap would add nothing; the full 72000 must
  // land on top.
  putty(static_cast<double>(cap));
  l.CancelMonsterPowerup();
  EXPECT_EQ(messages(), std::vector<std::string>{"Stop researching Blink for your Bolt? All the putty comes back."});
  EXPECT_TRUE(l.powering()) << "only asked";
  lastBox()->Action();
  EXPECT_EQ(puttyLeft(), cap + 72000) << "a negative charge is not held to the cap";
  EXPECT_FALSE(l.powering());
  // Unlike a finish, which keeps the level in the record, a cancel clears it.
  EXPECT_EQ(l._upgradeLevel, 0);
  EXPECT_FALSE(l.Export()->contains("upl"));
}

TEST_F(MonsterLabTest, NoPaidPowerupIsLostToASecondStartOrAnInstantOfAnotherKind) {
  MONSTERLAB& l = lab();
  l.StartMonsterPowerup("C3", 1);
  const std::int64_t afterStart = puttyLeft();
  l.StartMonsterPowerup("C4", 1);
  EXPECT_EQ(l._upgrading, "C3") << "a start while one runs does nothing";
  EXPECT_EQ(puttyLeft(), afterStart);

  BASE::_credits().Set(10000);
  l.InstantMonsterPowerup("C4", 2);
  EXPECT_EQ(record("C4").powerup, 2);
  EXPECT_EQ(l._upgrading, "C3");
  EXPECT_EQ(l._upgradeLevel, 1) << "the running one keeps its level";
  EXPECT_EQ(purchase()->itemCode, "IPU");
  EXPECT_EQ(purchase()->quantity, MONSTERLAB::GetRadudCost("C4", 2));

  GLOBAL::t() = l._upgradeFinishTime;
  l.Tick(1);
  EXPECT_EQ(record("C3").powerup, 1);
  EXPECT_EQ(record("C4").powerup, 2);
}

TEST_F(MonsterLabTest, AnInstantWithTooLittleRadudChangesNothing) {
  MONSTERLAB& l = lab();
  // One Radud below the 306 that C3's first power-up costs.
  BASE::_credits().Set(305);
  l.InstantMonsterPowerup("C3", 1);
  EXPECT_FALSE(record("C3").powerup);
  EXPECT_FALSE(purchase());
}

TEST_F(MonsterLabTest, TheFinishingSpeedUpAndTheCatchUpEndThePowerupOnItsOwnTick) {
  MONSTERLAB& l = lab();
  l.StartMonsterPowerup("C3", 1);
  // The store applies the speed-up to the selected building, so the lab has to be selected before
  // the purchase.
  GLOBAL::_selectedBuilding() = &l;
  STORE::BuyB("SP4");
  EXPECT_EQ(l._upgradeFinishTime, kStart + 1);
  EXPECT_TRUE(l.powering());
  GLOBAL::t() = kStart + 1;
  l.Tick(1);
  EXPECT_EQ(record("C3").powerup, 1);

  l.StartMonsterPowerup("C3", 2);
  // The second power-up starts at kStart + 1, where the clock stands after the first, and lasts
  // 86400 seconds.
  const std::int64_t end = kStart + 1 + 86400;
  EXPECT_EQ(l._upgradeFinishTime, end);
  // The catch-up has to begin at the present moment. Its target lies a day past the end, so a step
  // that overran would show in the timestamp.
  BASE::_lastProcessed() = GLOBAL::Timestamp();
  while (l.powering()) BASE::ProcessC(end + 86400);
  EXPECT_EQ(GLOBAL::Timestamp(), end) << "the step that finished it started at its end";
}

}  // namespace
}  // namespace qf::test
