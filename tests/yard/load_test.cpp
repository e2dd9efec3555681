// The yard load against the devserver: the request, the reply's fields reaching the hub and
// the yard model, the failures, and the update records the reply carries.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ai/WMATTACK.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "effects/ParticleText.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/core/settings.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/stage.hpp"
#include "platform/net/http.hpp"
#include "platform/text/text_field.hpp"
#include "player/Player.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "shell/MESSAGE.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "store/STORE.hpp"
#include "support/devserver_process.hpp"
#include "support/english.hpp"
#include "support/whole_texts.hpp"
#include "support/game_roots.hpp"
#include "support/popups.hpp"
#include "support/wait_limit.hpp"
#include "ui/POPUPS.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "yard/BaseLoadReply.hpp"
#include "yard/UPDATES.hpp"
#include "yard_fixture.hpp"

namespace qf {
namespace {

using Json = json::Json;

// A test stores a yard record on the devserver with seed(), starts a load through BASE, and polls
// the HTTP client until the reply has had its effect. It then compares the state of BASE, GLOBAL
// and the other modules, and often the requests that the server logged. The server belongs to the
// fixture, so its records outlive a GameContext::reset() in the middle of a test.
class LoadTest : public test::YardTest {
 protected:
  // May be called again after GameContext::reset() to act as a fresh client. Each call adds
  // another player and overwrites playerId, the token and the player id, so a test that goes back
  // to an earlier player must put those three back itself.
  void SetUp() override {
    YardTest::SetUp();
    qf::test::pointGameAtServer(server);
    stage = qf::test::stageWithRoot();
    auto p = server.addPlayer("Ann");
    playerId = p.id;
    LOGIN::token() = p.token;
    LOGIN::_playerID() = p.id;
  }

  // Stores the record for whoever playerId names at that moment. A later call replaces the earlier
  // record: seeding an empty object after a null "lockerdata" makes the field come back in the
  // next reply. The root chooses between the main yard and the Ashdeep one.
  void seed(const Json& record, const std::string& root = "base") {
    server.control("yard", {{"userid", std::to_string(playerId)}, {"record", record.dump()}, {"root", root}});
  }
  // Polls the client's requests until the condition holds or a few seconds pass.
  static bool waitFor(const std::function<bool()>& done) {
    auto until = qf::test::waitLimit(std::chrono::seconds(5));
    // Replies are taken in only while the client is polled, so sleeping here instead would never
    // see one. The limit runs on the steady clock, which server.setClock() does not touch.
    while (!done() && std::chrono::steady_clock::now() < until)
      GameContext::current().http().poll(std::chrono::milliseconds(5));
    // Asked once more after the loop, so a condition met by the very last poll still counts.
    return done();
  }
  // Loads the player's own yard and waits for its reply to be read.
  void loadOwnYard() {
    // A failed ASSERT here leaves only this helper, and the calling test goes on to its own
    // checks.
    ASSERT_TRUE(BASE::LoadBase());
    // A load can end in three ways: a reply that was read, a message, or a halt. loadObject()
    // keeps the previous reply, so a second use in one test must empty it first, or the wait would
    // end at once.
    ASSERT_TRUE(
        waitFor([] { return !BASE::loadObject().empty() || message() != nullptr || GLOBAL::_halt(); }));
  }
  Json loadForms(const std::string& path) { return qf::test::postedForms(server, path); }
  static std::shared_ptr<MESSAGE> message() {
    if (!GLOBAL::_layerTop()) return nullptr;
    // Messages that are no longer shown may still be children of the layer, so shown() is asked as
    // well as the type.
    for (const auto& c : GLOBAL::_layerTop()->children())
      if (auto m = std::dynamic_pointer_cast<MESSAGE>(c); m && m->shown()) return m;
    return nullptr;
  }
  static std::string messageText() {
    auto m = message();
    // No message gives an empty text, so a comparison with the expected wording fails instead of
    // reading through null.
    return m ? m->child<TextField>("tMessage")->text() : "";
  }
  // What cuts the shown message's text, "" when it shows whole.
  static std::string messageCut() {
    auto m = message();
    // An absent message must not pass for one that shows whole, hence a text other than the empty
    // one.
    return m ? test::cutOf(*m->child<TextField>("tMessage")) : "no message";
  }

