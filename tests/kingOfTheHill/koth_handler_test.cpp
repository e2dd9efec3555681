// The looting contest's handler over a yard opened at home: the thresholds it builds from the
// flags, the windows a period record brings up, and the contest's event kind.
#include <gtest/gtest.h>

#include <cmath>

#include "kingOfTheHill/KOTHHandler.hpp"
#include "kingOfTheHill/KOTHMessages.hpp"
#include "kingOfTheHill/KingOfTheHill.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "replayableEvents/event_fixture.hpp"
#include "shell/events/AttackEvent.hpp"
#include "support/english.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Loot needed for tier 1 and tier 2. flags() hands both to the handler, which puts a 0 below them
// as the floor of tier 0.
constexpr double kTier1 = 1000000, kTier2 = 3000000;

// Each test starts in build mode on the main yard with the contest's flags set, since initialize()
// takes in no record in view mode or with the vodudaz flag at 0. The handler is a singleton, so a
// test reads its state through koth() after its own initialize().
class KOTHHandlerTest : public test::EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    GLOBAL::setMode("build");
    BASE::yardType() = EnumYardType::MAIN_YARD;
    usePage(flags());
  }
  static Json flags() {
    return Json{{"gamestatsb", 1}, {"vodudaz", 1}, {"vodudaz_award_threshold", kTier1},
                {"vodudaz_special1_award_threshold", kTier2}, {"vodudaz_duration", 7}};
  }
  static KOTHHandler& koth() { return KOTHHandler::instance(); }
  // Closes the windows on screen and queued, as the player does between loads.
  static void closeWindows() {
    // The bound of 20 ends the loop even if a window keeps coming back, so a failure shows up as a
    // failed check and not as a hang.
    for (int i = 0; i < 20 && (POPUPS::currentWindow() || POPUPS::QueueCount() > 0); ++i) POPUPS::Next();
    POPUPS::Setup();
  }
  // The default countdown, in seconds, is about three and a half days. That is outside the last
  // day, so the 90 % and at-risk windows stay away unless a case passes a shorter one.
  static Json period(int tier, int wins, double loot, double countdown = 300000) {
    return Json{{"tier", tier}, {"wins", wins}, {"loot", loot}, {"countdown", countdown}};
  }
};

TEST_F(KOTHHandlerTest, ThresholdsAreRebuiltAsThreeAndLowerOnceWonForGood) {
  koth().initialize(period(1, 2, 2500000));
  // Highest first. Loot of 2500000 passes 1000000 but not 3000000, which makes it tier 1.
  EXPECT_EQ(koth().lootThresholds, (std::vector<double>{3000000, 1000000, 0}));
  EXPECT_EQ(koth().getTier(2500000), 1u);
  EXPECT_EQ(koth().minimumLootRequiredToUnlockVodudaz(), 1000000u);
  EXPECT_EQ(koth().timePerRound, 7 * 86400);
  EXPECT_EQ(koth().timeToReset, 300000);

  // With five wins the top threshold drops from 3000000 to 2000000, so the same 2500000 is now
  // tier 2. Loading three times shows that the list is neither appended to nor lowered again on
  // each load.
  for (int load = 0; load < 3; ++load) koth().initialize(period(2, 5, 2500000));
  EXPECT_EQ(koth().lootThresholds, (std::vector<double>{2000000, 1000000, 0})) << "still three after several loads";
  EXPECT_TRUE(koth().hasWonPermanantly());
  EXPECT_EQ(koth().getTier(2500000), 2u);
  EXPECT_EQ(koth().getTier(999999), 0u);
  // NaN is what totalLoot holds before a record is taken in, so it has to count as tier 0.
  EXPECT_EQ(koth().getTier(std::nan("")), 0u);
}

TEST_F(KOTHHandlerTest, NothingHappensWhileTheContestIsOffOrAwayFromHome) {
  GLOBAL::_flags()["vodudaz"] = 0;
  koth().initialize(period(1, 2, 2500000));
  EXPECT_TRUE(std::isnan(koth().totalLoot));
  EXPECT_FALSE(koth().listeningForAttacks());

  // The flag is on again, so only the view mode can hold the record back here.
  GLOBAL::_flags()["vodudaz"] = 1;
  GLOBAL::setMode("view");
  koth().initialize(period(1, 2, 2500000));
  EXPECT_TRUE(std::isnan(koth().totalLoot));
  EXPECT_EQ(frontPages(), 0);
}

