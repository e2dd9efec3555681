// Duvadod Edovavu on the fake clock, in a zone ten hours east of UTC: the score a load brings,
// the stage and the bar it gives, Vavevi's power level, and which page opens when.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/calendar.hpp"
#include "platform/text/text_field.hpp"
#include "replayableEvents/duvadodEdovavu/DuvadodEdovavu.hpp"
#include "replayableEvents/duvadodEdovavu/DuvadodEdovavuInfoBar.hpp"
#include "replayableEvents/duvadodEdovavu/DuvadodEdovavuPopup.hpp"
#include "replayableEvents/event_fixture.hpp"
#include "rewarding/RewardHandler.hpp"
#include "rewarding/rewards/ChampionRewards.hpp"
#include "support/english.hpp"
#include "ui/Button.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Runs the event's yard-load step on a chosen time and server score, then reads the stage, the
// bar, Vavevi's reward and the queued pages it produced. Each test sets GLOBAL::t() first and then
// calls load, which closes old windows, hands over the score and runs the event's two calls in
// order. The saved stats and the reward survive from one load to the next within a test, and
// several tests rely on this to show once-only pages and scores that never fall.
constexpr std::int64_t kZone = 10 * 3600;
// 15 March 2012, 12:00 in the zone, and the event's start (22 March, 19:00 UTC).
constexpr std::int64_t kFirstDate = 1331776800, kStart = DuvadodEdovavu::activeTime;

// Holds the conditions under which the bar and pages may appear, so a test can break one of them
// at a time, and turns the queued windows into plain page numbers that are easy to compare.
class DuvadodTest : public test::EventTest {
 protected:
  // Build mode, the main yard and a fifth session together let the bar through; the gate tests
  // below change one of these and expect it gone. The zone is set on the clock before any event
  // date is worked out.
  void SetUp() override {
    EventTest::SetUp();
    clock->setTimeZone(std::make_shared<RuleTimeZone>(kZone));
    GLOBAL::setMode("build");
    BASE::yardType() = EnumYardType::MAIN_YARD;
    GLOBAL::_sessionCount() = 5;
    usePage(Json{{"gamestatsb", 1}});
  }
  // A yard load's Duvadod step, with the score the server sent (none: no member).
  static void load(std::optional<double> score) {
    // The windows of the last load are closed by then.
    for (int i = 0; i < 20 && (POPUPS::currentWindow() || POPUPS::QueueCount() > 0); ++i) POPUPS::Next();
    // The queue is set up anew after the old windows are closed, so pagesQueued reports only what
    // this load opened. The closing loop stops after 20 rounds, so a window that keeps coming back
    // cannot hang the test.
    POPUPS::Setup();
    // No score means an object without the member, not a zero, which is how the server answers for
    // a player who has none.
    BASE::loadObject() = score ? Json{{"event_score", *score}} : Json::object();
    // The score has to be taken in before Vavevi's level is updated from it.
    DuvadodEdovavu::initialize();
    DuvadodEdovavu::updateVaveviStats();
  }
  // The page indices of the Duvadod windows queued, in order.
  static std::vector<std::uint32_t> pagesQueued() {
    // Windows of other types are skipped and the queue's order is kept, so an empty result means
    // no event page even if something else is open.
    std::vector<std::uint32_t> out;
    for (const DisplayObjectPtr& w : test::popupWindows())
      if (auto p = std::dynamic_pointer_cast<DuvadodEdovavuPopup>(w)) out.push_back(p->infoIndex());
    return out;
  }
  static std::string barProgress() {
    return DuvadodEdovavu::infoBar()->child<TextField>("barProgressTxt")->text();
  }
  // Null until the reward has been given, so a test must know it exists before reading its value.
  static Reward* vavevi() { return RewardHandler::instance().getRewardByID(VaveviReward::k_REWARD_ID); }
};

// The first date is 02:00 UTC, which is noon ten hours to the east. Dates worked out in UTC would
// come 36000 seconds later, so the zone really is used.
TEST_F(DuvadodTest, TheDatesAreNoonOnThePlayersClock) {
  const std::vector<std::int64_t> dates = DuvadodEdovavu::EVENT_DATES();
  ASSERT_EQ(dates.size(), 5u);
  EXPECT_EQ(dates[0], kFirstDate);
  EXPECT_EQ(dates[3], kFirstDate + 7 * 86400);
  EXPECT_EQ(dates[4], kFirstDate + 11 * 86400);
}