  test::DevServer server;
  StagePtr stage;
  std::int64_t playerId = 0;
};

TEST_F(LoadTest, OwnYardRequestCarriesEmptyUserZeroBaseAndBuildMode) {
  // Starting from another mode proves that the load itself asks for "build" and sets it, rather
  // than finding it already there.
  GLOBAL::setMode("view");
  loadOwnYard();
  Json forms = loadForms("/base/load");
  ASSERT_EQ(forms.size(), 1u);
  // The player's own yard is named by nobody and nothing: the user is left empty and the base is
  // 0. Form values arrive as text, so numbers are compared as strings.
  EXPECT_EQ(forms[0]["userid"], "");
  EXPECT_EQ(forms[0]["baseid"], "0");
  EXPECT_EQ(forms[0]["type"], "build");
  EXPECT_FALSE(forms[0].contains("cellid"));
  EXPECT_EQ(GLOBAL::mode(), "build");
}

TEST_F(LoadTest, NewPlayerGetsAnEmptyMainYard) {
  server.setClock(5000000);
  loadOwnYard();
  // An empty object is a valid answer and loads as an empty yard; a null in its place is treated
  // as a failed load.
  EXPECT_EQ(BASE::loadObject()["buildingdata"], Json::object());
  // With no earlier save to catch up from, the last processed time and the current time both equal
  // the server's clock.
  EXPECT_EQ(BASE::_lastProcessed(), 5000000);
  EXPECT_EQ(BASE::_currentTime(), 5000000);
  EXPECT_EQ(message(), nullptr);
}

TEST_F(LoadTest, ReplyFieldsReachTheHubAndTheYardModel) {
  server.setClock(2000000);
  // Many fields carry an edge case. The save is 3 days (259200 seconds) old, beyond the 172800
  // that the catch-up goes back, so processing starts at 1827200. r1 has a fraction that is cut to
  // 1500, "b13" is stored zero times and must not appear, quest UC100 comes back as UC12, and the
  // champion list, itself JSON inside a string, names type 2 twice but yields two champions. Two
  // attacks by the same fbid become one entry with count 2 and last time 20.
  seed(Json{{"savetime", 2000000 - 3 * 86400},
            {"baseid", 0},
            {"basename", "Fen"},
            {"baseseed", 77},
            {"id", 912},
            {"fbid", 4242},
            {"basevalue", nullptr},
            {"points", 1200},
            {"credits", 35},
            {"unreadmessages", 4},
            {"resources", Json{{"r1", 1500.7}, {"r2", 20}, {"r3", 30}, {"r4", 40}}},
            {"iresources", Json{{"r1", 5}, {"r2", 6}, {"r3", 7}, {"r4", 8}, {"r1max", 900}}},
            {"lastupdate", 77},
            {"mushrooms", Json{{"l", Json::array({Json::array({1, 10, 12})})}, {"s", 1999000}}},
            {"buildingdata", Json{{"1", Json{{"t", 14}, {"X", 0}, {"Y", 0}, {"l", 2}}}}},
            {"buildinghealthdata", Json{{"1", 900}}},
            {"buildingresources",
             Json{{"t", 2000000 - 100}, {"b5", Json{{"r1", 10}, {"r2", 20}, {"r3", 0}, {"r4", 0}}}}},
            {"researchdata", Json{{"b12", 2}, {"bl12", 3}, {"b13", 0}}},
            {"stats", Json{{"other", Json{{"mute", 1}}}, {"mp", 4}}},
            {"fan", 1},
            {"installsgenerated", 3},
            {"lockerdata", Json{{"C1", 1}}},
            {"quests", Json{{"UC100", 1}}},
            {"storedata", Json{{"BEW", Json{{"q", 1}}}}},
            {"tutorialstage", 30},
            {"name", "Ann"},
            {"champion", R"([{"t":1},{"t":2},{"t":2,"l":9}])"},
            {"attacks", Json::array({Json{{"fbid", 8}, {"name", "Bo"}, {"starttime", 10}},
                                     Json{{"fbid", 8}, {"name", "Bo"}, {"starttime", 20}}})}});
  // The language is set before the load because the attack window made during it is compared with
  // the English text below.
  test::useEnglish();
  loadOwnYard();
  ASSERT_EQ(message(), nullptr) << messageText();

  // Everything is turned into a double so that one table can hold ids, amounts and texts; a text
  // comparison becomes 1 or 0. The numbers are small whole ones, which a double holds exactly.
  struct Case {
    const char* what;
    double actual;
    double expected;
  };
  const Case cases[] = {
      // identity
      {"basename", BASE::_baseName() == "Fen" ? 1.0 : 0.0, 1},
      {"baseseed", static_cast<double>(BASE::_baseSeed()), 77},
      {"id", static_cast<double>(BASE::_lastSaveID()), 912},
      {"fbid", BASE::_loadedFBID(), 4242},
      {"userid", static_cast<double>(BASE::_userID()), static_cast<double>(playerId)},
      {"owner name", BASE::_ownerName() == "Ann" ? 1.0 : 0.0, 1},
      // time: the catch-up starts at most two days back
      {"last processed", static_cast<double>(BASE::_lastProcessed()), 2000000 - 172800},
      {"current time", static_cast<double>(BASE::_currentTime()), 2000000},
      // resources and value
      {"r1 rounded down", static_cast<double>(BASE::_resources().get(1)), 1500},
      {"r4", static_cast<double>(BASE::_resources().get(4)), 40},
      {"home r1", static_cast<double>(GLOBAL::_resources()->get("r1")), 1500},
      {"ashdeep r3", static_cast<double>(BASE::_iresources().get(3)), 7},
      {"ashdeep cap", BASE::_iresources().cap(1), 900},
      {"credits", static_cast<double>(GLOBAL::_credits().Get()), 35},
      {"points", BASE::_basePoints(), 1200},
      {"unread", static_cast<double>(GLOBAL::_unreadMessages()), 4},
      {"last update id", static_cast<double>(UPDATES::_lastUpdateID()), 77},
      // outpost income
      {"income r1", static_cast<double>(BASE::_GIP().get(1)), 10},
      {"income r2", static_cast<double>(BASE::_GIP().get(2)), 20},
      {"income time", static_cast<double>(BASE::_lastProcessedGIP()), 2000000 - 100},
      // stored buildings and mushrooms
      {"stored count",
       BASE::_buildingsStored().count("b12") ? static_cast<double>(BASE::_buildingsStored()["b12"].Get())
                                             : -1,
       2},
      {"stored zero skipped", static_cast<double>(BASE::_buildingsStored().count("b13")), 0},
      {"mushrooms", static_cast<double>(BASE::_mushroomList().size()), 1},
      {"last mushroom", static_cast<double>(BASE::_lastSpawnedMushroom()), 1999000},
      // progress
      {"tutorial stage", static_cast<double>(TUTORIAL::_stage()), 30},
      {"other stats", static_cast<double>(GLOBAL::StatGet("mute")), 1},
      // the installs the server counted, not a made-up number that completes every invitation quest
      {"installs", static_cast<double>(BASE::_installsGenerated()), 3},
      {"invites counter", static_cast<double>(QUESTS::counter("bonus_invites")), 3},
      {"fan counter", static_cast<double>(QUESTS::counter("bonus_fan")), 1},
      {"fan itself", static_cast<double>(BASE::_isFan()), 0},
      {"mushrooms picked", static_cast<double>(QUESTS::counter("mushroomspicked")), 4},
      {"quest renamed", QUESTS::_completed().contains("UC12") ? 1.0 : 0.0, 1},
      {"locker", CREATURELOCKER::_lockerData().contains("C1") ? 1.0 : 0.0, 1},
      {"creature table", static_cast<double>(CREATURELOCKER::_creatures().size()), 28},
      {"store", STORE::owns("BEW") ? 1.0 : 0.0, 1},
      {"champions taken", static_cast<double>(BASE::_guardianData().size()), 2},
      {"second champion frozen", static_cast<double>(BASE::_guardianData().at(1)->status), 1},
      {"attackers grouped", static_cast<double>(BASE::_attackerArray().size()), 1},
      {"attack count", BASE::_attackerArray().at(0)["count"].get<double>(), 2},
      {"last attack", BASE::_attackerArray().at(0)["lastTime"].get<double>(), 20},
  };
  // EXPECT keeps the loop going, so one run names every field that went wrong.
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
  // One window for the attacker who came twice, then the well-defended window: the yard held.
  const auto& windows = test::popupWindows();
  // Stops the test here if the count differs, as both entries are indexed below.
  ASSERT_EQ(windows.size(), 2u);
  auto text = std::dynamic_pointer_cast<DisplayObjectContainer>(windows[0])->getChildByName("tA");
  ASSERT_NE(text, nullptr);
  // Only v1 and v2 are filled in, so the text is compared up to the "#v3#" placeholder. rfind with
  // position 0 asks whether the window's text starts with that part.
  const std::string said = test::english("pop_attackedyouxtimes", {{"v1", "Bo"}, {"v2", "2"}});
  EXPECT_EQ(std::dynamic_pointer_cast<TextField>(text)->text().rfind(said.substr(0, said.find("#v3#")), 0), 0u)
      << std::dynamic_pointer_cast<TextField>(text)->text();
  auto held = std::dynamic_pointer_cast<clips::LibraryClip>(windows[1]);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->artName(), "popup_defense");
  EXPECT_FALSE(std::isnan(BASE::_baseValue()));  // the reply had no "basevalue"
  EXPECT_EQ(BASE::loadObject()["basename"], "Fen");
}

TEST_F(LoadTest, MissingLockerDataShowsTheErrorAndRetries) {
  seed(Json{{"lockerdata", nullptr}});
  loadOwnYard();
  EXPECT_EQ(messageText(), test::english("err_loading_base"));
  EXPECT_EQ(messageCut(), "");
  // The flag must be down for the retry to work, because a load asked for while one is under way
  // is ignored.
  EXPECT_FALSE(BASE::_loading());
  EXPECT_EQ(PLEASEWAIT::_mc(), nullptr);

  // The record is mended before the button's action runs, so the retry receives the locker data
  // and the server ends with two requests.
  seed(Json::object());
  message()->Action();
  ASSERT_TRUE(waitFor([] { return BASE::loadObject().contains("lockerdata"); }));
  EXPECT_EQ(loadForms("/base/load").size(), 2u);
}

TEST_F(LoadTest, ReplyWithoutBuildingRecordsEndsOnTheLoadErrorNotAWaitBox) {
  // Null differs from the empty object that a new player gets: that one opens a yard, this one
  // ends the load.
  seed(Json{{"buildingdata", nullptr}});
  loadOwnYard();
  EXPECT_EQ(messageText(), test::english("err_loading_base"));
  EXPECT_EQ(messageCut(), "");
  EXPECT_FALSE(BASE::_loading());
  EXPECT_EQ(PLEASEWAIT::_mc(), nullptr);
  EXPECT_TRUE(InstanceManager::getInstancesByClass<BFOUNDATION>().empty());  // no starter yard

  seed(Json::object());
  message()->Action();
  // Here buildings are the sign of success, since the failed load left none behind.
  ASSERT_TRUE(waitFor([] { return !InstanceManager::getInstancesByClass<BFOUNDATION>().empty(); }));
  EXPECT_EQ(message(), nullptr);
}

// A reply with more records than any yard holds is refused on the load's error road at once,
// instead of holding the game while it builds them.
TEST_F(LoadTest, AReplyWithMoreBuildingRecordsThanAYardHoldsEndsOnTheLoadError) {
  // Keys run from 0 to the limit inclusive, one record too many. With a limit of 3 they would be
  // 0, 1, 2 and 3; erasing key 3 later leaves exactly three, which must load.
  Json records = Json::object();
  records["0"] = Json{{"id", 0}, {"t", 14}, {"X", -70}, {"Y", 0}, {"l", 1}};
  for (std::int64_t i = 1; i <= BASE::k_MAX_BUILDING_RECORDS; ++i)
    records[std::to_string(i)] = Json{{"id", i}, {"t", 17}, {"X", 0}, {"Y", 0}, {"l", 1}};
  seed(Json{{"buildingdata", records}});
  loadOwnYard();
  EXPECT_EQ(messageText(), test::english("err_loading_base"));
  EXPECT_EQ(messageCut(), "");
  EXPECT_FALSE(BASE::_loading());
  EXPECT_EQ(PLEASEWAIT::_mc(), nullptr);
  // The count is refused before the first building is made, so nothing has to be taken down again.
  EXPECT_TRUE(InstanceManager::getInstancesByClass<BFOUNDATION>().empty()) << "nothing built";

  // As many as a yard may hold load as they are.
  records.erase(std::to_string(BASE::k_MAX_BUILDING_RECORDS));
  seed(Json{{"buildingdata", records}});
  message()->Action();
  ASSERT_TRUE(waitFor([] { return !InstanceManager::getInstancesByClass<BFOUNDATION>().empty(); }));
  EXPECT_EQ(message(), nullptr);
}

// The town-hall limits only leave types the town hall has an allowance for; a sign has none.
TEST_F(LoadTest, ASignStaysThroughOpeningSavingAndASecondLoad) {
  const std::int64_t now = 5000000;
  server.setClock(now);
  seed(Json{{"savetime", now},
            {"buildingdata",
             {{"0", {{"id", 0}, {"t", 14}, {"X", -70}, {"Y", 0}, {"l", 1}}},
              {"1", {{"id", 1}, {"t", 52}, {"X", 60}, {"Y", 0}, {"cT", now - 100}}}}}});
  clock->setAutoAdvance(1);
  // Counts over a snapshot of the buildings; the comparison adds 1 for each of type 52 and 0 for
  // the rest.
  auto signs = [] {
    int n = 0;
    for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>()) n += b->_type == 52;
    return n;
  };
  loadOwnYard();
  ASSERT_EQ(message(), nullptr);
  EXPECT_EQ(signs(), 1);
  // The catch-up advances on frame events. The bound of 1000 turns one that never ends into a
  // failed assertion instead of a hanging test.
  for (int i = 0; i < 1000 && GLOBAL::_catchup(); ++i) EventDispatcher::broadcast(events::kEnterFrame);
  ASSERT_FALSE(GLOBAL::_catchup());
  // Counted again because the sign has to survive the catch-up as well as the reading of the
  // reply.
  EXPECT_EQ(signs(), 1);

