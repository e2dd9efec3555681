// The events over yards the devserver loads and saves: a home load schedules an event and the
// server keeps the chosen dates, the save carries the events' record only from home, the next
// load brings it back and restores the active event, and the event routes take only gains and
// starts that fit the event.
#include <gtest/gtest.h>

#include "event_fixture.hpp"
#include "shell/JSON.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Friday 6 March 2026, 19:00 UTC; the coming Thursday noon (UTC, the fake clock's zone) is
// 12 March, 12:00.
constexpr std::int64_t kFriday = 1772823600, kThursdayNoon = 1773316800;

// Tests drive the server from two sides: through the client (openOwnYard, saveNow, openHome),
// where scheduling and saving happen as in play, and by raw requests (post, postJson), where a
// test picks the exact fields. Both act as the same owner, whose seeded yard, flag and clock SetUp
// prepares.
class EventServerTest : public test::EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    // The owner, or a later player when the owner's id falls outside the events' test group.
    while (!inTestGroup(owner.id)) owner = server.addPlayer("Wren " + std::to_string(owner.id));
    // The token is taken only after the loop, since owner may by then be another player than the
    // one the base fixture made. Token and player id must belong to the same player.
    LOGIN::token() = owner.token;
    LOGIN::_playerID() = owner.id;
    server.seedYard(owner.id, 0, yardRecord(3));
    server.control("flag", {{"name", "ers"}, {"value", "1"}});
    // From here Thursday noon is 493200 seconds away, 5 days and 17 hours, so it lies beyond the
    // three days' lead (259200 seconds) that a start needs.
    server.setClock(kFriday);
  }
  // The group check takes no id but reads the logged-in player, so this has to overwrite
  // LOGIN::_playerID(). SetUp therefore sets the id again once the loop is done.
  static bool inTestGroup(std::int64_t id) {
    LOGIN::_playerID() = id;
    return ABTest::isInTestGroup(ReplayableEventHandler::k_FLAG, ReplayableEventHandler::k_TEST_GROUP_THRESHOLD);
  }
  // A home yard with a town hall of the level, the tutorial over.
  static std::string yardRecord(int townHall) {
    // The record holds one building, type 14, at the level asked for. The stage is set to the
    // tutorial's end so that the yard counts as one past it.
    return Json{{"tutorialstage", TUTORIAL::_endstage},
                {"buildingdata", {{"0", {{"id", 0}, {"t", 14}, {"X", -70}, {"Y", 0}, {"l", townHall}}}}}}
        .dump();
  }
  // The "events" of the saves the server received, oldest first.
  std::vector<Json> savedEvents() {
    std::vector<Json> out;
    // The field is JSON text inside a form, so it is decoded separately. Saves without it are
    // skipped, which means the result can be shorter than the number of saves sent.
    for (const Json& form : test::postedForms(server, "/base/save"))
      if (form.contains("events")) out.push_back(JSON::decode(form["events"].get<std::string>()));
    return out;
  }
  // Asks for a save and drives the game until its post reaches the server. It gives up after 20
  // ticks without failing, so the caller has to check that a save arrived.
  void saveNow() {
    // Counting the earlier saves first keeps one of them from being taken for the new one.
    const std::size_t before = test::postedForms(server, "/base/save").size();
    BASE::Save(0, false, true);
    for (int i = 0; i < 20 && test::postedForms(server, "/base/save").size() == before; ++i) {
      GLOBAL::Tick();
      waitFor([] { return GameContext::current().http().pending() == 0; });
    }
  }
  // Loads and opens the main yard again, as the player comes home.
  void openHome() {
    // The flags left by the earlier load are cleared first, so that the yard is loaded as if none
    // were under way.
    BASE::_loading() = false;
    GLOBAL::_catchup() = false;
    clock->setAutoAdvance(1);
    // The old reply is emptied because the wait below takes a non-empty load object as the sign
    // that the new reply is in.
    BASE::loadObject() = Json::object();
    ASSERT_TRUE(BASE::LoadBase("", 0, 0, "build", false, EnumYardType::MAIN_YARD));
    // The wait also ends on a halt, so a failed load shows up in the next assertion and not as a
    // timeout.
    ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty() || GLOBAL::_halt(); }));
    ASSERT_FALSE(GLOBAL::_halt());
    ASSERT_GT(framesUntilOpen(), 0);
    clock->setAutoAdvance(0);
  }
  // Forgets the events' state, as a new run of the program starts without it.
  static void newRun() {
    // The library's event objects outlive a yard load. Importing an empty record is what clears
    // their dates and scores; without it the next load could seem to restore what had simply never
    // gone away.
    for (const ReplayableEventPtr& e : ReplayableEventLibrary::EVENTS()) e->importData(Json::object());
    ReplayableEventHandler::removeUI();
    ReplayableEventHandler::activeEvent() = nullptr;
  }
  // Sends an event request as the owner, with the form body written out by the test, so that
  // values the client would not send can be tried too.
  test::RawReply post(const std::string& method, const std::string& body) {
    return test::rawHttp(server.port(), "POST", "/api/v1.0.7-beta/qf/event/" + method, body,
                         {{"Authorization", "Bearer " + owner.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
  }
  // Only the body is decoded and the status is not looked at. Callers read the "error" field,
  // which is 0 when the server accepted the request.
  Json postJson(const std::string& method, const std::string& body) { return JSON::decode(post(method, body).body); }
};

TEST_F(EventServerTest, AHomeLoadSchedulesTheEventAndTheNextLoadRestoresIt) {
  openOwnYard();
  const ReplayableEventPtr& blitz = ReplayableEventLibrary::MONSTER_BLITZKRIEG();
  ASSERT_EQ(ReplayableEventHandler::activeEvent(), blitz) << "town hall 3: the waves";
  EXPECT_EQ(blitz->startDate(), kThursdayNoon);
  settle();
  const Json started = posts("startevent");
  ASSERT_EQ(started.size(), 1u);
  // Form fields arrive as text, hence the comparison with strings; the server's own record, read
  // below, holds the same dates as numbers.
  EXPECT_EQ(started[0]["starttime"], std::to_string(kThursdayNoon));
  // 345600 seconds are four days, so the event runs from Thursday noon to Monday noon.
  EXPECT_EQ(started[0]["endtime"], std::to_string(kThursdayNoon + 345600));
  const Json kept = server.control("eventrecord", {{"id", std::to_string(owner.id)}, {"eventid", "2"}})["record"];
  EXPECT_EQ(kept["starttime"], kThursdayNoon);
  EXPECT_EQ(kept["endtime"], kThursdayNoon + 345600);

  saveNow();
  ASSERT_FALSE(savedEvents().empty());
  // The record names the active event by its id, the same 2 the server's event record is asked
  // for, and keeps the event's own data under a separate text key.
  EXPECT_EQ(savedEvents().back()["activeEvent"], 2);
  EXPECT_EQ(savedEvents().back()["Varuver Odizeduver"]["startDate"], kThursdayNoon);

  // With the client's state gone, the active event and its date can only come from the server's
  // reply.
  newRun();
  openHome();
  ASSERT_TRUE(BASE::loadObject().contains("events"));
  EXPECT_EQ(ReplayableEventHandler::activeEvent(), blitz);
  EXPECT_EQ(blitz->startDate(), kThursdayNoon);
  ASSERT_TRUE(ReplayableEventHandler::graphic()) << "its bar, counting down to the start";
  settle();
  // The posts are counted over the whole test, so one means that the second load added none.
  EXPECT_EQ(posts("startevent").size(), 1u) << "restored, not scheduled again";
}

TEST_F(EventServerTest, OnlyTheMainYardsSavesKeepTheEventsAndOnlyOwnLoadsHaveThem) {
  // Despite its name the helper posts to whatever path it is given; the loads below use it as
  // well.
  auto save = [&](const std::string& path, const std::string& body) {
    return test::rawHttp(server.port(), "POST", path, body,
                         {{"Authorization", "Bearer " + owner.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
  };
  const std::string home = R"({"activeEvent":1,"Rerodora Dazodoz":{"startDate":5}})";
  ASSERT_EQ(save("/base/save", "baseid=0&basesaveid=0&events=" + home).status, 200);
  // Both later saves carry an empty record, one for base 5 and one for base 0 by the other save
  // route. If either were kept, the load below would return {} in place of the first save's
  // record.
  ASSERT_EQ(save("/base/save", "baseid=5&basesaveid=0&events={}").status, 200);
  ASSERT_EQ(save("/api/v1.0.7-beta/qf/base/save", "baseid=0&basesaveid=0&events={}").status, 200);
  const Json own = JSON::decode(save("/base/load", "baseid=0&type=build").body);
  EXPECT_EQ(own["events"], JSON::decode(home));
  const auto other = server.addPlayer("Host");
  server.seedYard(other.id, 0, yardRecord(2));
  const Json visit = JSON::decode(save("/base/load", "baseid=0&type=view&userid=" + std::to_string(other.id)).body);
  EXPECT_FALSE(visit.contains("events")) << "another player's load carries none";
}

TEST_F(EventServerTest, TheServerSumsTheGainsAndRefusesWhatDoesNotFit) {
  struct Case {
    const char* what;
    const char* method;
    std::string body;
    bool accepted;
  };
  const std::string start = std::to_string(kThursdayNoon), end = std::to_string(kThursdayNoon + 345600);
  // The order matters, because the server keeps its state from case to case. The first gain is
  // refused with no start on record; the last one is refused although the start was just accepted,
  // as the clock still stands at Friday. The early start is 2 days and 23 hours ahead and keeps
  // the right length of four days, so only its lead is wrong.
  const Case cases[] = {
      {"a gain before the event started", "updatescore", "eventid=2&delta=3&saveid=1", false},
      {"a start three days ahead or less", "startevent",
       "eventid=2&starttime=" + std::to_string(kFriday + 259200 - 3600) + "&endtime=" + std::to_string(kFriday + 259200 - 3600 + 345600),
       false},
      {"a running time the event does not have", "startevent",
       "eventid=2&starttime=" + start + "&endtime=" + std::to_string(kThursdayNoon + 100), false},
      {"an event nobody runs", "startevent", "eventid=9&starttime=" + start + "&endtime=" + end, false},
      {"the war on another date", "startevent", "eventid=5&starttime=" + start + "&endtime=" + std::to_string(kThursdayNoon + 432000), false},
      {"the chosen start", "startevent", "eventid=2&starttime=" + start + "&endtime=" + end, true},
      {"a gain before the start date", "updatescore", "eventid=2&delta=3&saveid=1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Json reply = postJson(c.method, c.body);
    EXPECT_EQ(reply["error"] == 0, c.accepted) << reply.dump();
  }
  // Ten seconds past the accepted start, gains begin to count.
  server.setClock(kThursdayNoon + 10);
  // Only the accepted gains add up: 3 + 2.5 = 5.5. Neither the loss nor the "nan" may change the
  // sum.
  const Case gains[] = {
      {"a gain", "updatescore", "eventid=2&delta=3&saveid=1", true},
      {"a loss", "updatescore", "eventid=2&delta=-1&saveid=2", false},
      {"no number", "updatescore", "eventid=2&delta=nan&saveid=2", false},
      {"another gain", "updatescore", "eventid=2&delta=2.5&saveid=3", true},
  };
  for (const Case& c : gains) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(postJson(c.method, c.body)["error"] == 0, c.accepted);
  }
  EXPECT_EQ(postJson("geteventscore", "eventid=2")["score"], 5.5);
  EXPECT_EQ(postJson("updatescore", "eventid=2&delta=1&saveid=4")["score"], 6.5) << "the reply holds the sum";
  // One second more than two days (172800) after the event's end, when a gain that would otherwise
  // fit is refused.
  server.setClock(kThursdayNoon + 345600 + 172801);
  EXPECT_NE(postJson("updatescore", "eventid=2&delta=1&saveid=5")["error"], 0) << "the store has closed";

  EXPECT_EQ(postJson("resetevent", "eventid=2")["error"], 0);
  EXPECT_EQ(postJson("geteventscore", "eventid=2")["score"], 0);
  EXPECT_EQ(postJson("emailoptin", "eventid=2")["error"], 0);
  EXPECT_TRUE(server.control("eventrecord", {{"id", std::to_string(owner.id)}, {"eventid", "2"}})["record"].contains("emailoptin"));
  // The control route sets the score directly. It works here although the clock is past the time
  // for gains.
  server.control("eventscore", {{"id", std::to_string(owner.id)}, {"eventid", "2"}, {"score", "40"}});
  EXPECT_EQ(postJson("geteventscore", "eventid=2")["score"], 40);
}

}  // namespace
}  // namespace qf
