// The quest check: counters that only rise, the quests it marks and the ones it must not, and
// when it does nothing at all; the load's completion map.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "buildings/CREATURELOCKER.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "yard/yard_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Exercises the quest check without a server. A test sets counters, flags, the tutorial stage or
// the locker data, calls QUESTS::Check and reads the completion map, where a completed quest
// stands at 1. All of this is static state shared between tests, so the fixture clears the flags
// and sets the quests up again before each one. The yard type has to be in place before
// QUESTS::Setup when a test wants the realm's quests.
class QuestCheckTest : public test::YardTest {
 protected:
  void SetUp() override {
    YardTest::SetUp();
    GLOBAL::SetFlags(Json::object());
    QUESTS::Setup();
  }
  // Setup runs a second time because the fixture's first run came before the yard type changed;
  // the test that calls this expects the realm's 38 quests afterwards.
  static void realmYard() {
    BASE::yardType() = EnumYardType::ASHDEEP_YARD;
    QUESTS::Setup();
  }
};

TEST_F(QuestCheckTest, SetupMakesExactlyTheCountersAtZero) {
  EXPECT_EQ(QUESTS::_global().size(), 66u);
  for (const auto& [name, v] : QUESTS::_global().items()) EXPECT_EQ(v, 0) << name;
  EXPECT_EQ(QUESTS::_questGroups().size(), 5u);
  EXPECT_EQ(QUESTS::_questGroups()[4].name, "q_evil");
  EXPECT_EQ(QUESTS::amountCompleted(), 0);
}

TEST_F(QuestCheckTest, CountersOnlyRiseAndUnknownNamesAreNeverMade) {
  QUESTS::Check("blvl", 5);
  // Written straight into the map, so no quest is tested against it until the next Check,
  // whichever counter that call names.
  QUESTS::_global()["b14lvl"] = 2;  // a town hall set without a check of its own
  // 3 is below the stored 5, so the counter stays at 5, but the call still goes through the quests
  // and finds C13 met by the town hall level.
  QUESTS::Check("blvl", 3);
  EXPECT_EQ(QUESTS::counter("blvl"), 5);
  EXPECT_EQ(QUESTS::completion("U1"), 1) << "blvl 2 was met when it rose";
  EXPECT_EQ(QUESTS::completion("C13"), 1) << "the lower value still re-tests every quest";
  QUESTS::Check("b27lvl", 4);  // a building type without a counter
  QUESTS::Check("hatch_champ4", 1);
  EXPECT_FALSE(QUESTS::_global().contains("b27lvl"));
  EXPECT_FALSE(QUESTS::_global().contains("hatch_champ4"));
  EXPECT_EQ(QUESTS::_global().size(), 66u);
  // The fraction is dropped, not rounded: 1500.9 is stored as 1500.
  QUESTS::Check("singleclickbank", 1500.9);
  EXPECT_EQ(QUESTS::counter("singleclickbank"), 1500);
}

TEST_F(QuestCheckTest, OutsideBuildModeAndOnThirdGenerationOutpostsNothingMoves) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"view mode", [] { GLOBAL::setMode("view"); }},
      {"attack mode", [] { GLOBAL::setMode("attack"); }},
      {"third-generation outpost",
       [] {
         MapRoomManager::instance().setMapRoomVersion(3);
         BASE::yardType() = EnumYardType::OUTPOST;
       }},
  };
  for (const Case& c : cases) {
    // A fresh set-up for each case puts the counters back to zero, so a value left by one case
    // cannot pass for a result of the next.
    SetUp();
    c.arrange();
    QUESTS::Check("blvl", 9);
    EXPECT_EQ(QUESTS::counter("blvl"), 0) << c.what;
    EXPECT_EQ(QUESTS::amountCompleted(), 0) << c.what;
  }
  // The player's own cell on that map counts as the main yard.
  SetUp();
  // Same map version as the refused outpost case; just the yard type differs, which shows that the
  // version alone does not stop the check.
  MapRoomManager::instance().setMapRoomVersion(3);
  BASE::yardType() = EnumYardType::PLAYER;
  QUESTS::Check("blvl", 9);
  EXPECT_EQ(QUESTS::counter("blvl"), 9);
}