  BASE::Save(0, false, true);
  ASSERT_TRUE(waitFor([] { return BASE::saveSettled(); }));
  const Json saves = loadForms("/base/save");
  ASSERT_EQ(saves.size(), 1u);
  // The form carries the building records as JSON text inside a field, so they are parsed a second
  // time.
  const Json records = Json::parse(saves[0]["buildingdata"].get<std::string>());
  ASSERT_TRUE(records.contains("1"));
  EXPECT_EQ(records["1"]["t"], 52);

  ASSERT_TRUE(BASE::LoadBase());
  ASSERT_TRUE(waitFor([] { return !InstanceManager::getInstancesByClass<BFOUNDATION>().empty(); }));
  EXPECT_EQ(message(), nullptr);
  EXPECT_EQ(signs(), 1);
}

// A load goes after the saves the yard owes: one on the wire and one asked while it flew (a
// building finished); and an attack on the second map after a save of the yard it leaves,
// asked or not (a monster hatched asks none). Else the yard left behind, and the attack that
// carries its monsters, hold what the server never saw.
TEST_F(LoadTest, TheSavesTheYardOwesGoBeforeALoad) {
  // onTheWire means that a save is already travelling when the load is asked for; asked means that
  // another one has been requested but not sent. The two are independent, and the expected number
  // of saves follows from onTheWire.
  struct Case {
    const char* name;
    bool onTheWire;
    bool asked;
    const char* mode;
  };
  const auto neighbour = server.addPlayer("Moss");
  seed(Json{{"buildingdata", {{"0", {{"id", 0}, {"t", 14}, {"X", -70}, {"Y", 0}, {"l", 1}}}}}});
  loadOwnYard();
  for (const Case& c : {Case{"asked while one was on the wire", true, true, "build"},
                        Case{"an attack on the second map, none asked", false, false, "attack"},
                        Case{"an attack on the second map, asked and not yet sent", false, true, "attack"}}) {
    SCOPED_TRACE(c.name);
    // Keeps the order of the server's log but only saves and loads, so other requests cannot
    // disturb the comparison.
    const auto paths = [&] {
      std::vector<std::string> out;
      for (const auto& e : server.log())
        if (e["path"] == "/base/save" || e["path"] == "/base/load") out.push_back(e["path"].get<std::string>());
      return out;
    };
    // The yard open, its catch-up over (the last case's load is this one's yard).
    for (int i = 0; i < 1000 && (GLOBAL::_catchup() || BASE::_loading()); ++i) {
      // Polling brings the reply that ends the loading and the frame event drives the catch-up;
      // the loop waits for both, so both are needed on each turn.
      GameContext::current().http().poll(std::chrono::milliseconds(1));
      EventDispatcher::broadcast(events::kEnterFrame);
    }
    ASSERT_FALSE(GLOBAL::_catchup());
    if (!c.asked) {
      // The yard saved as it stands: nothing is owed.
      BASE::Save(0, false, true);
      // Once this save has settled, a save seen later in the case can only come from the attack
      // load itself.
      ASSERT_TRUE(waitFor([] { return BASE::saveSettled(); }));
    }
    // Taken after the settling save, so that one is not counted among the case's own requests.
    const std::size_t before = paths().size();

    if (c.onTheWire) {
      BASE::Save(0, false, true);
      // Makes sure that the first save really is in flight; otherwise the request below would not
      // be the second one owed.
      ASSERT_TRUE(BASE::_saving());
    }
    if (c.asked) BASE::Save();
    const bool attack = std::string(c.mode) == "attack";
    // With map version 2 the attack is accepted although this test sets up no flinger.
    if (attack) MapRoomManager::instance().setMapRoomVersion(2);
    ASSERT_TRUE(BASE::LoadBase("", attack ? static_cast<double>(neighbour.id) : 0, 0, c.mode));
    // In the first case the travelling save is followed by the one asked meanwhile, and then by
    // the load. In the attack cases a single save goes ahead, whether it was asked for or not.
    const std::vector<std::string> expected =
        c.onTheWire ? std::vector<std::string>{"/base/save", "/base/save", "/base/load"}
                    : std::vector<std::string>{"/base/save", "/base/load"};
    const auto since = [&] {
      const std::vector<std::string> all = paths();
      // The minimum keeps the start of the range inside the list, should the log be shorter than
      // before.
      return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end());
    };
    // Until the load has gone (first or last).
    ASSERT_TRUE(waitFor([&] {
      const std::vector<std::string> sent = since();
      // A load that wrongly went first also ends the wait, being the last entry at that moment;
      // the comparison below then shows the missing saves.
      return !sent.empty() && sent.back() == "/base/load" && !BASE::_saving();
    })) << since().size();
    EXPECT_EQ(since(), expected);
  }
}