TEST_F(KOTHHandlerTest, ThePeriodRecordBringsUpItsWindowsInOrder) {
  struct Case {
    const char* what;
    double lastScore, lastTier;
    Json record;
    std::vector<std::string> windows;
  };
  // Loot below the saved score means a new period: 100 after 2000000 ends the old one, and the
  // record's tier and wins then choose between lost, kept and won. Loot above it stays in the
  // period and can only bring a quota window, by the tier the loot reaches: 1500000 gives the tier
  // 1 window though the record says tier 0. The last day includes exactly 86400 seconds, and 90 %
  // of 1000000 is 900000.
  const Case cases[] = {
      {"tier 1 to tier 2", 1200000, 1, period(2, 1, 3100000), {"kothquota2"}},
      {"tier 0 straight to tier 2", 0, 0, period(2, 0, 3100000), {"kothquota2"}},
      {"tier 1 reached for the first time", 0, 0, period(0, 0, 1500000), {"kothquota1_novodudaz"}},
      {"a new period, the Vodudaz lost", 2000000, 1, period(0, 0, 500000), {"kothendlosevodudaz"}},
      {"a new period, nothing was won", 200000, 0, period(0, 0, 100), {"kothendlose"}},
      {"a new period, kept", 2000000, 1, period(1, 2, 100), {"kothendkeep"}},
      {"a new period, won", 2000000, 1, period(1, 1, 100), {"kothendwin"}},
      {"a new period, won for good", 2000000, 2, period(2, 5, 100), {}},
      {"the last day at exactly 90 %", 0, 0, period(0, 0, 900000, 86400), {"vodudazwin"}},
      {"the last day just below 90 %", 0, 0, period(0, 0, 899999, 86400), {}},
      {"the last day, the Vodudaz at risk", 0, 0, period(1, 1, 500000, 3600), {"vodudazrisk"}},
      {"a day and a second left", 0, 0, period(1, 1, 500000, 86401), {}},
      {"warning before the period's end", 2000000, 0, period(0, 0, 950000, 100), {"vodudazwin", "kothendlose"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Windows left from the case before would be counted in this one's titles. The stats must be
    // set before initialize(), which compares the record with them.
    closeWindows();
    GLOBAL::StatSet(KOTHHandler::_LAST_LOOT_SCORE_LABEL, c.lastScore, false);
    GLOBAL::StatSet(KOTHHandler::_LAST_TIER_LABEL, c.lastTier, false);
    koth().initialize(c.record);
    std::vector<std::string> titles;  // the English titles of the messages' keywords
    for (const std::string& k : c.windows) titles.push_back(test::english("fp_" + k + "_title"));
    EXPECT_EQ(frontPageTitles(), titles);
  }
}

// These stats would announce a new period if a low loot came with them. With no record there is
// nothing to compare, yet the handler still listens for attacks.
TEST_F(KOTHHandlerTest, WithoutARecordNoWindowComesUp) {
  GLOBAL::StatSet(KOTHHandler::_LAST_LOOT_SCORE_LABEL, 2000000, false);
  GLOBAL::StatSet(KOTHHandler::_LAST_TIER_LABEL, 1, false);
  koth().initialize();
  EXPECT_EQ(frontPages(), 0);
  EXPECT_TRUE(koth().listeningForAttacks());
}

TEST_F(KOTHHandlerTest, TheSaveMovesTheStatsOnAndAddsNothing) {
  // The fraction is dropped on saving. A stat of 3100000.4 would lie above the 3100000 loaded
  // below, and falling loot is the sign of a new period.
  koth().initialize(period(2, 1, 3100000.4));
  // The export returns null because its work is the two stats it writes.
  EXPECT_TRUE(koth().exportData().is_null());
  EXPECT_EQ(GLOBAL::StatGet(KOTHHandler::_LAST_LOOT_SCORE_LABEL), 3100000);
  EXPECT_EQ(GLOBAL::StatGet(KOTHHandler::_LAST_TIER_LABEL), 2);
  closeWindows();
  koth().initialize(period(2, 1, 3100000));
  EXPECT_EQ(frontPages(), 0) << "the saved loot is this loot: no window again";
}

TEST_F(KOTHHandlerTest, AnAttacksEndReportsItsLootOnce) {
  koth().initialize(period(0, 0, 0));
  koth().initialize(period(0, 0, 0));  // a second load adds no second listener
  AttackLoot loot{{"r1", SecNum(100)}, {"r2", SecNum(20)}, {"r3", SecNum(3)}, {"r4", SecNum(1)}};
  AttackEvent end(AttackEvent::ATTACK_OVER, true, 0, loot);
  GLOBAL::eventDispatcher().dispatchEvent(end);
  std::vector<Json> reports;
  // Each call holds the event's name first and its data second; other names are passed over.
  for (const Json& s : pageCalls("kq.recordEvent"))
    if (s[0] == "Loot") reports.push_back(s[1]);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]["st1"], "KOTH");
  // The four resources are summed, 100 + 20 + 3 + 1, and sent as text.
  EXPECT_EQ(reports[0]["value"], "124");
}

