// The event model: the score setter reports only rises from a known score, quotas are met once
// in list order and stay met over an import, the current message follows the time to the start,
// completion shows the reward message once, and the save record travels both ways.
#include <gtest/gtest.h>

#include "event_fixture.hpp"
#include "rewarding/RewardHandler.hpp"
#include "shell/KEYS.hpp"
#include "support/english.hpp"

namespace qf {
namespace {

using Json = value::Json;
using test::TestEvent;

class EventModelTest : public test::EventTest {
 protected:
  // Made together with the fixture, before SetUp runs, so its constructor cannot count on what
  // SetUp prepares. It has the id 1 and lasts 1000 seconds.
  std::shared_ptr<TestEvent> event = std::make_shared<TestEvent>();
};

// No score is known before the 5, so it is stored without a report. The step from 5 to 8 goes out
// as a delta of 3 with the game clock, 5000, as its save id. The fall to 6 is stored but not sent.
TEST_F(EventModelTest, OnlyARiseFromAKnownScoreIsReportedWithItsGain) {
  GLOBAL::t() = 5000;
  event->score(5);  // the first value of the run
  event->score(8);
  event->score(6);  // a fall
  settle();
  const auto sent = posts("updatescore");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["eventid"], "1");
  EXPECT_EQ(sent[0]["delta"], "3");
  EXPECT_EQ(sent[0]["saveid"], "5000");
  EXPECT_EQ(event->score(), 6);
}

TEST_F(EventModelTest, AQuotaIsMetOnceAndStaysMetAfterAnImport) {
  auto quota = std::make_shared<ReplayableEventQuota>(5, "q.png", "yardPlannerExtraSlots",
                                                      std::make_shared<frontPage::KeywordMessage>("quota"));
  event->addQuota(quota);
  GLOBAL::t() = 7000;
  event->score(4);
  EXPECT_FALSE(quota->hasBeenAwarded());
  event->score(5);
  // Reaching the threshold is enough: a score of 5 meets a quota of 5. The award is recorded as
  // the game clock, and a date of 0 stands for not awarded.
  EXPECT_EQ(quota->_dateAwarded, 7000);
  EXPECT_NE(RewardHandler::instance().getRewardByID("yardPlannerExtraSlots"), nullptr);
  EXPECT_EQ(frontPages(), 1);
  event->score(9);
  event->score(12);
  EXPECT_EQ(frontPages(), 1) << "its message shows once";
  EXPECT_EQ(quota->_dateAwarded, 7000);

  // A new run: the record says it was met, so it is not met again.
  auto again = std::make_shared<TestEvent>();
  auto sameQuota = std::make_shared<ReplayableEventQuota>(5, "", "", std::make_shared<frontPage::KeywordMessage>("quota"));
  again->addQuota(sameQuota);
  // Quotas are matched by their place in the list, so they must be added before the import. The
  // date 7000 comes over and keeps the score of 20 from showing the message again.
  again->importData(event->exportData());
  EXPECT_EQ(sameQuota->_dateAwarded, 7000);
  again->score(20);
  EXPECT_EQ(frontPages(), 1);
}

TEST_F(EventModelTest, EqualThresholdsAreMetInListOrderByOneChange) {
  // The two keywords have different titles, which is what lets the order of the windows be read
  // below.
  auto first = std::make_shared<ReplayableEventQuota>(5, "", "", std::make_shared<frontPage::KeywordMessage>("event1end"));
  auto second = std::make_shared<ReplayableEventQuota>(5, "", "", std::make_shared<frontPage::KeywordMessage>("event2end"));
  event->addQuota(first);
  event->addQuota(second);
  event->score(0);
  event->score(6);
  EXPECT_TRUE(first->hasBeenAwarded());
  EXPECT_TRUE(second->hasBeenAwarded());
  EXPECT_EQ(frontPageTitles(), (std::vector<std::string>{test::english("fp_event1end_title"), test::english("fp_event2end_title")}));
}

TEST_F(EventModelTest, AQuotaInsideTheBaseWaitsForHome) {
  auto quota = std::make_shared<ReplayableEventQuota>(1);
  event->addQuota(quota);
  event->m_mustBeInsideBase = true;
  GLOBAL::setMode("attack");
  event->score(3);
  EXPECT_FALSE(quota->hasBeenAwarded());
  GLOBAL::setMode("build");
  // The same 3 is set again: the quotas are checked even when the score does not change, and now
  // the mode allows the award.
  event->score(3);
  EXPECT_TRUE(quota->hasBeenAwarded());
}

TEST_F(EventModelTest, TheCurrentMessageFollowsTheTimeToTheStart) {
  event->setStartDate(1'000'000);
  struct Case {
    double clock;
    const char* name;
  };
  // The steps lie three days (259200 seconds) and one day (86400 seconds) before the start, at the
  // start, and at the end, 1'000'000 + 1000. Each limit belongs to the later message: exactly
  // three days ahead is already "pop2", one second more is still "pop1".
  for (const Case& c : {Case{1'000'000 - 259201, "pop1"}, Case{1'000'000 - 259200, "pop2"}, Case{1'000'000 - 86401, "pop2"},
                        Case{1'000'000 - 86400, "pop3"}, Case{1'000'000 - 1, "pop3"}, Case{1'000'000, "start"},
                        Case{1'000'999, "start"}, Case{1'001'000, "end"}}) {
    GLOBAL::t() = static_cast<std::int64_t>(c.clock);
    SCOPED_TRACE(c.clock);
    EXPECT_EQ(event->getCurrentMessage()->name, c.name);
  }
  // The clock still stands at the end of the event, so completion takes precedence over the end
  // message.
  event->progress(1);
  EXPECT_EQ(event->getCurrentMessage()->name, "reward");
}

TEST_F(EventModelTest, TheCountdownRunsToTheNextDateAndTheStoresClose) {
  event->setStartDate(10'000);
  // Before 10'000 the count runs to the start, then to the end at 11'000, then to the store's
  // close 172800 seconds later. At each date it already counts to the next one: 11'500 leaves
  // 172800 - 500 = 172300.
  for (const auto& [clock, left] : {std::pair{9'000, 1'000}, {10'000, 1'000}, {10'400, 600}, {11'000, 172800}, {11'500, 172300}}) {
    GLOBAL::t() = clock;
    EXPECT_EQ(event->timeUntilNextDate(), left) << clock;
  }
}

TEST_F(EventModelTest, CompletionShowsTheRewardOnceButCompletesEachTime) {
  event->progress(0.5);
  EXPECT_EQ(event->completions, 0);
  event->progress(1);
  // Progress above 1 is complete as well and calls onEventComplete again. The reward message has
  // been seen by then and stays away.
  event->progress(1.2);
  EXPECT_EQ(event->completions, 2);
  EXPECT_EQ(frontPages(), 1);
  EXPECT_TRUE(event->rewardMessage()->hasBeenSeen());
}

TEST_F(EventModelTest, TheRecordCarriesTheStartTheSeenRewardAndTheAwardedQuotas) {
  event->addQuota(std::make_shared<ReplayableEventQuota>(5));
  event->addQuota(std::make_shared<ReplayableEventQuota>(50));
  // A quota not yet awarded is saved as null rather than left out, which keeps the others in their
  // places for the import.
  EXPECT_EQ(event->exportData(), (Json{{"startDate", 0}, {"reward", nullptr}, {"quotas", {nullptr, nullptr}}}));
  GLOBAL::t() = 4000;
  event->setStartDate(3000);
  event->score(0);
  event->score(5);
  event->progress(1);
  EXPECT_EQ(event->exportData(),
            (Json{{"startDate", 3000}, {"reward", {{"name", "reward"}, {"seen", 4000}}}, {"quotas", {{{"dateAwarded", 4000}}, nullptr}}}));
  auto plain = std::make_shared<TestEvent>(false);
  EXPECT_EQ(plain->exportData(), (Json{{"startDate", 0}})) << "no reward message, no quotas: neither member";
}

TEST_F(EventModelTest, AnImportFillsOnlyTheCommonQuotasAndTheEndFollowsTheKind) {
  for (int q : {1, 2}) event->addQuota(std::make_shared<ReplayableEventQuota>(q));
  // There are three entries for two quotas: the first gives its date, the null leaves the second
  // at 0, and the third has no quota to go to.
  event->importData(Json{{"startDate", 500}, {"quotas", {{{"dateAwarded", 9}}, nullptr, {{"dateAwarded", 11}}}}});
  EXPECT_EQ(event->startDate(), 500);
  EXPECT_EQ(event->endDate(), 1500) << "the kind's duration";
  EXPECT_EQ(event->rewards()[0]->_dateAwarded, 9);
  EXPECT_EQ(event->rewards()[1]->_dateAwarded, 0);
  event->importData(Json{{"startDate", 500}, {"quotas", Json::array()}});
  EXPECT_EQ(event->rewards()[0]->_dateAwarded, 9) << "a shorter list changes nothing beyond it";

  // Without a start date the event is free to be offered again.
  event->importData(Json::object());
  EXPECT_EQ(event->startDate(), 0);
}

TEST_F(EventModelTest, AResetForgetsTheStartShowsTheMessagesAgainAndTellsTheServer) {
  GLOBAL::t() = 100;
  event->setStartDate(50);
  // This makes the score known, so that the rise to 40 is one that gets reported.
  event->score(0);
  event->score(40);
  for (const auto& m : event->messages()) m->viewed();
  int resets = 0;
  event->addEventListener(ReplayableEvent::RESET, [&resets](Event&) { ++resets; });
  event->reset();
  EXPECT_EQ(event->score(), 0);
  EXPECT_EQ(event->startDate(), 0);
  for (const auto& m : event->messages()) EXPECT_FALSE(m->hasBeenSeen()) << m->name;
  EXPECT_EQ(FrontPageLibrary::EVENTS()->getMessageByName("pop1"), event->messages()[0]);
  // RESET need not have been sent by the time reset() returns, so it is waited for.
  ASSERT_TRUE(waitFor([&] { return resets == 1; }));
  settle();  // the score's report may still be on its way beside the reset
  const auto sent = posts("resetevent");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["eventid"], "1");
  EXPECT_TRUE(posts("updatescore").size() == 1) << "only the rise to 40 was reported";
}

TEST_F(EventModelTest, TheLibraryHoldsTheFourEventsInOrder) {
  std::vector<std::tuple<std::uint32_t, std::string, std::int32_t, double>> seen;
  for (const auto& e : ReplayableEventLibrary::EVENTS()) {
    // With a start of 0 the end date is the bare duration: 345600 seconds are four days, 432000
    // five.
    e->setStartDate(0);
    seen.emplace_back(e->id(), e->name(), e->priority(), e->endDate());
  }
  EXPECT_EQ(seen, (decltype(seen){{1, "Rerodora Dazodoz", 100, 345600},
                                  {2, "Varuver Odizeduver", 200, 345600},
                                  {5, "Zeviduru War", 500, 432000},
                                  {7, "Rara Zadodoz", 0, 345600}}));
  // The fixed date is kept apart from the start date, which the loop above has just set to 0.
  EXPECT_EQ(ReplayableEventLibrary::ZEVIDURU_EVENT()->originalStartDate(), 1342724400);
  EXPECT_EQ(ReplayableEventLibrary::getEventByName("Zeviduru War"), ReplayableEventLibrary::ZEVIDURU_EVENT());
  EXPECT_EQ(ReplayableEventLibrary::getEventByID(7), ReplayableEventLibrary::HELL_RAISERS());
  EXPECT_EQ(ReplayableEventLibrary::getEventByID(4), nullptr);
  EXPECT_EQ(ReplayableEventLibrary::getEventByName("Rure zu ver Idov"), nullptr);
}

}  // namespace
}  // namespace qf