TEST_F(DuvadodTest, TheSecondGoalAtTheStartOpensItsPageOnceThenTheNextGoalsPage) {
  GLOBAL::t() = kStart + 60;
  load(94500000);
  // 94500000 is exactly the second goal, and reaching it counts: the stage is already 4 and the
  // bar starts again at 0 % towards the third goal.
  EXPECT_EQ(DuvadodEdovavu::stage(), 4u);
  ASSERT_TRUE(DuvadodEdovavu::infoBar());
  EXPECT_EQ(barProgress(), test::english("mm_infobar_progressbar3") + "0 %");
  EXPECT_EQ(DuvadodEdovavu::infoBar()->iconPath(), "specialevent/duvadodedovavu/mm_infoicon_3.v3.png");
  ASSERT_NE(vavevi(), nullptr);
  EXPECT_EQ(vavevi()->value(), 2);
  EXPECT_EQ(pagesQueued(), std::vector<std::uint32_t>{7});
  EXPECT_EQ(GLOBAL::StatGet(DuvadodEdovavu::LAST_SCORE), 94500000);

  // The same score again moves on to page 8, and the load after that opens nothing, so one load
  // brings at most one of these pages.
  load(94500000);
  EXPECT_EQ(pagesQueued(), std::vector<std::uint32_t>{8}) << "the once-only page is not shown again";
  load(120000000);
  EXPECT_TRUE(pagesQueued().empty());
  load(DuvadodEdovavu::POINTS_GOAL3);
  EXPECT_EQ(pagesQueued(), std::vector<std::uint32_t>{9});
  EXPECT_EQ(vavevi()->value(), 3);
}

TEST_F(DuvadodTest, TheBarCountsTowardsEachGoal) {
  struct Case {
    double score;
    std::uint32_t stage;
    std::string text;
    double width;
  };
  GLOBAL::t() = kStart + 60;
  // Rising scores: a load never takes one below the saved score.
  const std::string goal1 = test::english("mm_infobar_progressbar"), goal2 = test::english("mm_infobar_progressbar2"),
                    goal3 = test::english("mm_infobar_progressbar3");
  // Each bar runs from the previous goal to the next. 21000000 of 42000000 is 50 %, and 68250000
  // is 26250000 into the 52500000 between the first two goals, again 50 %. 41999999 shows 99 %
  // because the text is cut, not rounded, while the bar's width keeps the fraction. A score past
  // the last goal stops at 100.
  for (const Case& c : {Case{21000000, 2, goal1 + "50 %", 50}, Case{41999999, 2, goal1 + "99 %", 100.0 / 42000000 * 41999999},
                        Case{68250000, 3, goal2 + "50 %", 50}, Case{200000000, 4, goal3 + "100 %", 100}}) {
    SCOPED_TRACE(c.score);
    load(c.score);
    EXPECT_EQ(DuvadodEdovavu::stage(), c.stage);
    EXPECT_EQ(barProgress(), c.text);
    EXPECT_NEAR(DuvadodEdovavu::infoBar()->path<DisplayObject>("barProgress.mcBar")->width(), c.width, 1e-6);
  }
}

TEST_F(DuvadodTest, BelowTheFirstGoalVaveviGetsNoLevelAndAHigherSavedLevelStays) {
  GLOBAL::t() = kStart + 60;
  // One point short of the first goal, so there must be no reward object at all rather than one of
  // level 0.
  load(41999999);
  EXPECT_EQ(vavevi(), nullptr);

  // The handler has none yet, so a fresh reward is taken from the library, given level 3 and
  // added, as though it had been saved earlier.
  std::shared_ptr<Reward> saved = RewardLibrary::getRewardByID(VaveviReward::k_REWARD_ID);
  ASSERT_TRUE(saved);
  saved->value(3);
  RewardHandler::instance().addReward(saved);
  // 50000000 lies between the first and second goals and must not pull the saved level 3 down.
  load(50000000);
  EXPECT_EQ(vavevi()->value(), 3);
}