// An open second map has emptied the yard: an attack launched from it goes without a save,
// even one asked while the map stood open, since a save then would store the emptied yard.
TEST_F(LoadTest, AnAttackFromAnOpenMapSendsNoSaveOfTheEmptiedYard) {
  const auto neighbour = server.addPlayer("Moss");
  seed(Json{{"buildingdata", {{"0", {{"id", 0}, {"t", 14}, {"X", -70}, {"Y", 0}, {"l", 1}}}}}});
  loadOwnYard();
  for (int i = 0; i < 1000 && (GLOBAL::_catchup() || BASE::_loading()); ++i) {
    GameContext::current().http().poll(std::chrono::milliseconds(1));
    EventDispatcher::broadcast(events::kEnterFrame);
  }
  ASSERT_FALSE(GLOBAL::_catchup());
  BASE::Save(0, false, true);
  ASSERT_TRUE(waitFor([] { return BASE::saveSettled(); }));
  // This counts the entire log, not only saves and loads, because since() below uses it as an
  // index into the unfiltered entries.
  const std::size_t before = server.log().size();

  MapRoomManager::instance().setMapRoomVersion(2);
  // The map is marked open before the yard is emptied and the save is asked for, so both happen in
  // the state under test.
  MapRoomManager::instance().isOpen = true;
  BASE::Cleanup();
  BASE::Save();  // asked while the map stands open
  ASSERT_TRUE(BASE::LoadBase("", static_cast<double>(neighbour.id), 0, "attack"));
  const auto since = [&] {
    std::vector<std::string> out;
    const Json log = server.log();
    for (std::size_t i = before; i < log.size(); ++i)
      if (log[i]["path"] == "/base/save" || log[i]["path"] == "/base/load") out.push_back(log[i]["path"].get<std::string>());
    return out;
  };
  ASSERT_TRUE(waitFor([&] { return !since().empty() && since().back() == "/base/load"; }));
  // Exactly one request: neither the save asked for above nor the one that an attack normally
  // sends ahead has gone out.
  EXPECT_EQ(since(), std::vector<std::string>{"/base/load"});
  // Asks the server directly with the player's own token, because the client is now busy with the
  // neighbour's yard. Record "0" in the answer shows that the stored yard was not overwritten by
  // the emptied one.
  const test::RawReply own = test::rawHttp(server.port(), "POST", "/base/load", "baseid=0",
                               {{"Authorization", "Bearer " + LOGIN::token()},
                                {"Content-Type", "application/x-www-form-urlencoded"}});
  EXPECT_TRUE(json::decode(own.body)["buildingdata"].contains("0")) << own.body;
}

