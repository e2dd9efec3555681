// The map room against the devserver's map root: the move to the second map generation asked
// for by the upgraded room, the checks on the move reply, the speed-up prompts, recycling back
// to the first generation and the refusals.
#include "support/alliances.hpp"
#include "maproom/MAPROOM.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "alliances/ALLIANCES.hpp"
#include "buildings/BUILDING11.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/net/http.hpp"
#include "player/Player.hpp"
#include "progression/ACHIEVEMENTS.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/LOGIN.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "shell/events/BuildingEvent.hpp"
#include "store/STORE.hpp"
#include "support/devserver_process.hpp"
#include "support/game_roots.hpp"
#include "support/popups.hpp"
#include "support/wait_limit.hpp"
#include "ui/POPUPS.hpp"
#include "upgrade_fixture.hpp"
#include "yard/OpenWindows.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Runs a level 1 or 2 room against a test server. A test arranges game state and the next reply,
// makes the room act through a tick or a confirmed recycle, then lets settle poll until the reply
// has been applied. Results are read from the game's state, the forms the server received, the
// recorded events and the last error shown. Tests that loop over cases reset the context and call
// SetUp and TearDown themselves, so that each case starts from a fresh game on the same fixture
// object.
class MapRoomTest : public test::UpgradeTest {
 protected:
  // Case loops call this again on the same fixture, so injections and recorded events are cleared
  // here instead of relying on construction. The new player's token and id must be in LOGIN before
  // a room sends anything.
  void SetUp() override {
    UpgradeTest::SetUp();
    server.resetInjections();
    events.clear();
    owner = server.addPlayer("Wren");
    LOGIN::token() = owner.token;
    LOGIN::_playerID() = owner.id;
    GLOBAL::player() = std::make_shared<Player>();
    test::pointGameAtServer(server);
    GLOBAL::_apiURL() = server.apiUrl();
    GLOBAL::_loadmode() = "build";
    GLOBAL::_flags() = Json{{"maproom2", 1}, {"gamedebug", 1}};
    // The callbacks capture the fixture and store only the event type, in order of dispatch. Their
    // handles are kept so that TearDown can remove them.
    for (std::string_view type :
         {BuildingEvent::ENTER_MR2, BuildingEvent::DESTROY_MAPROOM, BuildingEvent::ATTEMPT_RECYCLE})
      listeners.push_back(GLOBAL::eventDispatcher().addEventListener(
          type, [this](const GameEvent& e) { events.emplace_back(e.type()); }));
  }
  // Listeners go before the base teardown because they point at this fixture. A case loop calls
  // this after each case and gtest calls it once more at the end, so it has to work on an already
  // emptied list.
  void TearDown() override {
    for (const ListenerHandle& h : listeners) h.remove();
    listeners.clear();
    UpgradeTest::TearDown();
  }

