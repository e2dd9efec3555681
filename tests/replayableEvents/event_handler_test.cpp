// The event handler at home: which event is offered and when it starts (the one Thursday noon
// of the coming week in the player's zone, three to seven days ahead, none before a fixed-date
// event), the server flag and the test group, the quiet time after an event, the restore of a
// saved event, the finished check and what the save carries.
#include <gtest/gtest.h>

#include "buildings/BFOUNDATION.hpp"
#include "event_fixture.hpp"
#include "platform/core/calendar.hpp"
#include "replayableEvents/ReplayableEventUI.hpp"
#include "ui/UI_BOTTOM.hpp"

namespace qf {
namespace {

using Json = value::Json;

// The changes fall 7200 seconds, two hours, into the day. In 2026 the second Sunday of March is
// the 8th, so the March cases below lie on both sides of it.
std::shared_ptr<TimeZone> eastern() {
  // Five hours behind, an hour less from the second Sunday of March to the first of November.
  return std::make_shared<RuleTimeZone>(-5 * 3600, 3600, RuleTimeZone::Change{3, 2, 0, 7200},
                                        RuleTimeZone::Change{11, 1, 0, 7200});
}
// One fixed offset without a change of clocks, so a week here is exactly 604800 seconds and the
// seven-day limit can be hit to the second.
std::shared_ptr<TimeZone> tokyo() { return std::make_shared<RuleTimeZone>(9 * 3600); }

class EventHandlerTest : public test::EventTest {
 public:
  // Public because the scenes of the offer table call it through an EventHandlerTest reference,
  // which a derived test class may not do with a protected member. The global gets the address of
  // the fixture's own hall, not a copy.
  void hallAt(int level) {
    hall._lvl.Set(level);
    GLOBAL::_bTownhall() = &hall;
  }

 protected:
  void SetUp() override {
    EventTest::SetUp();
    // This replaces the whole flag set. "ers" is the server flag without which no new event is
    // offered.
    usePage(Json{{"gamestatsb", 1}, {"ers", 1}});
    FrontPageLibrary::initialize();
    playerInTheTestGroup();
    hallAt(3);
  }
  // The global still points at the hall member, which dies with the fixture, so it is cleared
  // before the base class tears down.
  void TearDown() override {
    GLOBAL::_bTownhall() = nullptr;
    EventTest::TearDown();
  }
  // Sets the game clock to a local time in the zone.
  void at(const std::shared_ptr<TimeZone>& zone, LocalDateTime local) {
    // The clock needs the zone too: the handler looks for Thursday noon in the player's zone,
    // while GLOBAL::t() holds only the moment in UTC seconds.
    clock->setTimeZone(zone);
    GLOBAL::t() = static_cast<std::int64_t>(calendar::fromLocal(*zone, local));
  }
  std::vector<std::string> stats() const {
    std::vector<std::string> out;
    for (const Json& stat : pageCalls("kq.recordEvent"))
      out.push_back(stat[0].get<std::string>() + ":" + stat[1]["st2"].get<std::string>());
    return out;
  }
  // Every event unscheduled and none active, at home after the tutorial, in the group.
  void freshCase() {
    // Importing an empty record sets the start date back to 0, which frees the event to be offered
    // again. The events are shared library objects, so a date left by one case would otherwise
    // affect the next.
    for (const ReplayableEventPtr& e : ReplayableEventLibrary::EVENTS()) e->importData(Json::object());
    ReplayableEventHandler::removeUI();
    ReplayableEventHandler::activeEvent() = nullptr;
    GLOBAL::_flags() = Json{{"gamestatsb", 1}, {"ers", 1}};
    GLOBAL::setMode("build");
    TUTORIAL::_stage() = TUTORIAL::_endstage;
    playerInTheTestGroup();
    hallAt(3);
  }
  bool barShown() const {
    const auto& g = ReplayableEventHandler::graphic();
    if (!g) return false;
    const auto& kids = UI_BOTTOM::_children();
    return std::find(kids.begin(), kids.end(), g->eventUI()) != kids.end();
  }