TEST_F(LoadTest, ALoadStartsWithoutThePreviousYardsRaidHistoryAndFloatingNumbers) {
  seed(Json{{"aiattacks", {{"lastattack", 123}}}});
  loadOwnYard();
  // Confirms that the first history did arrive; otherwise the 0 expected after the second load
  // would prove nothing.
  ASSERT_EQ(WMATTACK::_history()["lastattack"], 123);

  seed(Json{{"aiattacks", nullptr}});  // a reply without a raid history
  // Any count other than 0 would do; it makes the reset by the next load visible.
  ParticleText::_currentCount() = 7;
  // The flag and the old reply are cleared by hand, so the next load is not ignored and its wait
  // does not end on the previous yard's data.
  BASE::_loading() = false;
  BASE::loadObject() = Json::object();
  loadOwnYard();
  EXPECT_TRUE(BASE::loadObject().contains("basename"));
  // A fresh history: the previous yard's last raid is gone, this is its first session.
  EXPECT_EQ(WMATTACK::_history()["lastattack"], 0);
  EXPECT_EQ(WMATTACK::_history()["sessionsSinceLastAttack"], 1);
  EXPECT_EQ(ParticleText::_currentCount(), 0);
}

TEST_F(LoadTest, ATakenOverYardOpensWithTwelveHoursOfPeaceFromWildMonsters) {
  clock->setAutoAdvance(1);
  seed(Json{{"aiattacks", {{"lastattack", 123}, {"nextAttack", 500}}}});
  // Set before the load, which uses it up: it is back at 0 once the yard is open, so a later
  // opening does not grant the peace again.
  BASE::_takeoverFirstOpen() = 1;
  BASE::_takeoverPreviousOwnersName() = "Rival";
  loadOwnYard();
  for (int i = 0; i < 1000 && GLOBAL::_catchup(); ++i) EventDispatcher::broadcast(events::kEnterFrame);
  ASSERT_FALSE(GLOBAL::_catchup());
  EXPECT_EQ(BASE::_takeoverFirstOpen(), 0);
  // The raid scheduler reads "lastattack": the peace is written where it looks.
  const Json& history = WMATTACK::_history();
  EXPECT_FALSE(history.contains("lastAttack")) << history.dump();
  // Twelve hours are 43200 seconds. The clock moves on between the writing and this check, so 200
  // seconds of slack are allowed. A missing key reads as 0 and fails the comparison.
  EXPECT_GE(history.value("lastattack", Json(0)).get<double>(), static_cast<double>(GLOBAL::Timestamp() + 43000));
  // The seeded value of 500 must be gone too, not merely left beside the new peace.
  EXPECT_FALSE(history.contains("nextAttack")) << history.dump();
  EXPECT_EQ(history["sessionsSinceLastAttack"], 0);
}