  // The default id suits a test with one room. A test that stands a second room beside the first
  // passes another id, as with 6 and 8 below.
  static BUILDING11& room(int level, std::uint32_t id = 5) {
    auto* b = dynamic_cast<BUILDING11*>(&standing(BUILDING11::k_TYPE, level, id));
    EXPECT_TRUE(b);
    return *b;
  }
  // Compares addresses only and never reads through the pointer, so it can be asked about a room
  // that has already been removed.
  static bool present(const BFOUNDATION* b) {
    for (BFOUNDATION* live : InstanceManager::getInstancesByClass<BFOUNDATION>())
      if (live == b) return true;
    return false;
  }
  // Lets every request on the wire finish.
  static void settle() {
    // The deadline keeps an unanswered request from hanging the test. Running into it is not
    // reported here, so the checks after a call to settle have to notice that something is
    // unfinished.
    auto until = qf::test::waitLimit(std::chrono::seconds(4));
    while (GameContext::current().http().pending() > 0 && std::chrono::steady_clock::now() < until)
      GameContext::current().http().poll(std::chrono::milliseconds(5));
  }
  // The versions the map root was asked for, oldest first.
  std::vector<std::string> versionsPosted() {
    std::vector<std::string> out;
    // Form values are text, so callers compare with "1" and "2" rather than with numbers.
    for (const Json& form : test::postedForms(server, "/worldmapv2/setmapversion"))
      out.push_back(form["version"]);
    return out;
  }
  // The fields of the next map-root reply (a null field is left out).
  void nextReply(const Json& fields) { server.control("maproom", {{"fields", fields.dump()}}); }
  // The "err" diagnostics that reached the server.
  std::vector<std::string> errLines() {
    std::vector<std::string> out;
    for (const Json& form : test::postedForms(server, "/api/v1.0.7-beta/player/recorddebugdata"))
      if (form["key"] == "err") out.push_back(form["value"]);
    return out;
  }
  // The text must fill the whole stretch between "] " and " [" in a line. A message with something
  // more after it does not match, so "BUILDING11.NewWorld HTTP" is not found in a longer variant.
  bool logged(const std::string& text) {
    for (const std::string& line : errLines())
      if (line.find("] " + text + " [") != std::string::npos) return true;
    return false;
  }
  // The last error message shown, or an empty string when there is none, so comparing with ""
  // checks that the game was not halted with a message.
  static std::string halted() {
    const auto& shown = ERRORMESSAGE::state().shown;
    return shown.empty() ? "" : shown.back().message;
  }
  // Searches every message box so far, not just the last, since other boxes may follow the one
  // looked for.
  static bool said(const std::string& text) {
    const std::vector<std::string> shown = messages();
    return std::find(shown.begin(), shown.end(), text) != shown.end();
  }
  static bool waiting() { return PLEASEWAIT::_mc() != nullptr; }
  // Popups that are not yard windows are left out. The shared pointers keep a window usable after
  // it closes.
  static std::vector<std::shared_ptr<YardWindow>> queued() {
    std::vector<std::shared_ptr<YardWindow>> out;
    for (const DisplayObjectPtr& w : test::popupWindows())
      if (auto y = std::dynamic_pointer_cast<YardWindow>(w)) out.push_back(y);
    return out;
  }
  static int upgradePrompts() {
    int n = 0;
    for (const auto& w : queued()) n += w->title == "popup_upgrademaproomtitle";
    return n;
  }
  // A level-2 room's move, answered and applied.
  void move(BUILDING11& b) {
    // The tick only sends the request. The reply is applied while settle polls, so the state after
    // the move can be checked only after both.
    b.Tick(1);
    settle();
  }

  test::DevServer server;
  test::DevServer::Player owner;
  std::vector<ListenerHandle> listeners;
  std::vector<std::string> events;
};

// Row 0 holds the cost and time of building, row 1 those of the upgrade to level 2. The inner grid
// rectangle is the footprint drawn in by 10 on each side: 10 + 70 + 10 = 90.
TEST_F(MapRoomTest, ShapeAndRecord) {
  BUILDING11& b = room(1);
  ASSERT_EQ(b._footprint.size(), 1u);
  EXPECT_EQ(b._footprint[0], (Rect{0, 0, 90, 90}));
  ASSERT_EQ(b._gridCost.size(), 2u);
  EXPECT_EQ(b._gridCost[0], (std::pair{Rect{0, 0, 90, 90}, 10}));
  EXPECT_EQ(b._gridCost[1], (std::pair{Rect{10, 10, 70, 70}, 200}));
  const catalogue::BuildingProps& r = record(BUILDING11::k_TYPE);
  ASSERT_EQ(r.levelCount(), 2);
  EXPECT_EQ(row(11, 0).r1, 2000);
  EXPECT_EQ(row(11, 0).time, 900);
  EXPECT_EQ(row(11, 1).r2, 1000000);
  EXPECT_EQ(row(11, 1).time, 345600);
  EXPECT_EQ(b.maxHealth(), 5000);
  EXPECT_EQ(room(2, 6).maxHealth(), 10000);
}

TEST_F(MapRoomTest, TheHubKnowsTheRoomUntilItGoes) {
  BUILDING11& built = room(1);
  EXPECT_EQ(GLOBAL::_bMap(), &built);
  EXPECT_EQ(ACHIEVEMENTS::_stats()["map2"], 0);
  // A room being built is the map room too.
  QUEUE::Spawn(1);
  BFOUNDATION& rising = restore({{"t", 11}, {"id", 7}, {"X", 300}, {"Y", 0}, {"cB", 600}});
  EXPECT_EQ(GLOBAL::_bMap(), &rising);
  rising.RecycleC();
  // Removing the newer room leaves the pointer null. It does not fall back to the first room,
  // which was not recycled.
  EXPECT_EQ(GLOBAL::_bMap(), nullptr);
  room(2, 8);
  EXPECT_EQ(ACHIEVEMENTS::_stats()["map2"], 1);
}