TEST_F(DuvadodTest, TheFirstPageOpensOnlyFromTheBar) {
  GLOBAL::t() = kFirstDate + 60;
  load(std::nullopt);
  EXPECT_EQ(DuvadodEdovavu::stage(), 1u);
  ASSERT_TRUE(DuvadodEdovavu::infoBar());
  EXPECT_TRUE(pagesQueued().empty()) << "page 0 is not above the absent stat";
  EXPECT_EQ(DuvadodEdovavu::infoBar()->currentFrame(), 1);

  // A click on the bar shows the page whatever the saved index says, and saves it, so later loads
  // compare against 0.
  DuvadodEdovavu::infoBar()->dispatchEvent(Event(events::kClick));
  EXPECT_EQ(pagesQueued(), std::vector<std::uint32_t>{0});
  EXPECT_EQ(GLOBAL::StatGet(DuvadodEdovavu::LAST_POPUP_INDEX), 0);

  // The fourth date's page from 22 March, noon on the player's clock, with the map button.
  GLOBAL::t() = kFirstDate + 7 * 86400;
  load(std::nullopt);
  EXPECT_EQ(pagesQueued(), std::vector<std::uint32_t>{3});
}

TEST_F(DuvadodTest, BeforeTheFirstDateNothingShowsAndAfterTheEndTheSavedScoreStays) {
  GLOBAL::t() = kFirstDate - 60;
  load(std::nullopt);
  EXPECT_EQ(DuvadodEdovavu::stage(), 0u);
  EXPECT_EQ(DuvadodEdovavu::infoBar()->parent(), nullptr) << "made, but not put up while nothing is announced";

  // Drops the bar made by the first load, so that a null at the end shows the second load made
  // none.
  DuvadodEdovavu::state().infoBar = nullptr;
  GLOBAL::StatSet(DuvadodEdovavu::LAST_SCORE, 50000000);
  GLOBAL::t() = DuvadodEdovavu::endTime + 1;
  // The server's 90000000 is higher than the saved 50000000 and would be taken during the event;
  // after its end the saved one stands.
  load(90000000);
  EXPECT_EQ(DuvadodEdovavu::points(), 50000000u);
  EXPECT_EQ(DuvadodEdovavu::stage(), 5u);
  EXPECT_EQ(DuvadodEdovavu::infoBar(), nullptr);
  EXPECT_TRUE(pagesQueued().empty());
}

TEST_F(DuvadodTest, AScoreBelowTheSavedOneIsIgnored) {
  GLOBAL::t() = kStart + 60;
  GLOBAL::StatSet(DuvadodEdovavu::LAST_SCORE, 50000000);
  load(40000000);
  EXPECT_EQ(DuvadodEdovavu::points(), 50000000u);
}

// The score is stored in attack mode too, so progress is not lost, but nothing is shown, and even
// a forced showPopup is refused with false.
TEST_F(DuvadodTest, AnAttackLoadTakesTheScoreWithoutBarOrWindow) {
  GLOBAL::t() = kStart + 60;
  GLOBAL::setMode("attack");
  load(50000000);
  EXPECT_EQ(GLOBAL::StatGet(DuvadodEdovavu::LAST_SCORE), 50000000);
  EXPECT_EQ(DuvadodEdovavu::infoBar(), nullptr);
  EXPECT_TRUE(pagesQueued().empty());
  EXPECT_FALSE(DuvadodEdovavu::showPopup(true));
}

TEST_F(DuvadodTest, TheGatesKeepTheBarAwayDuringTheTutorialAndTheFirstVisits) {
  GLOBAL::t() = kStart + 60;
  GLOBAL::_sessionCount() = 4;
  load(50000000);
  EXPECT_EQ(DuvadodEdovavu::infoBar(), nullptr);
  // Back at five sessions, so that the tutorial stage alone keeps the bar away in the second half.
  GLOBAL::_sessionCount() = 5;
  TUTORIAL::_stage() = 199;
  load(50000000);
  EXPECT_EQ(DuvadodEdovavu::infoBar(), nullptr);
}