TEST_F(LoadTest, TheAcademyOfTheReplyGivesTheLevelsAndTheNextLoadReleasesTheMonsters) {
  // The time in the reply is a remaining duration: 3600 becomes an end time of Timestamp() + 3600.
  // The entry for C100 is dropped on the way in.
  seed(Json{{"academy", {{"C1", {{"level", 3}, {"time", 3600}}}, {"C100", {{"level", 4}}}}}});
  loadOwnYard();
  ASSERT_TRUE(GLOBAL::player());
  const auto& academy = GLOBAL::player()->m_upgrades;
  ASSERT_TRUE(academy.contains("C1"));
  EXPECT_EQ(academy.at("C1").level, 3);
  EXPECT_EQ(academy.at("C1").time, GLOBAL::Timestamp() + 3600);
  EXPECT_FALSE(academy.contains("C100"));
  EXPECT_EQ(CREATURES::GetProperty("C1", "health"), 240);
  EXPECT_EQ(CREATURES::GetProperty("C1", "health", 0, false), 240) << "at home the attacker is the owner";
  // C12 has no entry in the seeded academy, so its health is read without an upgrade from there.
  EXPECT_EQ(CREATURES::GetProperty("C12", "health"), 4160);

  MonsterBase* monster = CREEPS::Spawn("C1", nullptr, "wander", {0, 0}, 0);
  ASSERT_TRUE(monster);
  // The handle, not the raw pointer, is asked after the load, because it turns null when the
  // monster is released.
  const MonsterHandle handle(monster);
  // Noted after the first spawn. The load empties the list but not this counter, so the next
  // monster gets id + 1 and no earlier id is given out twice.
  const int id = CREEPS::_creepID();
  BASE::_loading() = false;
  BASE::loadObject() = Json::object();
  loadOwnYard();
  EXPECT_EQ(handle.get(), nullptr) << "the load released the last yard's monsters";
  EXPECT_TRUE(CREEPS::_creeps().empty());
  ASSERT_TRUE(CREEPS::Spawn("C1", nullptr, "wander", {0, 0}, 0));
  EXPECT_EQ(CREEPS::_creepID(), id + 1) << "ids go on rising";
}

TEST_F(LoadTest, ReplyThatIsNoJsonShowsTheLoadingErrorToo) {
  test::DevServer::Fault garbage;
  garbage.garbage = true;
  // Only one reply is spoiled, so the retry started from the message gets a proper one.
  garbage.count = 1;
  server.inject("base/load", garbage);
  loadOwnYard();
  EXPECT_EQ(messageText(), test::english("err_loading_base"));
  EXPECT_EQ(messageCut(), "");
  // An unreadable reply can be retried and does not halt the game, unlike a connection that fails.
  EXPECT_FALSE(GLOBAL::_halt());
  EXPECT_FALSE(BASE::_loading());
  message()->Action();
  ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty(); }));
}

TEST_F(LoadTest, TakenYardEndsInItsMessageWithTheWaitBoxGone) {
  seed(Json{{"baseoccupied", 0}});
  loadOwnYard();
  EXPECT_EQ(messageText(), test::english("mr3_baseoccupied_message"));
  EXPECT_EQ(messageCut(), "");
  EXPECT_FALSE(BASE::_loading());
  EXPECT_EQ(PLEASEWAIT::_mc(), nullptr);
  // The load stops before the reply is stored, so the wait in loadOwnYard() ends on the message
  // and not on the data.
  EXPECT_TRUE(BASE::loadObject().empty());  // nothing of the reply was read
}

TEST_F(LoadTest, ErrorReplyShowsItsTextAndHalts) {
  seed(Json{{"error", "Yard is resting."}});
  loadOwnYard();
  // The halt is what ends the wait here; the wait box must be gone by then, as no later step would
  // remove it.
  EXPECT_TRUE(GLOBAL::_halt());
  EXPECT_EQ(PLEASEWAIT::_mc(), nullptr);
}