// The bound is half of the level 1 maximum of 5000, and it is inclusive: 2500 functions and 2499
// does not. An unfinished build stops the room even at full health.
TEST_F(MapRoomTest, ItFunctionsWhenBuiltAndAtLeastHalfWhole) {
  struct Case {
    int build;
    double health;
    bool functions;
  };
  for (const Case& c :
       {Case{0, 5000, true}, Case{0, 2500, true}, Case{0, 2499, false}, Case{60, 5000, false}}) {
    SCOPED_TRACE(std::to_string(c.build) + "/" + std::to_string(c.health));
    // The context is not reset between these cases, so without this line the true left by an
    // earlier case would hide a room that fails to set the flag.
    MAPROOM::initMaproomSetup() = false;
    BUILDING11& b = room(1);
    b._countdownBuild.Set(c.build);
    b.health = c.health;
    b.Tick(1);
    EXPECT_EQ(b._canFunction, c.functions);
    EXPECT_EQ(MAPROOM::initMaproomSetup(), c.functions);
  }
}

TEST_F(MapRoomTest, OnlyTheUpgradedRoomAsksForTheMoveAndOnlyOnce) {
  BUILDING11& first = room(1);
  // Several ticks, to show that a level 1 room does not ask later either.
  for (int i = 0; i < 3; ++i) first.Tick(1);
  settle();
  EXPECT_TRUE(versionsPosted().empty());
  EXPECT_FALSE(first.callPending);

  BUILDING11& upgraded = room(2, 6);
  upgraded.Tick(1);
  EXPECT_TRUE(upgraded.callPending);
  upgraded.Tick(1);  // the reply is not in yet
  settle();
  EXPECT_EQ(versionsPosted(), std::vector<std::string>{"2"});
  EXPECT_FALSE(upgraded.callPending);
  EXPECT_EQ(GLOBAL::StatGet("mrl"), 2);
  // Two things hold back a repeat: callPending while the reply is out, and the recorded "mrl" of 2
  // afterwards. This tick tests the second.
  upgraded.Tick(1);
  settle();
  EXPECT_EQ(versionsPosted().size(), 1u);
}

