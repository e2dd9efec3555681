// The academy: the checks of a training start in order with their texts, a test start that
// only makes the record, a saved end read as time still to run, the finish that leaves housed
// monsters their health, the capped refund of a cancel, the store's finishing speed-up and
// the building's record and guards.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "monsters/CREATURES.hpp"
#include "production_fixture.hpp"
#include "store/STORE.hpp"

namespace qf::test {
namespace {

// A running training is held in two places: the kind's record, with its end time on the game clock
// and its duration, and the academy's `_upgrading`. The tests arrange either or both directly,
// then call the static `ACADEMY` functions and check that the two, and the putty, end up in step.
// `SetUp` gives each test a level-3 academy with the clock at `kStart`.
class AcademyTest : public ProductionTest {
 public:
  // Points into the current yard: a test that calls `TearDown` by hand must not use it until
  // `SetUp` has set it again.
  BUILDING26* school = nullptr;

 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    school = &academy(3);
    // `StartMonsterUpgrade` takes only a kind's id and finds the academy here; with null it
    // refuses as busy.
    ACADEMY::_building() = school;
  }
};

TEST_F(AcademyTest, AStartRefusesWithTheFirstFailingCheck) {
  // `message` is the reason for the refusal and `status` describes the kind. They differ when the
  // academy is the obstacle ("The academy is busy" beside "Level 1") or when the status adds the
  // time left.
  struct Case {
    const char* what;
    const char* id;
    std::function<void(AcademyTest&)> arrange;
    const char* message;
    const char* status;
  };
  const Case cases[] = {
      {"the academy trains another kind", "C1", [](AcademyTest& t) { t.school->_upgrading = "C2"; }, "The academy is busy", "Level 1"},
      {"no academy for the window", "C1", [](AcademyTest&) { ACADEMY::_building() = nullptr; }, "The academy is busy", "Level 1"},
      {"the kind in training", "C1", [](AcademyTest& t) { t.record("C1").time = kStart + 50; }, "Training to level 2",
       "Training to level 2, 50s left"},
      {"a locked kind", "C2", [](AcademyTest&) {}, "Unlock it in the locker first", "Unlock it in the locker first"},
      {"C15 at its highest level", "C15",
       [](AcademyTest& t) {
         unlock("C15");
         t.record("C15").level = 5;
         // The academy is raised too, so that its level cannot be the reason: a kind may train
         // while its level is not above the academy's, and 5 in 5 passes.
         t.school->_lvl.Set(5);
       },
       "Fully trained", "Fully trained at level 5"},
      {"a level-4 kind in a level-3 academy", "C1", [](AcademyTest& t) { t.record("C1").level = 4; }, "Upgrade your academy",
       "Upgrade your academy"},
      {"the same on an Ashdeep yard", "IC1",
       [](AcademyTest& t) {
         // The same numbers as the case before, level 4 in a level-3 academy, but the realm's kind
         // ends at 4, and being fully trained is reported ahead of the academy's level.
         BASE::yardType() = EnumYardType::ASHDEEP_YARD;
         unlock("IC1");
         t.record("IC1").level = 4;
       },
       "Fully trained", "Fully trained at level 4"},
      {"too little putty", "C1", [](AcademyTest&) { putty(3999); }, "Not enough putty", "Not enough putty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new yard for each case, so that no yard type, level or null building carries over. The
    // framework's own `SetUp` and `TearDown` pair up with the first and last calls here.
    TearDown();
    SetUp();
    c.arrange(*this);
    // Read after `arrange`, since a case may set the putty itself.
    const std::int64_t before = puttyLeft();
    const ACADEMY::UpgradeResult r = ACADEMY::StartMonsterUpgrade(c.id);
    EXPECT_TRUE(r.error);
    EXPECT_EQ(r.errorMessage, c.message);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(puttyLeft(), before);
  }
  // A level-3 kind still trains to 4 in a level-3 academy.
  TearDown();
  SetUp();
  record("C1").level = 3;
  EXPECT_FALSE(ACADEMY::StartMonsterUpgrade("C1").error);
  EXPECT_EQ(school->_upgrading, "C1");
}

TEST_F(AcademyTest, ATestStartMakesTheRecordAndChargesNothing) {
  unlock("C3");
  const std::int64_t before = puttyLeft();
  const ACADEMY::UpgradeResult test = ACADEMY::StartMonsterUpgrade("C3", true);
  EXPECT_FALSE(test.error);
  ASSERT_TRUE(player->m_upgrades.contains("C3"));
  EXPECT_EQ(record("C3").level, 1);
  EXPECT_FALSE(record("C3").time);
  EXPECT_EQ(puttyLeft(), before);
  EXPECT_TRUE(school->_upgrading.empty());

  // The real start follows on the same kind, which shows that the test start left nothing behind
  // that blocks it. The end is stored as a point on the game clock, the duration as a plain length
  // of 14400 seconds.
  EXPECT_FALSE(ACADEMY::StartMonsterUpgrade("C3").error);
  EXPECT_EQ(puttyLeft(), before - 16000);
  EXPECT_EQ(record("C3").time, kStart + 14400);
  EXPECT_EQ(record("C3").duration, 14400);
  EXPECT_EQ(school->_upgrading, "C3");
}

TEST_F(AcademyTest, ASavedEndOf3600FinishesAnHourAfterTheLoad) {
  // The saved time is what is left, so 3600 becomes an end at `kStart` + 3600, while the duration
  // stays a length. The import covers only the player's side, so the academy's kind is set by
  // hand.
  player->importAcademyData(Json{{"C1", {{"level", 2}, {"time", 3600}, {"duration", 10800}}}});
  school->_upgrading = "C1";
  GLOBAL::t() = kStart + 3599;
  ACADEMY::Tick();
  EXPECT_EQ(record("C1").level, 2);
  // The end itself counts as reached: one second earlier the tick changed nothing.
  GLOBAL::t() = kStart + 3600;
  ACADEMY::Tick();
  EXPECT_EQ(record("C1").level, 3);
  EXPECT_FALSE(record("C1").time);
  EXPECT_FALSE(record("C1").duration);
  EXPECT_TRUE(school->_upgrading.empty()) << "the academy is free again";
  ASSERT_EQ(monsterPopups().size(), 1u);
  EXPECT_EQ(monsterPopups()[0]->text, "Your Pokey finished its training!");
  EXPECT_EQ(monsterPopups()[0]->image, "C1-150.png");
}

TEST_F(AcademyTest, HousedMonstersKeepTheirHealthAfterATimedTraining) {
  player->addMonster("C1");
  player->addMonster("C1");
  MonsterData& held = *player->monsterListByID("C1");
  held.m_creeps[0].health(100);
  const double full = held.m_creeps[1].health();
  const int maximum = held.maxHealth();
  // Already due, so one tick finishes it. `_upgrading` is left empty, which shows that the tick
  // goes by the kind's record and not by the academy.
  record("C1").time = kStart;
  ACADEMY::Tick();
  EXPECT_EQ(held.level(), 2);
  EXPECT_EQ(held.maxHealth(), static_cast<int>(CREATURES::GetProperty("C1", "health", 2)));
  EXPECT_GT(held.maxHealth(), maximum) << "the kind's maximum rises";
  EXPECT_EQ(held.m_creeps[0].health(), 100);
  EXPECT_EQ(held.m_creeps[1].health(), full);
}

TEST_F(AcademyTest, ACancelRefundsTheStartedStepUpToTheCap) {
  const std::int64_t cap = puttyCap();
  ASSERT_GT(cap, 12000);
  // The step from level 2 costs 8000, so cap - 4000 drops to cap - 12000; the assertion above
  // keeps that amount positive.
  putty(static_cast<double>(cap - 4000));
  record("C1").level = 2;
  ASSERT_FALSE(ACADEMY::StartMonsterUpgrade("C1").error);
  EXPECT_EQ(puttyLeft(), cap - 12000);
  // A partial speed-up first: the refund is still the whole step.
  GLOBAL::_selectedBuilding() = school;
  ACADEMY::_monsterID() = "C1";
  STORE::BuyB("SP2");
  EXPECT_EQ(record("C1").time, kStart + 10800 - 3600);
  // Brings the putty to cap - 2000, so a refund of 8000 would pass the cap by 6000.
  BASE::Fund(3, 10000);
  ACADEMY::CancelMonsterUpgrade("C1");
  EXPECT_EQ(puttyLeft(), cap) << "8000 back, held to the cap";
  EXPECT_FALSE(record("C1").time);
  EXPECT_EQ(record("C1").level, 2);
  EXPECT_TRUE(school->_upgrading.empty());
}

TEST_F(AcademyTest, TheFinishingSpeedUpEndsTheTrainingOnTheNextTick) {
  ASSERT_FALSE(ACADEMY::StartMonsterUpgrade("C1").error);
  GLOBAL::_selectedBuilding() = school;
  ACADEMY::_monsterID() = "C1";
  // The store acts on the selected building and on `_monsterID`, so both are set first.
  STORE::BuyB("SP4");
  EXPECT_EQ(record("C1").time, kStart + 1) << "a second ahead";
  ACADEMY::Tick();
  EXPECT_EQ(record("C1").level, 1);
  controllersSecond();
  EXPECT_EQ(record("C1").level, 2);
}

TEST_F(AcademyTest, TheBuildingKeepsItsKindInItsRecordAndRefusesWhileTraining) {
  // The saved id C100 is read as C12, and C12 is what the export writes back.
  BUILDING26& b = academy(2, Json{{"upg", "C100"}});
  EXPECT_EQ(b._upgrading, "C12");
  EXPECT_EQ(b.Export()->value("upg", Json()), "C12");
  EXPECT_FALSE(b.Upgrade());
  b.Recycle();
  EXPECT_EQ(messages(), (std::vector<std::string>{"The academy cannot be upgraded while it is training a monster.",
                                                  "The academy cannot be recycled while it is training a monster."}));
  record("C12").level = 2;  // its training ended elsewhere: a click forgets it
  b.Click();
  EXPECT_TRUE(b._upgrading.empty());
  // A free academy leaves the key out instead of writing an empty one.
  EXPECT_FALSE(b.Export()->contains("upg"));
  EXPECT_EQ(b._footprint[0].width, 100);
}

TEST_F(AcademyTest, ACatchUpStepEndsWhereATrainingDoes) {
  // The loop asks for a whole day at a time until the level changes. The clock standing exactly at
  // 4321 afterwards proves that the step was cut at the training's end.
  record("C1").time = kStart + 4321;
  school->_upgrading = "C1";
  BASE::_lastProcessed() = kStart;
  while (record("C1").level == 1) BASE::ProcessC(kStart + 86400);
  EXPECT_EQ(GLOBAL::Timestamp(), kStart + 4321);
}

// Three hours away while a hatchery hatches the kind being trained: the catch-up's long steps
// end at the training's end, so the monster started after it takes the new level's time
// (C14: 1800 s at level 1, 1920 at level 2), as ticking the span second by second does.
TEST_F(AcademyTest, ATrainingInsideALongOfflineSpanFinishesAtItsEnd) {
  // At 1800 s a monster from `kStart`, 4321 falls inside the third one (3600 to 5400), so the new
  // time first counts for the fourth.
  constexpr std::int64_t kSpan = 10800, kEnd = kStart + 4321;
  auto yard = [this, kEnd](bool training) {
    room(100000);
    hatchery(Json::array({Json::array({"C14", 20})}), Json{{"l", 3}, {"rIP", "C14"}, {"rCP", 1800}, {"rPS", 1}});
    if (!training) return;
    record("C14").time = kEnd;
    school->_upgrading = "C14";
  };
  // The countdown is part of the state because two runs can house the same number of monsters and
  // still differ within the one being hatched.
  auto endState = [this] {
    BUILDING13* h = InstanceManager::getInstancesByClass<BUILDING13>().front();
    return std::to_string(housed("C14")) + " " + std::to_string(h->_countdownProduce.Get()) + " " +
           std::to_string(record("C14").level);
  };
  // One `ProcessC` call may stop short of the time asked for, so it is repeated until the span is
  // used up.
  auto catchUp = [] {
    BASE::_lastProcessed() = kStart;
    while (BASE::_lastProcessed() < kStart + kSpan) BASE::ProcessC(kStart + kSpan);
  };
  yard(true);
  for (std::int64_t t = kStart; t < kStart + kSpan; ++t) {
    GLOBAL::t() = t;
    for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>()) b->Tick(1);
    ACADEMY::Tick();
  }
  const std::string bySecond = endState();
  // Without a hatched monster the two runs could agree while proving nothing.
  ASSERT_GT(housed("C14"), 0);

  TearDown();
  SetUp();
  yard(true);
  catchUp();
  EXPECT_EQ(endState(), bySecond);
  EXPECT_EQ(record("C14").level, 2);

  // Without the training the same span ends elsewhere: the new level's time counted.
  TearDown();
  SetUp();
  yard(false);
  catchUp();
  // The control: had this matched as well, the equality above would not show that the training's
  // end matters.
  EXPECT_NE(endState(), bySecond);
}

}  // namespace
}  // namespace qf::test