TEST_F(KOTHHandlerTest, TheContestsProgressIsTheLootsPlaceInItsBand) {
  koth().initialize(period(1, 2, 0));
  auto contest = std::make_shared<KingOfTheHill>();
  EXPECT_EQ(contest->id(), 4u);
  // The contest has an id of its own but is not found through the library.
  EXPECT_FALSE(ReplayableEventLibrary::getEventByID(4));
  struct Case {
    double score, progress;
  };
  // Between thresholds the progress is the share of the band covered: 1500000 gives (1500000 -
  // 1000000) / (3000000 - 1000000) = 0.25. From the top threshold on it is the score over that
  // threshold, so 6000000 gives 2 and the value is not capped at 1.
  for (const Case& c : {Case{1500000, 0.25}, {500000, 0.5}, {3000000, 1}, {6000000, 2}, {0, 0}}) {
    contest->score(c.score);
    EXPECT_DOUBLE_EQ(contest->progress(), c.progress) << c.score;
  }
  EXPECT_FALSE(contest->hasCompletedEvent());
}

// Equal thresholds would make the share a division by zero, infinite or NaN, so a score that meets
// such a band must give 1.
TEST_F(KOTHHandlerTest, ABandOfNoWidthIsMetOrNot) {
  GLOBAL::_flags().erase("vodudaz_award_threshold");
  GLOBAL::_flags().erase("vodudaz_special1_award_threshold");
  koth().initialize(period(0, 0, 0));
  ASSERT_EQ(koth().lootThresholds, (std::vector<double>{0, 0, 0}));
  auto contest = std::make_shared<KingOfTheHill>();
  contest->score(10);
  EXPECT_EQ(contest->progress(), 1);
  GLOBAL::_flags()["vodudaz_award_threshold"] = kTier1;
  GLOBAL::_flags()["vodudaz_special1_award_threshold"] = kTier1;
  // Thresholds change only when initialize() runs, so new flags need another load. The contest
  // made earlier then measures against the new list.
  koth().initialize(period(0, 0, 0));
  contest->score(1000000);
  EXPECT_EQ(contest->progress(), 1);
  // One below the doubled threshold, the score falls in the band from 0 to 1000000, which has a
  // width again.
  contest->score(999999);
  EXPECT_TRUE(std::isfinite(contest->progress()));
}

TEST_F(KOTHHandlerTest, ThePromotionsFollowTheMapsGeneration) {
  struct Case {
    int generation;
    std::string body, button;
  };
  for (const Case& c : {Case{2, "fp_event_kothpromo2_desc", "btn_rsvp"}, Case{1, "fp_event_kothpromo2mr1_desc", ""}}) {
    SCOPED_TRACE(c.generation);
    // Set before the message is built, because its constructor picks the text and button by
    // generation.
    MapRoomManager::instance().setMapRoomVersion(c.generation);
    KOTHPromoMessage2 promo;
    EXPECT_EQ(promo.name, "fp_event_kothpromo2_title");
    EXPECT_EQ(promo.body, test::english(c.body));
    EXPECT_EQ(promo._buttonCopy, c.button.empty() ? "" : test::english(c.button)) << "no map room on the first map: no button";
    EXPECT_EQ(promo.imageURL, "popups/front_page/fp_event_kothpromo3.jpg");
  }
  // The loop ended on generation 1, which would carry over into the start message.
  MapRoomManager::instance().setMapRoomVersion(2);
  KOTHStartMessage start;
  EXPECT_EQ(start.body, test::english("fp_event_kothstart_desc"));
  EXPECT_EQ(start._buttonCopy, test::english("btn_openmap"));
  EXPECT_EQ(start.imageURL, "popups/front_page/fp_event_kothstart.v2.jpg");
}

}  // namespace
}  // namespace qf