// Each case spoils one condition of a setup that would otherwise move on the first tick. The level
// 2 room is made after the change, so the condition is already in place when it ticks.
TEST_F(MapRoomTest, TheMoveWaitsForItsConditions) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"flag off",
       [] {
         // Replaces the whole flag set, leaving out only maproom2, so that nothing else differs
         // from SetUp.
         GLOBAL::_flags() = Json{{"gamedebug", 1}};
       }},
      {"not build mode", [] { GLOBAL::setMode("view"); }},
      {"other load mode", [] { GLOBAL::_loadmode() = "help"; }},
      {"already moved", [] { GLOBAL::StatSet("mrl", 2, false); }},
      {"save outstanding", [] { ++BASE::_saveCounterA(); }},
      {"third generation", [] { MapRoomManager::instance().init(true, ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameContext::reset();
    SetUp();
    c.arrange();
    BUILDING11& b = room(2);
    b.Tick(1);
    settle();
    EXPECT_FALSE(b.callPending);
    EXPECT_TRUE(versionsPosted().empty());
    TearDown();
  }
}

// A level 1 room is enough here: the first tick writes 3 without any upgrade.
TEST_F(MapRoomTest, OnTheThirdGenerationTheRoomOnlyRecordsIt) {
  MapRoomManager::instance().init(true, "");
  room(1).Tick(1);
  EXPECT_EQ(GLOBAL::StatGet("mrl"), 3);
}

TEST_F(MapRoomTest, AMoveTakesThePlayerToTheSecondGeneration) {
  MapRoomManager::instance().mapWidth = 100;
  // The bookmarks and the base id get values the move must clear, otherwise the checks for an
  // empty object and for 0 would pass without it.
  MapRoomManager::instance().bookmarkData = Json{{"a", 1}};
  BASE::_baseID() = 1234;
  // The home base id from the reply goes to three places, the home, loaded and friendly ids, while
  // the plain base id drops to 0. Of the three outposts only those with exactly two values become
  // points.
  nextReply({{"homebaseid", 4321}, {"basesaveid", 77}, {"outposts", Json::parse("[[1,2],[3,4,5],[6,7]]")}});
  BUILDING11& b = room(2);
  move(b);
  const MapRoomManager& maps = MapRoomManager::instance();
  EXPECT_TRUE(maps.isInMapRoom2());
  EXPECT_EQ(GLOBAL::StatGet("mrl"), 2);
  EXPECT_EQ(GLOBAL::StatGet(BUILDING11::CHANGED_TO_MR2), 1);
  EXPECT_EQ(ACHIEVEMENTS::_stats()["map2"], 1);
  EXPECT_EQ(GLOBAL::_baseURL(), server.baseUrl() + "base/");
  EXPECT_EQ(GLOBAL::_homeBaseID(), 4321);
  EXPECT_EQ(BASE::_loadedBaseID(), 4321);
  EXPECT_EQ(BASE::_loadedFriendlyBaseID(), 4321);
  EXPECT_EQ(BASE::_baseID(), 0);
  EXPECT_EQ(BASE::_lastSaveID(), 77);
  EXPECT_EQ(maps.bookmarkData, Json::object());
  EXPECT_EQ(maps.mapWidth, 100);
  EXPECT_EQ(maps.mapHeight, 100);
  // The home cell is the one the server keeps for the player.
  const Json kept = server.control("maproom", {{"id", std::to_string(owner.id)}})["state"];
  EXPECT_EQ(kept["version"], 2);
  EXPECT_EQ(GLOBAL::_mapHome(),
            (Point{kept["homebase"][0].get<double>(), kept["homebase"][1].get<double>()}));
  // The entry of three values is skipped.
  EXPECT_EQ(GLOBAL::_mapOutpost(), (std::vector<Point>{{1, 2}, {6, 7}}));
  EXPECT_EQ(events, std::vector<std::string>{"enterMaproom2"});
  EXPECT_EQ(halted(), "");
}

// The null takes worldsize out of the reply. Width and height start unequal, 120 and 80, so a
// default or one size copied to both would show.
TEST_F(MapRoomTest, AReplyWithoutWorldSizeKeepsTheMapSize) {
  MapRoomManager::instance().mapWidth = 120;
  MapRoomManager::instance().mapHeight = 80;
  nextReply({{"worldsize", nullptr}});
  move(room(2));
  EXPECT_TRUE(MapRoomManager::instance().isInMapRoom2());
  EXPECT_EQ(MapRoomManager::instance().mapWidth, 120);
  EXPECT_EQ(MapRoomManager::instance().mapHeight, 80);
  EXPECT_EQ(events, std::vector<std::string>{"enterMaproom2"});
}

// A home base needs two coordinates, neither of them negative. A negative value, a third value or
// a missing field halts with code 1 and logs what came, a missing one as "null". An error text in
// the reply is logged as it stands and halts with code 2.
TEST_F(MapRoomTest, UnusableMoveRepliesHaltTheGame) {
  struct Case {
    Json fields;
    std::string line, halt;
  };
  const Case cases[] = {
      {{{"homebase", {-1, 5}}},
       "BUILDING11.NewWorldSuccess Invalid home base coordinate. -1,5",
       "BUILDING11 1"},
      {{{"homebase", {3, 4, 5}}},
       "BUILDING11.NewWorldSuccess Invalid home base coordinate. 3,4,5",
       "BUILDING11 1"},
      {{{"homebase", nullptr}},
       "BUILDING11.NewWorldSuccess Invalid home base coordinate. null",
       "BUILDING11 1"},
      {{{"error", "No room on the map"}}, "No room on the map", "BUILDING11 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields.dump());
    GameContext::reset();
    SetUp();
    nextReply(c.fields);
    BUILDING11& b = room(2);
    move(b);
    settle();  // the diagnostic line
    EXPECT_TRUE(logged(c.line)) << testing::PrintToString(errLines());
    EXPECT_EQ(halted(), c.halt);
    EXPECT_TRUE(GLOBAL::_halt());
    // The pending mark is cleared on these paths too, and no event tells the rest of the game that
    // a move took place.
    EXPECT_FALSE(b.callPending);
    EXPECT_TRUE(events.empty());
    TearDown();
  }
}

TEST_F(MapRoomTest, AFailedMoveRequestHaltsTheGame) {
  server.inject("worldmapv2/setmapversion", {.drop = true});
  // The wait box is put up by hand, so that the check below can tell that the failure path takes
  // it down.
  GLOBAL::WaitShow("wait_newworld");
  BUILDING11& b = room(2);
  move(b);
  settle();
  EXPECT_TRUE(logged("BUILDING11.NewWorld HTTP"));
  EXPECT_EQ(halted(), "BUILDING11.NewWorld HTTP");
  EXPECT_FALSE(b.callPending);
  EXPECT_FALSE(waiting());
  EXPECT_NE(GLOBAL::StatGet("mrl"), 2);
}

// Only the foreign address is passed over: the base root stays as it was, yet the rest of the
// reply is applied and the player is on the second generation.
TEST_F(MapRoomTest, ABaseRootOffTheGameServersIsNotTaken) {
  const std::string root = GLOBAL::_baseURL();
  nextReply({{"baseurl", "http://elsewhere.example/base/"}});
  move(room(2));
  settle();
  EXPECT_EQ(GLOBAL::_baseURL(), root);
  EXPECT_TRUE(MapRoomManager::instance().isInMapRoom2());
}

TEST_F(MapRoomTest, AMoveReplyAfterTheModeChangedFreesThePlayer) {
  GLOBAL::WaitShow("wait_newworld");
  BUILDING11& b = room(2);
  b.Tick(1);
  ASSERT_TRUE(b.callPending);
  // The mode changes after the request has gone out and before settle can apply the reply. The
  // reply is then dropped without a halt, but it still has to clear callPending and the wait box,
  // or the player would stay stuck.
  GLOBAL::setMode("view");
  settle();
  EXPECT_FALSE(b.callPending);
  EXPECT_FALSE(waiting());
  EXPECT_FALSE(MapRoomManager::instance().isInMapRoom2());
  EXPECT_NE(GLOBAL::StatGet("mrl"), 2);
  EXPECT_EQ(halted(), "");
}

TEST_F(MapRoomTest, TheFinishedUpgradeWaitsForTheMove) {
  BUILDING11& b = room(1);
  // With one tick left and the worker and resources marked as present, a single tick completes the
  // upgrade to level 2.
  b._countdownUpgrade.Set(1);
  b._hasWorker = b._hasResources = true;
  b.Tick(1);
  ASSERT_EQ(b._lvl.Get(), 2);
  ASSERT_FALSE(queued().empty());
  EXPECT_EQ(queued().back()->title, "newmap_upgraded1");
  EXPECT_TRUE(waiting());
  // The wait box shown by the finished upgrade stays up until the move reply is applied, which
  // takes one more tick and its answer.
  move(b);
  EXPECT_TRUE(MapRoomManager::instance().isInMapRoom2());
  EXPECT_FALSE(waiting());
}

// The first upgrade records "mrp" as 1. That record outlives the cancelled upgrade, so starting it
// again brings no second prompt.
TEST_F(MapRoomTest, KindOnePromptComesWithTheUpgradeOncePerPlayer) {
  BUILDING11& b = room(1);
  ASSERT_TRUE(b.Upgrade());
  EXPECT_EQ(upgradePrompts(), 1);
  EXPECT_EQ(GLOBAL::StatGet("mrp"), 1);
  EXPECT_EQ(GLOBAL::_selectedBuilding(), &b);
  const auto prompt = queued().back();
  EXPECT_EQ(prompt->kind, "popup_generic");
  EXPECT_EQ(prompt->text, "popup_upgrademaproom");
  EXPECT_EQ(prompt->image, "mapv2.jpg");
  const DisplayObjectPtr holder = prompt->getChildByName("mcImage");
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->x(), -200);
  EXPECT_EQ(holder->y(), -95);
  // The button hands SP4 to the store as the speed-up to offer and closes the prompt, which is why
  // the later count is 0 and not 1.
  prompt->press(0);
  EXPECT_EQ(GameContext::current().service<STORE::State>().speedUps, std::vector<std::string>{"SP4"});

  b.UpgradeCancelB();
  // Fills both resources again so that the second upgrade cannot fail for lack of them.
  give(1, 1000000, 2000000);
  give(2, 1000000, 2000000);
  ASSERT_TRUE(b.Upgrade());
  EXPECT_EQ(upgradePrompts(), 0) << "the first prompt closed with its button, and no second comes";
}

// The bound is exclusive: 172799 left prompts, 172800 does not, which is half of the 345600 in the
// upgrade record. Even at 100 left there is no prompt while the yard is not drawn or is catching
// up.
TEST_F(MapRoomTest, KindTwoPromptComesNearTheEndWhileDrawn) {
  struct Case {
    int left;
    bool render, catchup;
    bool shown;
  };
  for (const Case& c : {Case{172799, true, false, true}, Case{172800, true, false, false},
                        Case{100, false, false, false}, Case{100, true, true, false}}) {
    SCOPED_TRACE(c.left);
    GameContext::reset();
    SetUp();
    // Marks the first prompt as already given. Showing the second raises the record to 2, which
    // keeps the next tick from prompting again.
    GLOBAL::StatSet("mrp", 1, false);
    BUILDING11& b = room(1);
    b._countdownUpgrade.Set(c.left);
    GLOBAL::_render() = c.render;
    GLOBAL::_catchup() = c.catchup;
    b.Tick(1);
    EXPECT_EQ(upgradePrompts(), c.shown ? 1 : 0);
    b.Tick(1);
    EXPECT_EQ(upgradePrompts(), c.shown ? 1 : 0);
    EXPECT_EQ(GLOBAL::StatGet("mrp"), c.shown ? 2 : 1);
    GLOBAL::_render() = false;
    GLOBAL::_catchup() = false;
    TearDown();
  }
}

// A prompt held back by the open store is not recorded, so it can still come later. The last call
// also shows that kind two does not depend on kind one having been shown.
TEST_F(MapRoomTest, NoPromptWhileTheStoreIsOpen) {
  BUILDING11& b = room(1);
  STORE::_open() = true;
  b.PopupUpgrade(1);
  b.PopupUpgrade(2);
  EXPECT_EQ(upgradePrompts(), 0);
  EXPECT_EQ(GLOBAL::StatGet("mrp"), 0);
  STORE::_open() = false;
  b.PopupUpgrade(2);
  EXPECT_EQ(upgradePrompts(), 1);
}

TEST_F(MapRoomTest, RecyclingOnTheFirstGenerationAsksTheServerThenRemovesTheRoom) {
  BUILDING11& b = room(1);
  // Non-empty starting values, so that the clearing on recycle can be seen. The time of 5000 is
  // what the recycle should stamp into the processed and raw records.
  BASE::_GIP().amount(1).Set(40);
  BASE::_rawGIP() = Json{{"b9", Json::object()}};
  GLOBAL::_mapOutpost() = {Point{1, 1}};
  GLOBAL::t() = 5000;
  const std::int64_t twigs = balance(1);
  // Recycle only asks the question and announces the attempt. Confirming sends the request, and
  // the room, its refund and the destroyMaproom event wait for the reply.
  b.Recycle();
  ASSERT_EQ(messages().back(), "newmap_recycle2");
  EXPECT_EQ(events, std::vector<std::string>{"attemptedToRecycleBuilding"});
  lastBox()->Action();
  settle();
  EXPECT_EQ(versionsPosted(), std::vector<std::string>{"1"});
  EXPECT_FALSE(present(&b));
  EXPECT_GT(balance(1), twigs);
  EXPECT_EQ(GLOBAL::_bMap(), nullptr);
  EXPECT_EQ(GLOBAL::StatGet("mrl"), 1);
  EXPECT_EQ(BASE::_GIP().get(1), 0);
  EXPECT_EQ(BASE::_lastProcessedGIP(), 5000);
  EXPECT_EQ(BASE::_rawGIP(), (Json{{"t", 5000}}));
  EXPECT_EQ(BASE::_processedGIP(), (Json{{"t", 5000}}));
  EXPECT_TRUE(GLOBAL::_mapOutpost().empty());
  // The return message belongs to leaving the second generation, and this player was on the first.
  EXPECT_FALSE(said("newmap_return"));
  EXPECT_EQ(events, (std::vector<std::string>{"attemptedToRecycleBuilding", "destroyMaproom"}));
  EXPECT_EQ(halted(), "");
}

TEST_F(MapRoomTest, LeavingTheSecondGenerationSaysSo) {
  MapRoomManager::instance().setMapRoomVersion(2);
  BUILDING11& b = room(2);
  b.Recycle();
  lastBox()->Action();
  settle();
  EXPECT_FALSE(present(&b));
  EXPECT_FALSE(MapRoomManager::instance().isInMapRoom2or3());
  EXPECT_TRUE(said("newmap_return"));
}

TEST_F(MapRoomTest, DecliningTheRecycleKeepsTheOutposts) {
  MapRoomManager::instance().setMapRoomVersion(2);
  GLOBAL::_mapOutpostIDs() = {11, 12};
  BUILDING11& b = room(2);
  b.Recycle();
  ASSERT_EQ(messages().back(), "newmap_recycle1");
  // Hiding the box is the refusal: no request goes out and the outpost ids stay.
  lastBox()->Hide();
  settle();
  EXPECT_EQ(GLOBAL::_mapOutpostIDs(), (std::vector<double>{11, 12}));
  EXPECT_TRUE(versionsPosted().empty());
  EXPECT_TRUE(present(&b));

  b.Recycle();
  lastBox()->Action();
  // Checked before settle on purpose: the ids are emptied on confirming, not when the reply
  // arrives.
  EXPECT_TRUE(GLOBAL::_mapOutpostIDs().empty());
  settle();
  EXPECT_EQ(versionsPosted(), std::vector<std::string>{"1"});
}

TEST_F(MapRoomTest, RecyclingIsRefusedInAnAllianceAndOnTheThirdGeneration) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string message;
  };
  const Case cases[] = {
      {"alliance",
       [] {
         MapRoomManager::instance().setMapRoomVersion(2);
         test::joinAlliance(3, Json::object(), "Moss");
       },
       "map_alliance_recycle"},
      {"third generation", [] { MapRoomManager::instance().init(true, ""); }, "map_cannot_recycle_map_room3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameContext::reset();
    SetUp();
    c.arrange();
    BUILDING11& b = room(1);
    // Counted beforehand because the setup may already have left messages. The refusal must add
    // exactly one box and must not announce an attempt.
    const std::size_t boxes = messages().size();
    b.Recycle();
    ASSERT_EQ(messages().size(), boxes + 1);
    EXPECT_EQ(messages().back(), c.message);
    EXPECT_TRUE(events.empty());
    settle();
    EXPECT_TRUE(versionsPosted().empty());
    TearDown();
  }
}