TEST_F(LoadTest, IncorrectMapVersionFlipsTheRootOncePerLoad) {
  GLOBAL::_local() = true;
  server.control("mapversion", {{"form", "plain"}, {"on", "1"}});
  loadOwnYard();
  // The plain root refuses, so the client switches to the api one and asks again by itself: one
  // request on each path and no halt.
  EXPECT_EQ(GLOBAL::_baseURL(), server.baseUrl() + "api/qf/base/");
  EXPECT_EQ(loadForms("/base/load").size(), 1u);
  EXPECT_EQ(loadForms("/api/qf/base/load").size(), 1u);
  EXPECT_FALSE(GLOBAL::_halt());

  // Both forms refuse: one flip back, then the error box instead of a loop.
  server.control("mapversion", {{"form", "api"}, {"on", "1"}});
  BASE::_loading() = false;
  BASE::loadObject() = Json::object();
  BASE::Load();
  ASSERT_TRUE(waitFor([] { return GLOBAL::_halt(); }));
  // Load() starts from the api root kept from before, its second request there. That is refused,
  // so it goes back to the plain root for its second request, is refused again and halts. A third
  // flip would raise one of these counts to 3.
  EXPECT_EQ(loadForms("/api/qf/base/load").size(), 2u);
  EXPECT_EQ(loadForms("/base/load").size(), 2u);
}

TEST_F(LoadTest, AshdeepYardLoadsFromItsOwnRoot) {
  // The stage of 30 is sent on purpose: a main yard takes it over, while Ashdeep must end up at
  // the final stage regardless.
  seed(Json{{"basename", "Deep"}, {"tutorialstage", 30}}, "ashdeep");
  // The root address, the "ibuild" mode and the yard type are passed together; the request then
  // appears under the Ashdeep path and not under /base/load.
  ASSERT_TRUE(BASE::LoadBase(GLOBAL::_ashBaseURL(), 0, 0, "ibuild", false, EnumYardType::ASHDEEP_YARD));
  ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty(); }));
  Json forms = loadForms("/api/v1.0.7-beta/qf/base/load");
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0]["type"], "ibuild");
  EXPECT_EQ(BASE::_baseName(), "Deep");
  EXPECT_EQ(TUTORIAL::_stage(), TUTORIAL::_endstage);  // the tutorial is over in Ashdeep
}

TEST_F(LoadTest, HelpRecordOfTheReplyAppliesAtItsTimestampNotBefore) {
  server.setClock(3000000);
  // The save time equals the server's clock, so no catch-up runs past the record, which is due 5
  // seconds later. Its data is JSON text holding a list of entries, each led by its timestamp.
  seed(Json{
      {"savetime", 3000000},
      {"updates", Json::array({Json{
                      {"id", 3}, {"fbid", "77"}, {"name", "Bo"}, {"data", R"([[3000005,"BH",1,"77"]])"}}})}});
  loadOwnYard();
  ASSERT_EQ(UPDATES::_updates().size(), 1u);
  // The id is noted as soon as the record is read, even though the record still waits to be
  // applied.
  EXPECT_EQ(UPDATES::_lastUpdateID(), 3);
  // The clock is set by hand on both sides of the due time: at 3000004 the record stays queued, at
  // 3000005 it is applied, so the due second itself counts.
  GLOBAL::t() = 3000004;
  UPDATES::Check();
  EXPECT_EQ(UPDATES::_updates().size(), 1u);
  GLOBAL::t() = 3000005;
  UPDATES::Check();
  EXPECT_TRUE(UPDATES::_updates().empty());
  ASSERT_EQ(UPDATES::_applied().size(), 1u);
  EXPECT_EQ(UPDATES::_applied()[0][1], "BH");
}

// Every player's main yard has base id 0: a record a visitor posts there is kept in the
// yard the visitor has open and reaches its owner, and nobody else's yard.
TEST_F(LoadTest, AVisitorsTimedRecordReachesTheOwnersNextLoad) {
  server.setClock(3000000);
  // Kept aside because every later SetUp() replaces the current player, and the token is needed to
  // come back as the owner.
  const std::int64_t owner = playerId;
  const std::string ownerToken = LOGIN::token();
  seed(Json{{"savetime", 3000000},
            {"tutorialstage", TUTORIAL::_endstage},
            {"buildingdata", {{"0", {{"id", 0}, {"t", 14}, {"X", -70}, {"Y", 0}}},
                              {"1", {{"id", 1}, {"t", 1}, {"X", 60}, {"Y", 0}, {"cB", 600}}}}}});

  const auto visitor = server.addPlayer("Bo");
  // The same client now speaks for the visitor; the token and the player id are changed together,
  // so that requests and local state agree.
  LOGIN::token() = visitor.token;
  LOGIN::_playerID() = visitor.id;
  ASSERT_TRUE(BASE::LoadBase("", static_cast<double>(owner), 0, "help"));
  ASSERT_TRUE(waitFor([&] { return !BASE::loadObject().empty() || message() || GLOBAL::_halt(); }));
  // Both main yards have base id 0, so only the user id in the reply tells that the owner's yard
  // is the one open.
  ASSERT_EQ(BASE::loadObject()["userid"], owner);
  ASSERT_EQ(GLOBAL::mode(), "help");
  TUTORIAL::_stage() = TUTORIAL::_endstage;
  // The record is given without a time. In the owner's copy these three values sit at places 1 to
  // 3, behind the entry at 0.
  Json help = Json::array({"BH", 1, std::to_string(visitor.id)});
  UPDATES::Create(help);
  // The post must be answered before the reset below throws the client away, or the server might
  // never store the record.
  ASSERT_TRUE(waitFor([] { return GameContext::current().http().pending() == 0; }));
  ASSERT_EQ(loadForms("/base/saveupdate").size(), 1u);
  EXPECT_EQ(loadForms("/base/saveupdate")[0]["baseid"], "0");

  // The owner opens the yard again, in a fresh client.
  GameContext::reset();
  SetUp();
  const std::int64_t bystander = playerId;  // a third player, whose own yard gets nothing
  loadOwnYard();
  EXPECT_TRUE(UPDATES::_updates().empty()) << "another player's main yard shares no records";

  GameContext::reset();
  SetUp();
  // SetUp() has just made yet another player, so the owner's identity is put back before the load.
  playerId = owner;
  LOGIN::token() = ownerToken;
  LOGIN::_playerID() = owner;
  loadOwnYard();
  ASSERT_NE(bystander, owner);
  ASSERT_EQ(UPDATES::_updates().size(), 1u);
  const auto& record = UPDATES::_updates()[0];
  EXPECT_EQ(record.data[1], "BH");
  EXPECT_EQ(record.data[2], 1);
  EXPECT_EQ(record.data[3], std::to_string(visitor.id));
  // The sender is filled in from the visitor's account: the id as text, and the name given when
  // the player was added.
  EXPECT_EQ(record.fbid, std::to_string(visitor.id));
  EXPECT_EQ(record.name, "Bo");
}

