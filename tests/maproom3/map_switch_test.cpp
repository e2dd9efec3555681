// The map-generation switch: the version rule, when asking for the map opens it or says
// why not, the forced move off the first map (once, never stacked), and the move itself
// against the devserver: saving stops, the standalone client starts again, and a client
// started on that account is on the hex map.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ai/MONSTERBAITER.hpp"
#include "ai/WMATTACK.hpp"
#include "buildings/BUILDING11.hpp"
#include "buildings/upgrade_fixture.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom_manager/MapRoom3ConfirmMigrationPopup.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/json.hpp"
#include "player/Player.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/LOGIN.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "shell/URLLoaderApi.hpp"
#include "support/devserver_process.hpp"
#include "support/english.hpp"
#include "support/game_roots.hpp"
#include "support/wait_limit.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Each test talks to its own devserver through the real HTTP client. SetUp makes an account and
// points the game's globals at it, the tests drive the map manager or the popup, and waitFor pumps
// the replies in. Some tests call TearDown and SetUp again in mid-body to get a fresh client; the
// server, its accounts and the restart count are members, so they outlast that.
class MapSwitchTest : public test::UpgradeTest {
 protected:
  // The account comes first because the token and id are copied from it. A repeated call adds
  // another account and overwrites owner, so a test that still needs the old one must copy it
  // beforehand.
  void SetUp() override {
    UpgradeTest::SetUp();
    owner = server.addPlayer("Wren");
    LOGIN::token() = owner.token;
    LOGIN::_playerID() = owner.id;
    GLOBAL::player() = std::make_shared<Player>();
    test::pointGameAtServer(server);
    GLOBAL::_apiURL() = server.apiUrl();
    MapRoomManager::instance().mapRoom3URL = server.baseUrl() + "worldmapv3/";
    test::useEnglish();
    // Counting the hook's calls lets a test tell one restart from two, or from none.
    ERRORMESSAGE::restartHook() = [this] { ++restarts; };
  }
  // Replies arrive while the HTTP client is polled, so the wait has to poll rather than sleep. The
  // condition is evaluated once more after the loop, so a reply that lands in the last poll still
  // counts; it must therefore be free of side effects.
  static bool waitFor(const std::function<bool()>& done) {
    const auto until = qf::test::waitLimit(std::chrono::seconds(5));
    while (!done() && std::chrono::steady_clock::now() < until)
      GameContext::current().http().poll(std::chrono::milliseconds(5));
    return done();
  }
  static MapRoom3ConfirmMigrationPopup& popup() { return MapRoom3ConfirmMigrationPopup::instance(); }
  // The event goes straight to the object, so no screen position or hit test is involved.
  static void click(const DisplayObjectPtr& d) {
    MouseEvent e(events::kClick);
    d->dispatchEvent(e);
  }
  // An empty string stands for no error shown yet, which is what the failure test waits on.
  std::string lastError() {
    const auto& shown = ERRORMESSAGE::state().shown;
    return shown.empty() ? "" : shown.back().message;
  }

  test::DevServer server;
  test::DevServer::Player owner;
  // SetUp does not zero this, so it adds up over all the rounds of a test.
  int restarts = 0;
};