  BFOUNDATION hall;
};

// A result of 0 means that there is no start. Both limits are exclusive: a Thursday noon exactly
// three days (259200 seconds) or exactly seven days (604800 seconds) ahead gives 0.
TEST_F(EventHandlerTest, TheStartIsTheComingThursdayNoonInThePlayersZone) {
  struct Case {
    const char* what;
    std::shared_ptr<TimeZone> zone;
    LocalDateTime login;
    double start;
  };
  // The east goes from five to four hours behind UTC on 8 March 2026. From Thursday 5 March 12:00
  // (17:00 UTC) to Thursday 12 March 12:00 (16:00 UTC) is therefore 601200 seconds, 3600 short of
  // seven days, and that start is in range. In Tokyo the same step is the full 604800 and gives 0.
  const Case cases[] = {
      // Thursday 12 March 2026 12:00 is daylight time in the east: 16:00 UTC.
      {"a Friday before the clocks go forward", eastern(), {2026, 3, 6, 15, 0, 0}, 1773331200},
      {"Monday morning, an hour before the limit", eastern(), {2026, 3, 9, 11, 0, 0}, 1773331200},
      {"Monday noon: exactly three days ahead", eastern(), {2026, 3, 9, 12, 0, 0}, 0},
      {"Wednesday evening: the coming Thursday is too near", eastern(), {2026, 3, 4, 20, 0, 0}, 0},
      {"Thursday noon itself: the next one is seven days ahead", tokyo(), {2026, 6, 4, 12, 0, 0}, 0},
      // Across the change the week is an hour short: the next Thursday noon is in range.
      {"Thursday noon before the clocks go forward", eastern(), {2026, 3, 5, 12, 0, 0}, 1773331200},
      {"Thursday afternoon", eastern(), {2026, 3, 5, 13, 0, 0}, 1773331200},
      // Thursday 11 June 2026 12:00 in Tokyo: 03:00 UTC.
      {"a Friday nine hours ahead of UTC", tokyo(), {2026, 6, 5, 10, 0, 0}, 1781146800},
  };
  const ReplayableEvent& event = *ReplayableEventLibrary::MONSTER_BLITZKRIEG();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    at(c.zone, c.login);
    EXPECT_EQ(ReplayableEventHandler::getPotentialStartDateForEvent(event), c.start);
  }
}

TEST_F(EventHandlerTest, NoOrdinaryStartWithinTwoWeeksBeforeAFixedDateEvent) {
  // The Zeviduru war starts on Thursday 19 July 2012 at 19:00 UTC.
  at(tokyo(), {2012, 7, 6, 10, 0, 0});  // the coming Thursday noon is seven days before it
  // That Thursday noon is 6 days and 2 hours ahead, inside the usual range, so the 0 comes only
  // from the nearness of the war.
  EXPECT_EQ(ReplayableEventHandler::getPotentialStartDateForEvent(*ReplayableEventLibrary::MONSTER_BLITZKRIEG()), 0);
  // Its own start is taken as it stands once it is a week away or nearer.
  GLOBAL::t() = 1342724400 - 604800;
  EXPECT_EQ(ReplayableEventHandler::getPotentialStartDateForEvent(*ReplayableEventLibrary::ZEVIDURU_EVENT()), 1342724400);
  EXPECT_EQ(ReplayableEventHandler::getQualifiedLiveEvent(), ReplayableEventLibrary::ZEVIDURU_EVENT());
}

TEST_F(EventHandlerTest, AHomeLoadSchedulesTheHighestQualifiedEventAndTellsTheServer) {
  at(eastern(), {2026, 3, 6, 15, 0, 0});
  ReplayableEventHandler::initialize(nullptr);
  const ReplayableEventPtr& blitz = ReplayableEventLibrary::MONSTER_BLITZKRIEG();
  ASSERT_EQ(ReplayableEventHandler::activeEvent(), blitz);
  EXPECT_EQ(blitz->startDate(), 1773331200);
  settle();
  const auto sent = posts("startevent");
  ASSERT_EQ(sent.size(), 1u);
  // The end is the start plus 345600 seconds, the event's four days. Ids and times are strings
  // here because the server's log holds form fields.
  EXPECT_EQ(sent[0], (Json{{"eventid", "2"}, {"starttime", "1773331200"}, {"endtime", std::to_string(1773331200 + 345600)}}));
  EXPECT_EQ(stats(), (std::vector<std::string>{"event_start:Varuver Odizeduver"}));
  EXPECT_TRUE(barShown());
  EXPECT_EQ(FrontPageLibrary::EVENTS()->getMessageByName("event2pop1"), blitz->messages()[0])
      << "more than three days ahead: the first promotion is on the front page";
  // With that one scheduled, the next offer is the other event the town hall qualifies for.
  EXPECT_EQ(ReplayableEventHandler::getQualifiedEvent(), ReplayableEventLibrary::VERUVA_VOVER());
}

TEST_F(EventHandlerTest, WhoIsOfferedAnEventAtAHomeLoad) {
  struct Case {
    const char* what;
    std::function<void(EventHandlerTest&)> scene;
    ReplayableEventPtr offered;
  };
  // The crawl lasts 345600 seconds, so its start is set that much before the wanted end: for 10
  // days, 864000 + 345600 = 1209600 seconds ago. Ten days is still within the quiet time, fifteen
  // is past it.
  const auto endedDaysAgo = [](int days) {
    return [days](EventHandlerTest&) {
      const ReplayableEventPtr& crawl = ReplayableEventLibrary::VERUVA_VOVER();
      crawl->setStartDate(static_cast<double>(GLOBAL::t() - days * 86400 - 345600));
    };
  };
  // Town hall 3 qualifies for two events, and the priority of 200 beats the yard crawl's 100. Each
  // later row changes one condition of the first.
  const Case cases[] = {
      {"in the group, town hall 3", [](EventHandlerTest&) {}, ReplayableEventLibrary::MONSTER_BLITZKRIEG()},
      {"town hall 2: only the yard crawl", [](EventHandlerTest& t) { t.hallAt(2); }, ReplayableEventLibrary::VERUVA_VOVER()},
      {"town hall 5: nothing", [](EventHandlerTest& t) { t.hallAt(5); }, nullptr},
      {"without the server flag", [](EventHandlerTest&) { GLOBAL::_flags().erase("ers"); }, nullptr},
      {"outside the test group", [](EventHandlerTest&) { playerInTheTestGroup(false); }, nullptr},
      {"the last event ended ten days ago", endedDaysAgo(10), nullptr},
      {"the last event ended fifteen days ago", endedDaysAgo(15), ReplayableEventLibrary::MONSTER_BLITZKRIEG()},
      {"the tutorial is not over", [](EventHandlerTest&) { TUTORIAL::_stage() = 100; }, nullptr},
      {"away from home", [](EventHandlerTest&) { GLOBAL::setMode("view"); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshCase();
    at(eastern(), {2026, 3, 6, 15, 0, 0});
    // The scene runs after freshCase, which would undo it, and after the clock is set, because
    // endedDaysAgo counts back from GLOBAL::t().
    c.scene(*this);
    ReplayableEventHandler::initialize(nullptr);
    EXPECT_EQ(ReplayableEventHandler::activeEvent(), c.offered);
  }
}

TEST_F(EventHandlerTest, ASavedActiveEventIsRestoredAndShownWithoutTheFlag) {
  GLOBAL::_flags().erase("ers");
  GLOBAL::t() = 2'000'000;
  // The end is not in the record but follows from the start: 1'900'000 + 345600 = 2'245'600, which
  // the clock of 2'000'000 has not reached. The entry under a name that no event has is passed
  // over.
  ReplayableEventHandler::initialize(Json{{"Varuver Odizeduver", {{"startDate", 1'900'000}}}, {"activeEvent", 2},
                                          {"Somebody's Event", {{"startDate", 5}}}});
  ASSERT_EQ(ReplayableEventHandler::activeEvent(), ReplayableEventLibrary::MONSTER_BLITZKRIEG());
  EXPECT_EQ(ReplayableEventLibrary::MONSTER_BLITZKRIEG()->endDate(), 1'900'000 + 345600);
  EXPECT_TRUE(barShown());
  EXPECT_TRUE(std::dynamic_pointer_cast<ReplayableEventUI>(ReplayableEventHandler::graphic()));

  // An id no event has leaves none active; a town hall out of range shows no bar.
  freshCase();
  GLOBAL::_flags().erase("ers");
  // The library's ids are 1, 2, 5 and 7. With the flag gone, nothing new is offered in place of
  // the unknown id either.
  ReplayableEventHandler::initialize(Json{{"activeEvent", 9}});
  EXPECT_EQ(ReplayableEventHandler::activeEvent(), nullptr);
  hallAt(5);
  ReplayableEventHandler::importData(Json{{"activeEvent", 2}});
  ReplayableEventHandler::addUI();
  EXPECT_FALSE(barShown());
}

TEST_F(EventHandlerTest, AnEndedEventSpeaksOnceReportsOnceAndGoesWhenTheStoreCloses) {
  const ReplayableEventPtr& blitz = ReplayableEventLibrary::MONSTER_BLITZKRIEG();
  GLOBAL::t() = 3'000'000;
  // The start lies exactly one duration back, so the event ends at this very second, and that
  // second already counts as ended.
  ReplayableEventHandler::initialize(Json{{"Varuver Odizeduver", {{"startDate", 3'000'000 - 345600}}}, {"activeEvent", 2}});
  ASSERT_TRUE(barShown());
  EXPECT_EQ(frontPages(), 1) << "the end message";
  EXPECT_TRUE(blitz->messages()[4]->hasBeenSeen());
  for (int frame = 0; frame < 50; ++frame) EventDispatcher::broadcast(events::kEnterFrame);
  EXPECT_EQ(frontPages(), 1);
  EXPECT_EQ(stats(), (std::vector<std::string>{"event_end:Varuver Odizeduver"})) << "one report for the end";
  // The store stays open for 172800 seconds, two days, after the end. The bar is still there one
  // second before that and gone when it is reached.
  GLOBAL::t() = 3'000'000 + 172799;
  EventDispatcher::broadcast(events::kEnterFrame);
  EXPECT_TRUE(barShown());
  GLOBAL::t() = 3'000'000 + 172800;
  EventDispatcher::broadcast(events::kEnterFrame);
  EXPECT_FALSE(barShown());
  EXPECT_EQ(ReplayableEventHandler::activeEvent(), nullptr);
  EXPECT_EQ(blitz->startDate(), 3'000'000 - 345600) << "kept, so it is not offered again";
}

TEST_F(EventHandlerTest, ACompletedEventKeepsItsBarUntilTheStoreCloses) {
  const ReplayableEventPtr& blitz = ReplayableEventLibrary::MONSTER_BLITZKRIEG();
  GLOBAL::t() = 1'000'000;
  ReplayableEventHandler::initialize(Json{{"Varuver Odizeduver", {{"startDate", 900'000}}}, {"activeEvent", 2}});
  // The event runs from 900'000 to 1'245'600, so it is completed while still under way. The reward
  // window comes from this call itself, before a frame has passed.
  blitz->progress(1);
  EXPECT_EQ(frontPages(), 1) << "the reward window";
  EventDispatcher::broadcast(events::kEnterFrame);
  EXPECT_EQ(frontPages(), 1) << "already seen";
  GLOBAL::t() = 900'000 + 345600 + 172799;
  EventDispatcher::broadcast(events::kEnterFrame);
  EXPECT_TRUE(barShown());
}

TEST_F(EventHandlerTest, TheSaveCarriesTheEventsOnlyInBuildModeOnTheSurface) {
  ReplayableEventHandler::activeEvent() = ReplayableEventLibrary::VERUVA_VOVER();
  ReplayableEventLibrary::VERUVA_VOVER()->setStartDate(123);
  const Json record = ReplayableEventHandler::exportData();
  EXPECT_EQ(record["activeEvent"], 1);
  EXPECT_EQ(record["Rerodora Dazodoz"]["startDate"], 123);
  for (const char* name : {"Varuver Odizeduver", "Zeviduru War", "Rara Zadodoz"}) EXPECT_TRUE(record.contains(name)) << name;
  GLOBAL::setMode("attack");
  EXPECT_TRUE(ReplayableEventHandler::exportData().is_null());
  // Build mode is set again first, so the second null is due to the yard type alone.
  GLOBAL::setMode("build");
  useYardType(EnumYardType::ASHDEEP_YARD);
  EXPECT_TRUE(ReplayableEventHandler::exportData().is_null());
}

TEST_F(EventHandlerTest, TheBarsButtonsReachTheEvent) {
  GLOBAL::t() = 1'000'000;
  ReplayableEventHandler::initialize(Json{{"Varuver Odizeduver", {{"startDate", 900'000}}}, {"activeEvent", 2}});
  const auto bar = ReplayableEventHandler::graphic()->eventUI();
  const auto start = ReplayableEventLibrary::MONSTER_BLITZKRIEG()->messages()[3];
  // At 1'000'000 the event has begun, so the start message at index 3 is the current one. It is
  // marked as seen beforehand to show that the info button does not go by that mark.
  start->viewed();
  bar->dispatchEvent(Event(IReplayableEventUI::CLICKED_INFO));
  EXPECT_EQ(frontPages(), 1) << "the help shows the current message, seen or not";
}

TEST_F(EventHandlerTest, TheSignUpPostsOnlyForAnActiveEvent) {
  // The single post counted at the end also proves that this refused call sent nothing.
  EXPECT_FALSE(ReplayableEventHandler::optInForEventEmails());
  ReplayableEventHandler::activeEvent() = ReplayableEventLibrary::VERUVA_VOVER();
  EXPECT_TRUE(ReplayableEventHandler::optInForEventEmails());
  settle();
  const auto sent = posts("emailoptin");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["eventid"], "1");
}

}  // namespace
}  // namespace qf