TEST_F(DuvadodTest, TheBarStopsWithTheBottomMenuAndSitsAtTheScreensBottomLeft) {
  GLOBAL::t() = kStart + 60;
  load(50000000);
  const auto& bar = DuvadodEdovavu::infoBar();
  ASSERT_TRUE(bar->updating());
  // A screen refresh puts the bar 35 in from the left and its hit area 10 above the bottom, in
  // whole pixels. On a screen from 0 to 600 with a hit area 80 high, y would be 510.
  GLOBAL::RefreshScreen();
  EXPECT_EQ(bar->x(), std::trunc(GLOBAL::_SCREEN().x + 35));
  EXPECT_EQ(bar->y(), std::trunc(GLOBAL::_SCREEN().y + GLOBAL::_SCREEN().height - bar->child<DisplayObject>("mcHit")->height() - 10));
  // Removing stops the updates but keeps the object, so adding it again restarts the same bar.
  DuvadodEdovavu::removeInfoBar();
  EXPECT_FALSE(bar->updating());
  DuvadodEdovavu::addInfoBar();
  EXPECT_TRUE(bar->updating());
}

// Over the HUD's open chat and quest list the bar stands above the chat box, none of what it
// draws over theirs.
TEST_F(DuvadodTest, TheBarDrawsClearOfTheOpenChat) {
  GLOBAL::t() = kStart + 60;
  load(50000000);
  const auto& bar = DuvadodEdovavu::infoBar();
  ASSERT_TRUE(bar);
  ASSERT_TRUE(hudWithChat());
  advance(600);
  // Updated by hand after the panels have opened, so the bar places itself by their final layout.
  bar->Update();
  expectDrawnClearOfTheLowerPanels(*bar);
}

TEST_F(DuvadodTest, TheFirstGoalsPageBragsAndClosesItsWindow) {
  GLOBAL::t() = kStart + 60;
  // Exactly the first goal, which already counts as reached and opens page 5.
  load(42000000);
  ASSERT_EQ(pagesQueued(), std::vector<std::uint32_t>{5});
  auto window = std::dynamic_pointer_cast<DuvadodEdovavuPopup>(POPUPS::currentWindow());
  ASSERT_TRUE(window);
  EXPECT_EQ(window->child<TextField>("tCopy")->text(), test::english("mm_goal1_completed1")) << "no cage in the yard";
  EXPECT_FALSE(window->child<DisplayObject>("bAction2")->visible());
  auto brag = window->child<Button>("bAction");
  EXPECT_EQ(brag->child<TextField>("tLabel")->text(), test::english("btn_brag"));
  brag->dispatchEvent(Event(events::kClick));
  const std::vector<Json> feeds = pageCalls("sendFeed");
  // One click must post once, with the feed's name, title, text and picture in this order.
  ASSERT_EQ(feeds.size(), 1u);
  EXPECT_EQ(feeds[0], Json::array({"mm_g1_complete", test::english("mm_vaveviunlocked_streamtitle"),
                                    test::english("mm_vaveviunlocked_streambody"), "G4_P1-90.png"}));
  // The test still holds the old window, so the comparison stays valid after it has closed.
  EXPECT_NE(POPUPS::currentWindow(), window) << "closed after posting";
}

TEST_F(DuvadodTest, APicturePageDropsItsLoadingIndicatorWhenThePictureArrives) {
  GLOBAL::t() = DuvadodEdovavu::EVENT_DATES()[2] + 60;
  load(std::nullopt);
  ASSERT_EQ(pagesQueued(), std::vector<std::uint32_t>{2});
  auto window = std::dynamic_pointer_cast<DuvadodEdovavuPopup>(POPUPS::currentWindow());
  ASSERT_TRUE(window);
  // The indicator has to be there before the images are drained, or its absence afterwards would
  // prove nothing.
  EXPECT_TRUE(window->findChild<DisplayObject>("mcLoading"));
  test::drainImageCache(*clock, *timers);
  EXPECT_FALSE(window->findChild<DisplayObject>("mcLoading"));
  // Exactly one child: the picture has been added once and nothing else is left in its holder.
  EXPECT_EQ(window->path<DisplayObjectContainer>("mcVideo.picture")->numChildren(), 1);
}

}  // namespace
}  // namespace qf