TEST_F(QuestCheckTest, BlockedAndHeldBackQuestsAreNotMarked) {
  // One counter serves both halves: level 5 completes C16, while C0 stays at 0 because its record
  // is blocked.
  QUESTS::Check("b14lvl", 5);
  EXPECT_EQ(QUESTS::completion("C0"), 0) << "blocked";
  EXPECT_EQ(QUESTS::completion("C16"), 1);
  QUESTS::_global()["bonus_fan"] = 1;
  QUESTS::_global()["bonus_invites"] = 42069;
  // With the tutorial stage at 205, the missing flag is what holds these quests back in the next
  // check.
  TUTORIAL::_stage() = 205;
  QUESTS::Check();
  EXPECT_EQ(QUESTS::completion("FAN"), 0) << "flag off";
  EXPECT_EQ(QUESTS::completion("INVITE1"), 0) << "flag off";
  GLOBAL::SetFlags(Json{{"fanfriendbookmarkquests", 1}});
  // One below the stage where FAN is let through, with the flag now on, so the stage is the
  // remaining obstacle.
  TUTORIAL::_stage() = 199;
  QUESTS::Check();
  EXPECT_EQ(QUESTS::completion("FAN"), 0) << "the tutorial runs";
  EXPECT_EQ(QUESTS::completion("INVITE10"), 1) << "only FAN and BOOKMARK wait for the tutorial";
  // 200 is the boundary: FAN is refused at 199 and marked here with nothing else changed.
  TUTORIAL::_stage() = 200;
  QUESTS::Check();
  EXPECT_EQ(QUESTS::completion("FAN"), 1);
}

TEST_F(QuestCheckTest, CompletedQuestsStayCompletedAcrossALoad) {
  QUESTS::Check("b6lvl", 3);
  ASSERT_EQ(QUESTS::completion("S3"), 1);
  const Json saved = QUESTS::_completed();
  // Setup puts the counters back to zero, as a new load would, so the next Check has no building
  // level from which to mark S3 again. The 1 read below must come from the saved map.
  QUESTS::Setup();
  QUESTS::Data(saved);
  QUESTS::Check();
  EXPECT_EQ(QUESTS::completion("S3"), 1);
  EXPECT_EQ(QUESTS::amountCompleted(), saved.size());
}

TEST_F(QuestCheckTest, UnlockRulesWaitForTheUnlockToEnd) {
  // An entry with t at 1 is an unlock still running and t at 2 a finished one; the rule is met by
  // the second.
  CREATURELOCKER::_lockerData() = Json{{"C2", Json{{"t", 1}, {"s", 0}, {"e", 10}}}};
  QUESTS::Check();
  EXPECT_EQ(QUESTS::completion("UC2"), 0);
  CREATURELOCKER::_lockerData()["C2"] = Json{{"t", 2}};
  QUESTS::Check();
  EXPECT_EQ(QUESTS::completion("UC2"), 1);
  EXPECT_EQ(QUESTS::amountCompleted(), 1);
}

TEST_F(QuestCheckTest, UnlockingARealmKindCompletesItsOneQuest) {
  realmYard();
  ASSERT_EQ(QUESTS::_quests().size(), 38u);
  for (const auto& [kind, quest] : {std::pair{"IC4", "IUC5"}, std::pair{"IC5", "IUC10"}}) {
    // The map is emptied for each kind, so the comparison of the whole map below also catches a
    // quest left over from the previous kind or one marked by mistake.
    QUESTS::_completed() = Json::object();
    CREATURELOCKER::_lockerData() = Json{{kind, Json{{"t", 2}}}};
    QUESTS::Check();
    EXPECT_EQ(QUESTS::_completed(), (Json{{quest, 1}})) << kind;
  }
}

TEST_F(QuestCheckTest, DataTakesTheMapAndRenamesTheOldQuest) {
  struct Case {
    Json given, expected;
  };
  // When old and new id are both present the higher state wins: 1 under UC100 with 2 under UC12
  // gives 2, and so does the reverse. The old key is gone afterwards, and a null map becomes an
  // empty object.
  const Case cases[] = {
      {Json{{"UC100", 2}}, Json{{"UC12", 2}}},
      {Json{{"UC100", 1}, {"UC12", 2}}, Json{{"UC12", 2}}},  // a collected quest never falls back
      {Json{{"UC100", 2}, {"UC12", 1}}, Json{{"UC12", 2}}},
      {Json{{"C3", 1}}, Json{{"C3", 1}}},
      {Json(), Json::object()},
  };
  for (const Case& c : cases) {
    QUESTS::Setup();
    QUESTS::Data(c.given);
    EXPECT_EQ(QUESTS::_completed(), c.expected) << c.given.dump();
  }
}

}  // namespace
}  // namespace qf