TEST_F(LoadTest, PromotionCheckFollowsTheIdDigits) {
  struct Case {
    std::vector<int> digits;
    bool sent;
  };
  const Case cases[] = {{{1, 2, 3, 4, 5}, true}, {{1, 8}, true}, {{1, 2, 3, 4, 9}, false}, {{7}, false}};
  GLOBAL::_checkPromo() = 1;
  // Loads sent so far. Each turn waits until the server has one more request and then reads the
  // newest, at index n.
  std::size_t n = 0;
  for (const Case& c : cases) {
    LOGIN::_digits() = c.digits;
    BASE::Load();
    ASSERT_TRUE(waitFor([this, &n] { return loadForms("/base/load").size() == n + 1; }));
    // A field that is absent or holds another value counts as not sent, so both sides of the
    // comparison are plain yes or no.
    EXPECT_EQ(loadForms("/base/load")[n]["checkpromotion"] == "1", c.sent) << n;
    ++n;
  }
}

TEST_F(LoadTest, SecondLoadWhileOneIsUnderWayIsIgnored) {
  ASSERT_TRUE(BASE::LoadBase());
  EXPECT_TRUE(BASE::_loading());
  // The ignored call still returns true, so the result does not tell that a new load was started.
  // Its base 6 never reaches the server: the single request asks for base 0.
  EXPECT_TRUE(BASE::LoadBase("", 5, 6, "view"));
  EXPECT_TRUE(BASE::_loadBase().empty());
  ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty(); }));
  Json forms = loadForms("/base/load");
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0]["baseid"], "0");
}

TEST_F(LoadTest, TransportFailureHaltsWithTheLoadErrorBox) {
  test::DevServer::Fault drop;
  drop.drop = true;
  server.inject("base/load", drop);
  ASSERT_TRUE(BASE::LoadBase());
  ASSERT_TRUE(waitFor([] { return GLOBAL::_halt(); }));
  EXPECT_EQ(PLEASEWAIT::_mc(), nullptr);
  // A lost connection ends in the halt after one request, whereas an unreadable reply offers a
  // retry through its message.
  EXPECT_EQ(loadForms("/base/load").size(), 1u);  // no retry
}

TEST_F(LoadTest, AttackLoadsAreRefusedOutsideBuildModeOrWithoutAFlinger) {
  GLOBAL::setMode("view");
  // Outside build mode the attack is turned down quietly. In build mode without a flinger it is
  // turned down as well, but that also halts the game.
  EXPECT_FALSE(BASE::LoadBase("", 5, 6, "attack"));
  EXPECT_FALSE(GLOBAL::_halt());
  GLOBAL::setMode("build");
  EXPECT_FALSE(BASE::LoadBase("", 5, 6, "attack"));  // no flinger to fling from
  EXPECT_TRUE(GLOBAL::_halt());
  EXPECT_TRUE(BASE::_loadBase().empty());
  // Both refusals come before anything is sent, the save that goes ahead of an attack included.
  EXPECT_TRUE(server.log().empty());
}

TEST_F(LoadTest, AttackLoadSavesTheYardFirst) {
  // A local object stands in as the flinger. GLOBAL holds only its address, which is why the
  // pointer is set back to null once the load has gone out.
  BFOUNDATION flinger;
  flinger._canFunction = true;
  GLOBAL::_bFlinger() = &flinger;
  ASSERT_TRUE(BASE::LoadBase("", 5, 6, "attack"));
  ASSERT_TRUE(waitFor([this] { return !loadForms("/base/load").empty(); }));
  GLOBAL::_bFlinger() = nullptr;
  Json log = server.log();
  ASSERT_GE(log.size(), 2u);
  // The order matters: the yard as it stands has to reach the server before the load replaces it
  // on the client.
  EXPECT_EQ(log[0]["path"], "/base/save");
  EXPECT_EQ(log[1]["path"], "/base/load");
  Json forms = loadForms("/base/load");
  // The second argument of LoadBase arrives as the user and the third as the base, both as text.
  EXPECT_EQ(forms[0]["userid"], "5");
  EXPECT_EQ(forms[0]["baseid"], "6");
  EXPECT_EQ(forms[0]["type"], "attack");
  EXPECT_EQ(GLOBAL::mode(), "attack");
}

}  // namespace
}  // namespace qf