// Design mode lifts the third-generation refusal. The question is the first-generation one, and
// the room goes without the server being asked.
TEST_F(MapRoomTest, InDesignModeTheThirdGenerationRoomIsRecycledAtHome) {
  MapRoomManager::instance().init(true, "");
  GLOBAL::_aiDesignMode() = true;
  BUILDING11& b = room(1);
  b.Recycle();
  ASSERT_EQ(messages().back(), "newmap_recycle2");
  lastBox()->Action();
  settle();
  EXPECT_FALSE(present(&b));
  EXPECT_TRUE(versionsPosted().empty());
}

// Whatever goes wrong, the room must stay. An error reply halts with code 1 and a failed request
// with code 2. A mode change also halts with code 1 here, unlike the move, where the late reply is
// dropped quietly.
TEST_F(MapRoomTest, UnusableRecycleRepliesHaltTheGame) {
  struct Case {
    const char* what;
    std::function<void(test::DevServer&)> arrange;
    std::string line, halt;
  };
  const Case cases[] = {
      {"error reply",
       [](test::DevServer& s) {
         s.control("maproom", {{"fields", R"({"error":"Not now"})"}});
       },
       "Not now", "BUILDING11 RecycleD 1"},
      {"failed request", [](test::DevServer& s) { s.inject("worldmapv2/setmapversion", {.drop = true}); },
       "BUILDING11.Recycle HTTP", "BUILDING11 RecycleD 2"},
      {"mode changed", [](test::DevServer&) {}, "0", "BUILDING11 RecycleD 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameContext::reset();
    SetUp();
    c.arrange(server);
    BUILDING11& b = room(1);
    b.Recycle();
    lastBox()->Action();
    // Runs between sending and settle, so the reply meets the changed mode. It is tied to the
    // case's label, so renaming the case means changing this text too.
    if (std::string(c.what) == "mode changed") GLOBAL::setMode("view");
    settle();
    settle();  // the diagnostic line
    EXPECT_TRUE(logged(c.line)) << testing::PrintToString(errLines());
    EXPECT_EQ(halted(), c.halt);
    EXPECT_TRUE(present(&b));
    TearDown();
  }
}

}  // namespace
}  // namespace qf