TEST_F(MapSwitchTest, TheVersionRuleKeepsAHexPlayerOnTheHexMap) {
  MapRoomManager& maps = MapRoomManager::instance();
  const struct {
    const char* name;
    bool hex;
    // Written in order after a common first write of 1. For {2, 0, 4} the version goes 1 or 3,
    // then 2, and the last two writes leave it at 2.
    std::vector<int> written;
    int version;
  } cases[] = {
      {"1 on a hex map", true, {1}, 3},
      {"then 2", true, {1, 2}, 2},
      {"0 and 4 ignored", true, {2, 0, 4}, 2},
      {"1 on the zone map", false, {3, 1}, 1},
      {"out of range ignored", false, {2, -1, 7}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The manager is shared by the rows, so both its map kind and its version are set again here.
    // On a hex map the write of 1 gives 3; otherwise it gives 1.
    maps.init(c.hex, "");
    maps.setMapRoomVersion(1);
    for (int v : c.written) maps.setMapRoomVersion(v);
    EXPECT_EQ(maps.mapRoomVersion(), c.version);
    // Version 3 satisfies both questions, 2 just the second, and 1 neither.
    EXPECT_EQ(maps.isInMapRoom3(), c.version == 3);
    EXPECT_EQ(maps.isInMapRoom2or3(), c.version >= 2);
  }
}

TEST_F(MapSwitchTest, AskingForTheMapOpensItOrSaysWhyNot) {
  const struct {
    const char* name;
    const char* mode;
    std::uint32_t yard;
    int room;  // 0 none, 1 working, 2 damaged
    bool open, raid, flagOff;
    const char* message;  // its key
    bool waits;
  } cases[] = {
      {"closed, working room", "build", EnumYardType::MAIN_YARD, 1, false, false, false, "", true},
      {"during a raid", "build", EnumYardType::MAIN_YARD, 1, false, true, false, "", false},
      {"maps switched off", "build", EnumYardType::MAIN_YARD, 1, false, false, true, "map_msg_disabled", false},
      {"open in help reopens", "help", EnumYardType::MAIN_YARD, 0, true, false, false, "", true},
      {"open in a working main yard stays", "build", EnumYardType::MAIN_YARD, 1, true, false, false, "", false},
      {"no map room", "build", EnumYardType::MAIN_YARD, 0, false, false, false, "map_msg_notbuilt", false},
      {"damaged map room", "build", EnumYardType::PLAYER, 2, false, false, false, "map_msg_damaged", false},
      {"an outpost needs no room", "build", EnumYardType::OUTPOST, 0, false, false, false, "", true},
      {"viewing needs no room", "view", EnumYardType::MAIN_YARD, 0, false, false, false, "", true},
  };
  MapRoomManager& maps = MapRoomManager::instance();
  // One building serves all the rows: the loop points the game at it or at null, and switches its
  // ability to function.
  BFOUNDATION& room = standing(BUILDING11::k_TYPE, 1, 5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    maps.init(true, "");
    maps.setMapRoomVersion(3);
    GLOBAL::setMode(c.mode);
    BASE::yardType() = c.yard;
    GLOBAL::_bMap() = c.room ? &room : nullptr;
    // Room 2 stands but cannot function, which must give the damaged message rather than the
    // not-built one.
    room._canFunction = c.room == 1;
    GLOBAL::_flags() = c.flagOff ? Json{{"maproom2", 0}} : Json{{"maproom2", 1}};
    WMATTACK::_inProgress() = c.raid;
    // Both signs of waiting are cleared first, or a row that waits would leave them set for the
    // next one.
    GLOBAL::_showMapWaiting() = 0;
    PLEASEWAIT::Hide();
    // Marked open without opening the window: a real opening empties the yard (its map room).
    if (c.open) maps.isOpen = true;
    ASSERT_EQ(maps.isOpen, c.open);
    // Messages pile up over the rows, so one counts for this row just when the list has grown.
    const std::size_t before = messages().size();
    maps.Show();
    const std::vector<std::string> shown = messages();
    EXPECT_EQ(shown.size() > before ? shown.back() : "", test::english(c.message));
    EXPECT_EQ(GLOBAL::_showMapWaiting() == 1, c.waits);
    EXPECT_EQ(PLEASEWAIT::_mc() != nullptr, c.waits);
    if (c.waits) EXPECT_FALSE(maps.isOpen) << "an open map closes before it opens again";
    if (c.open && !c.waits) EXPECT_TRUE(maps.isOpen);
    // This is expected in the rows with no room or a damaged one too, so it says nothing about the
    // building itself.
    if (std::string(c.mode) == "build" && !c.raid) EXPECT_TRUE(GLOBAL::m_mapRoomFunctional());
    // The next row asserts its starting open state, which relies on the map being closed here.
    maps.Hide();
  }
  WMATTACK::_inProgress() = false;
}

TEST_F(MapSwitchTest, TheForcedMoveIsOfferedOnceWhileIdleAndNeverStacked) {
  const struct {
    const char* name;
    // Runs after the idle first-map setup, so a row changes one condition and the result can be
    // put down to it.
    std::function<void()> set;
    bool shown;
  } cases[] = {
      {"first map, idle", [] {}, true},
      {"the maps held back by the server", [] { GLOBAL::_flags() = Json{{"maproom2", 1}}; }, false},
      {"a flag of 0 holds nothing back", [] { GLOBAL::_flags() = Json{{"maproom2", 0}}; }, true},
      {"on the zone map", [] { MapRoomManager::instance().setMapRoomVersion(2); }, false},
      {"on the hex map", [] { MapRoomManager::instance().init(true, ""); }, false},
      {"while a wait box is up", [] { PLEASEWAIT::Show("Saving"); }, false},
      {"in an Ashdeep yard", [] { BASE::yardType() = EnumYardType::ASHDEEP_YARD; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A popup left showing or queued by the row before would spoil the count, so the client is set
    // up anew.
    TearDown();
    SetUp();
    MapRoomManager::instance().init(false, "");
    MapRoomManager::instance().setMapRoomVersion(1);
    // With no flag at all the move is offered. Here a maproom2 of 1 holds it back and 0 does not,
    // whereas in Show() 0 gives the disabled message.
    GLOBAL::_flags() = Json::object();
    c.set();
    MapRoomManager::instance().CheckForAndForceUpgradeFromMapRoom1();
    // The second call is the stacking check: it must not add another window.
    MapRoomManager::instance().CheckForAndForceUpgradeFromMapRoom1();
    EXPECT_EQ(popup().m_IsShowing, c.shown);
    // The popup may be on screen or still queued, so both places are summed.
    EXPECT_EQ(POPUPS::QueueCount() + (POPUPS::currentWindow() ? 1 : 0), c.shown ? 1 : 0);
  }
  // The forced form: no cancel, no close, the confirm button in the middle.
  TearDown();
  SetUp();
  MapRoomManager::instance().init(false, "");
  MapRoomManager::instance().CheckForAndForceUpgradeFromMapRoom1();
  EXPECT_TRUE(popup().forced());
  EXPECT_FALSE(popup().btnCancel()->visible());
  EXPECT_FALSE(popup().offersHide());
  EXPECT_EQ(popup().btnJuice()->labelField()->text(), test::english("btn_ok"));
  EXPECT_EQ(popup().child<TextField>("tfBody")->text(), test::english("nwm_confirm_force"));
  // The popup's origin is its middle: a button 100 wide would have to sit at x = -50.
  EXPECT_DOUBLE_EQ(popup().btnJuice()->x() + popup().btnJuice()->width() / 2, 0);
}

TEST_F(MapSwitchTest, TheOfferCanBeTurnedDownAndShownAgain) {
  // False asks for the optional form, with its own texts, a cancel button and the choice to hide
  // it.
  popup().Show(false);
  EXPECT_EQ(popup().btnJuice()->labelField()->text(), test::english("btn_joinnow"));
  EXPECT_EQ(popup().child<TextField>("tfTitle")->text(), test::english("nwm_confirm_title"));
  EXPECT_EQ(popup().child<TextField>("tfBody")->text(), test::english("nwm_confirm"));
  EXPECT_TRUE(popup().btnJuice()->Highlight());
  EXPECT_TRUE(popup().btnCancel()->visible());
  EXPECT_TRUE(popup().offersHide());
  click(popup().btnCancel());
  EXPECT_FALSE(popup().m_IsShowing);
  popup().Show(false);
  EXPECT_TRUE(popup().m_IsShowing);
  EXPECT_EQ(test::postedForms(server, "/worldmapv3/setmapversion").size(), 0u);
}

TEST_F(MapSwitchTest, ConfirmingMovesTheAccountStopsSavingAndStartsTheClientAgain) {
  GLOBAL::_local() = true;
  MapRoomManager& maps = MapRoomManager::instance();
  maps.init(false, "");
  maps.CheckForAndForceUpgradeFromMapRoom1();
  ASSERT_TRUE(popup().m_IsShowing);
  click(popup().btnJuice());
  // Nothing has been polled since the click, so this sees the state before any reply.
  EXPECT_FALSE(GLOBAL::_save()) << "saving stops before the request goes";
  ASSERT_TRUE(waitFor([&] { return restarts > 0; }));
  EXPECT_EQ(restarts, 1);
  const Json asked = test::postedForms(server, "/worldmapv3/setmapversion");
  ASSERT_EQ(asked.size(), 1u);
  // Form fields arrive as text, hence the quoted number.
  EXPECT_EQ(asked[0]["version"], "3");
  EXPECT_TRUE(lastError().empty());
  // No save leaves while the client waits to start again.
  BASE::Save();
  // A count taken straight after Save() could miss a request still on its way, so the client is
  // polled for a while first.
  for (int i = 0; i < 20; ++i) GameContext::current().http().poll(std::chrono::milliseconds(5));
  EXPECT_EQ(test::postedForms(server, "/base/save").size(), 0u);
  EXPECT_EQ(restarts, 1);

  // A client started again on the same account is on the hex map.
  const test::DevServer::Player moved = owner;
  TearDown();
  SetUp();
  // SetUp has just logged in a new account, so the moved one's token and id are put back before
  // asking for its map.
  LOGIN::token() = moved.token;
  LOGIN::_playerID() = moved.id;
  bool answered = false;
  URLLoaderApi().load(server.apiUrl() + "qf/getnewmap", {}, [&](const Json& reply) {
    LOGIN::OnGetNewMap(reply, {{"token", moved.token}});
    answered = true;
  });
  ASSERT_TRUE(waitFor([&] { return answered; }));
  // The client was set up anew, so this version comes from the server's reply and shows that the
  // account itself moved.
  EXPECT_EQ(MapRoomManager::instance().mapRoomVersion(), 3);
  auto* hex = MapRoom3::current();
  ASSERT_NE(hex, nullptr);
  EXPECT_EQ(hex->headerUrl(), server.baseUrl() + "worldmapv3/header.json");
}

TEST_F(MapSwitchTest, AFailedMoveShowsTheOopsWindowAndSavingStaysOff) {
  const struct {
    const char* name;
    // A count of 1 spends the fault on the first matching request. One row answers with an error
    // body, the other drops the connection, and each has its own message.
    test::DevServer::Fault fault;
    const char* error;
  } cases[] = {
      {"refused", {.count = 1, .body = R"({"error":"no"})"}, "Error upgrading to Map Room 3"},
      {"network failure", {.drop = true, .count = 1}, "HTTP error upgrading to Map Room 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // The server outlives SetUp, so an earlier row's faults are cleared before the next is set.
    server.resetInjections();
    server.inject("worldmapv3/setmapversion", c.fault);
    // Called directly, since the popup's confirm button plays no part in how a failure is handled.
    MapRoomManager::instance().UpgradeToMapRoom3();
    ASSERT_TRUE(waitFor([&] { return !lastError().empty(); }));
    EXPECT_EQ(lastError(), c.error);
    EXPECT_FALSE(GLOBAL::_save());
    EXPECT_EQ(PLEASEWAIT::_mc(), nullptr);
    // The count runs over both rows, so zero here means neither failure started the client again.
    EXPECT_EQ(restarts, 0);
  }
}

}  // namespace
}  // namespace qf
