// The second-generation map's controller against the devserver's world: the zone store and
// its one request on the wire, the resource refresh, failures, replies that come after a yard
// load, and the next outpost's cell lookup.
#include "maproom_advanced/MapRoom.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "chat/Chat.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "missions/UI_MISSIONMENU.hpp"
#include "platform/display/stage.hpp"
#include "player/Player.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/LOGIN.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "shell/debug/CallTrace.hpp"
#include "support/devserver_process.hpp"
#include "support/game_roots.hpp"
#include "support/wait_limit.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "yard/BASE.hpp"
#include "yard/yard_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

// The tests run on a hand-set game clock, and replies arrive while the HTTP client is polled. A
// test can therefore queue several lookups and look at the queue before anything is answered. The
// map starts closed; tests that need zones stored open it themselves.
class MapControllerTest : public test::YardTest {
 protected:
  void SetUp() override {
    YardTest::SetUp();
    // Faults are cleared before the first request of the set-up, so an injection left on the
    // server cannot disturb adding the player.
    server.resetInjections();
    test::pointGameAtServer(server);
    stage = test::stageWithRoot();
    const auto p = server.addPlayer("Mara");
    playerId = p.id;
    LOGIN::token() = p.token;
    LOGIN::_playerID() = p.id;
    GLOBAL::player() = std::make_shared<Player>();
    MapRoomManager::instance().init(false, "");
    MapRoomManager::instance().setMapRoomVersion(2);
  }
  // The condition is checked before each poll, so one that already holds returns without touching
  // the network. It is checked once more at the end, so a reply handled by the last poll counts
  // even when the deadline has just passed.
  static bool waitFor(const std::function<bool()>& done, int seconds = 5) {
    auto until = qf::test::waitLimit(std::chrono::seconds(seconds));
    while (!done() && std::chrono::steady_clock::now() < until)
      GameContext::current().http().poll(std::chrono::milliseconds(5));
    return done();
  }
  // Watches the zone queue alone. Other traffic, such as a yard load, may still be under way when
  // this returns true, and with an empty queue it returns at once without polling.
  static bool settle() {
    return waitFor([] { return MapRoom::_pendingMapCellDataRequests().empty(); });
  }
  Json areaForms() { return test::postedForms(server, "/worldmapv2/getarea"); }
  // Gives the latest error shown, or an empty text when there is none, so a test can compare it
  // directly in both cases.
  static std::string halted() {
    const auto& shown = ERRORMESSAGE::state().shown;
    return shown.empty() ? "" : shown.back().message;
  }
  Json control(const std::string& name, const test::FormPairs& form) { return server.control(name, form); }
  // Sets the two open flags without building a window. That is enough for replies to be stored,
  // while _mc stays as it was; a test that counts window updates has to supply its own window.
  static void openMap() {
    MapRoom::_open() = true;
    MapRoomManager::instance().isOpen = true;
  }

  test::DevServer server;
  std::shared_ptr<Stage> stage;
  std::int64_t playerId = 0;
};

// These tests use no fixture, so they reset the game context themselves, before and after.
TEST(MapZones, ZoneOriginsIdsAndCellIds) {
  GameContext::reset();
  const struct {
    int x, y;
    std::int64_t ox, oy, id;
  } zones[] = {{37, 52, 30, 50, 300050}, {0, 0, 0, 0, 0}, {9, 9, 0, 0, 0}, {99, 10, 90, 10, 900010}};
  // A coordinate is rounded down to a multiple of ten, and the ID is the x origin times 10000 plus
  // the y origin: (37, 52) gives 30 and 50, hence 300050. (9, 9) still belongs to the zone at the
  // origin, whose ID is 0.
  for (const auto& z : zones) {
    EXPECT_EQ(MapRoom::zoneOrigin(z.x), z.ox);
    EXPECT_EQ(MapRoom::zoneOrigin(z.y), z.oy);
    EXPECT_EQ(MapRoom::zoneID(z.x, z.y), z.id);
  }
  MapRoom room;
  // Cell IDs count from one, not zero. In a world of 100 by 100 the far corner is 99 * 100 + 99 +
  // 1 = 10000.
  EXPECT_EQ(room.CalculateCellId(0, 0), 1);
  EXPECT_EQ(room.CalculateCellId(99, 99), 10000);
  GameContext::reset();
}

// The evenness rule is for the width alone: 120 by 81 is taken, 101 by 100 is not.
TEST(MapZones, AWorldSizeMustBeTwoPositiveWholeNumbersWithAnEvenWidth) {
  GameContext::reset();
  MapRoomManager& maps = MapRoomManager::instance();
  maps.init(false, "");
  const struct {
    double w, h;
    bool taken;
  } sizes[] = {{100, 100, true}, {120, 81, true}, {101, 100, false}, {0, 100, false},
               {-2, 10, false},  {10.5, 10, false}, {std::nan(""), 10, false}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
    // Each round starts from a known good size, so a refusal shows as 100 by 100 being kept and
    // not as a leftover of the round before.
    maps.setWorldSize(100, 100);
    EXPECT_EQ(maps.setWorldSize(s.w, s.h), s.taken);
    // The cast sits in the branch for accepted sizes, so the NaN width is never converted to an
    // integer, which would be undefined behaviour.
    EXPECT_EQ(MapRoom::_mapWidth(), s.taken ? static_cast<int>(s.w) : 100);
    EXPECT_EQ(MapRoom::_mapHeight(), s.taken ? static_cast<int>(s.h) : 100);
  }
  GameContext::reset();
}

// The gap is measured from the last request that did ask for resources. The lookup at 1010 comes
// 10 seconds after that and sends 0. The one at 1021 comes 21 seconds after 1000 and sends 1,
// although the request before it is just 11 seconds old.
TEST_F(MapControllerTest, ResourcesAreAskedForOnlyTwentySecondsApart) {
  GLOBAL::t() = 1000;
  MapRoom::GetCell(37, 52);
  GLOBAL::t() = 1010;
  MapRoom::GetCell(5, 5);
  GLOBAL::t() = 1021;
  // The three lookups fall into three different zones, (30, 50), (0, 0) and (50, 0), so each makes
  // a request of its own.
  MapRoom::GetCell(55, 5);
  ASSERT_TRUE(settle());
  const Json forms = areaForms();
  ASSERT_EQ(forms.size(), 3u);
  EXPECT_EQ(forms[0], (Json{{"x", "30"}, {"y", "50"}, {"width", "10"}, {"height", "10"}, {"sendresources", "1"}}));
  EXPECT_EQ(forms[1]["sendresources"], "0");
  EXPECT_EQ(forms[2]["sendresources"], "1");
  // The order of the fields on the wire.
  Json names = Json::array();
  // The server's log keeps a form as a list of name and value pairs, which is what lets the order
  // be compared. The first zone request is enough, so the loop stops there.
  for (const Json& f : server.log())
    if (f["path"] == "/worldmapv2/getarea") {
      for (const Json& pair : f["form"]) names.push_back(pair["name"]);
      break;
    }
  EXPECT_EQ(names, Json::parse(R"(["x","y","width","height","sendresources"])"));
}

TEST_F(MapControllerTest, OnlyAForcedLookupAsksForAFreshZoneAgain) {
  GLOBAL::t() = 1000;
  EXPECT_EQ(MapRoom::GetCell(12, 12), nullptr);  // before the zone arrives
  GLOBAL::t() = 1005;
  // Both (13, 14) and (12, 12) lie in the zone at (10, 10), which was asked for five seconds
  // earlier, so neither lookup adds to the queue.
  MapRoom::GetCell(13, 14);
  MapRoom::GetCell(12, 12);
  EXPECT_EQ(MapRoom::_pendingMapCellDataRequests().size(), 1u);
  // The forced lookup is queued even though a request for the same zone is still waiting for its
  // answer. The queue does not merge the two, and both reach the server.
  MapRoom::GetCell(12, 12, true);
  EXPECT_EQ(MapRoom::_pendingMapCellDataRequests().size(), 2u);
  ASSERT_TRUE(settle());
  EXPECT_EQ(areaForms().size(), 2u);
  // Closed map, no lookup: the replies were not stored.
  EXPECT_FALSE(MapRoom::_zones()[MapRoom::zoneID(12, 12)].hasData);
}

TEST_F(MapControllerTest, OneRequestIsOnTheWireAtATime) {
  test::DevServer::Fault slow;
  // The delay keeps each request on the wire across many polls, so a second one sent alongside it
  // would show in the pending count.
  slow.latencyMs = 150;
  server.inject("worldmapv2/getarea", slow);
  openMap();
  // A window made by hand starts with no forced updates, so the count checked below comes from
  // these three replies alone.
  MapRoom::_mc() = std::make_shared<MapRoomPopup>();
  GLOBAL::t() = 1000;
  for (int x : {5, 15, 25}) MapRoom::GetCell(x, 5);
  EXPECT_EQ(MapRoom::_pendingMapCellDataRequests().size(), 3u);
  std::size_t most = 0;
  // The condition also serves as a probe: it runs before each poll and records the highest number
  // of requests seen in flight.
  ASSERT_TRUE(waitFor([&] {
    most = std::max(most, GameContext::current().http().pending());
    return MapRoom::_pendingMapCellDataRequests().empty();
  }));
  EXPECT_EQ(most, 1u);
  const Json forms = areaForms();
  ASSERT_EQ(forms.size(), 3u);
  EXPECT_EQ(forms[0]["x"], "0");
  EXPECT_EQ(forms[1]["x"], "10");
  EXPECT_EQ(forms[2]["x"], "20");
  // Each reply went into the store, and the window re-read its cells each time.
  EXPECT_EQ(MapRoom::_mc()->forcedUpdates, 3);
  // The clock has not moved since the zones were asked for, so this lookup reads the stored zone.
  ASSERT_NE(MapRoom::GetCell(25, 5), nullptr);
  EXPECT_TRUE(MapRoom::GetCell(25, 5)->contains("i"));
}

// The error count starts again when a request is queued, which is why the second round ends at 3
// and not at 2 + 3 = 5. Two failures pass silently; the third shows the error.
TEST_F(MapControllerTest, TheThirdFailureSinceARequestWasQueuedHaltsTheGame) {
  for (const int failures : {2, 3}) {
    SCOPED_TRACE(failures);
    // Messages from the round before are dropped, so halted() speaks for this round.
    ERRORMESSAGE::state().shown.clear();
    test::DevServer::Fault drop;
    drop.drop = true;
    drop.count = failures;
    server.inject("worldmapv2/getarea", drop);
    // The second round looks up zones the first has already asked for. Moving the clock on by 100
    // seconds makes them due again.
    GLOBAL::t() += 100;
    // The lookups are queued before any polling, so no failure is counted until the last of them
    // is in. A lookup made between two failures would start the count again.
    for (int i = 0; i < failures; ++i) MapRoom::GetCell(10 * i + 5, 5);
    ASSERT_TRUE(settle());
    // The queue went on after each failure.
    EXPECT_EQ(MapRoom::_saveErrors(), failures);
    EXPECT_EQ(halted(), failures == 3 ? "WorldMapRoom.RequestData HTTP" : "");
  }
}

TEST_F(MapControllerTest, AReplyAfterAYardLoadStillFreesTheQueue) {
  test::DevServer::Fault slow;
  slow.latencyMs = 300;
  // Just the first reply is slow. It has to be on its way when the yard load begins, while the
  // second lookup still waits behind it in the queue.
  slow.count = 1;
  server.inject("worldmapv2/getarea", slow);
  openMap();
  GLOBAL::t() = 1000;
  MapRoom::GetCell(5, 5);
  MapRoom::GetCell(15, 5);
  // The player leaves the map for a yard while the first zone is on the wire.
  ASSERT_TRUE(BASE::LoadBase());
  EXPECT_FALSE(MapRoom::_open());
  // The yard's own reply is awaited first, because settle() does not watch it.
  ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty(); }));
  ASSERT_TRUE(settle());
  EXPECT_EQ(areaForms().size(), 2u);
  // Both replies came to a closed map and were dropped.
  EXPECT_TRUE(MapRoom::_zones().empty());
  // The queue is free: the next lookup goes out at once.
  GLOBAL::t() = 1100;
  MapRoom::GetCell(35, 5);
  // No poll has run since the lookup, so one pending request means that the lookup itself sent it.
  // Had the late reply left the queue blocked, this would be 0.
  EXPECT_EQ(GameContext::current().http().pending(), 1u);
  ASSERT_TRUE(settle());
}

TEST_F(MapControllerTest, ZoneRepliesCarryThePlayersResources) {
  server.seedYard(playerId, 0, R"({"resources":{"r1":1234,"r2":50,"r3":7,"r4":0,"r1max":90000}})");
  // The server chooses where the player's home lies, so the test asks for the place instead of
  // assuming one.
  const Json home = control("world", {{"home", std::to_string(playerId)}})["home"];
  openMap();
  GLOBAL::t() = 1000;
  const int hx = home[0].get<int>(), hy = home[1].get<int>();
  MapRoom::GetCell(hx, hy);
  ASSERT_TRUE(settle());
  EXPECT_EQ(GLOBAL::_resources()->get("r1"), 1234);
  EXPECT_EQ(GLOBAL::_resources()->get("r3"), 7);
  EXPECT_EQ(GLOBAL::_resources()->get("r1max"), 90000);
  EXPECT_EQ(GLOBAL::_hpResources()["r2"], 50);
  // The seed gives no r2max, so this value does not come from the seeded resources, unlike the
  // r1max above.
  EXPECT_EQ(GLOBAL::_hpResources()["r2max"], 500000);
  // The home cell is the player's own main yard.
  const MapRoom::Record record = MapRoom::GetCell(hx, hy);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ((*record)["b"], 2);
  EXPECT_EQ((*record)["mine"], 1);
  EXPECT_EQ((*record)["uid"], playerId);
}

// The player stands in the first of two outposts, so entry 1 of both lists is the next one. The
// lists run in parallel: a place and an ID with the same index belong to the same outpost.
class NextOutpostTest : public MapControllerTest {
 protected:
  void SetUp() override {
    MapControllerTest::SetUp();
    for (int i = 0; i < 2; ++i) {
      const Json o = control("world", {{"outpost", std::to_string(playerId)}});
      GLOBAL::_mapOutpost().push_back(Point{o["x"].get<double>(), o["y"].get<double>()});
      GLOBAL::_mapOutpostIDs().push_back(o["id"].get<double>());
    }
    BASE::yardType() = EnumYardType::OUTPOST;
    // The outpost IDs are kept as doubles, so the loaded yard's whole-number ID needs a cast.
    BASE::_loadedBaseID() = static_cast<std::int64_t>(GLOBAL::_mapOutpostIDs()[0]);
    GLOBAL::t() = 1000;
  }
};

TEST_F(NextOutpostTest, TheNextOutpostsCellBecomesTheCurrentCell) {
  // The map is closed here, so the zone reply is not stored. The awaited cell is made from the
  // reply itself, which is why the store is still empty afterwards.
  BASE::LoadNext();
  EXPECT_TRUE(BASE::_needCurrentCell());
  ASSERT_TRUE(settle());
  auto* cell = dynamic_cast<MapRoomCell*>(GLOBAL::_currentCell().get());
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->baseID(), GLOBAL::_mapOutpostIDs()[1]);
  EXPECT_EQ(cell->baseType(), 3);
  EXPECT_EQ(cell->cellX(), static_cast<int>(GLOBAL::_mapOutpost()[1].x));
  EXPECT_EQ(cell->cellY(), static_cast<int>(GLOBAL::_mapOutpost()[1].y));
  EXPECT_EQ(cell->mine(), 1);
  EXPECT_TRUE(MapRoom::_zones().empty());
  // Having the cell does not end the wait by itself. The flag stays set until the game tick picks
  // the cell up and starts the load.
  EXPECT_TRUE(BASE::_needCurrentCell());
  // The next game second loads its yard, an outpost in build mode.
  GLOBAL::Tick();
  EXPECT_FALSE(BASE::_needCurrentCell());
  // The form count shows that the whole move needed a single zone request.
  ASSERT_TRUE(waitFor([&] { return areaForms().size() == 1 && !test::postedForms(server, "/base/load").empty(); }));
  const Json load = test::postedForms(server, "/base/load").back();
  EXPECT_EQ(load["baseid"], value::numberToText(GLOBAL::_mapOutpostIDs()[1]));
  EXPECT_EQ(BASE::yardType(), EnumYardType::OUTPOST);
  EXPECT_EQ(GLOBAL::_loadmode(), "build");
}

TEST_F(NextOutpostTest, WithoutARecordAtItsPlaceNoCellIsMadeAndTheWaitGoes) {
  const Point next = GLOBAL::_mapOutpost()[1];
  const int zx = static_cast<int>(MapRoom::zoneOrigin(static_cast<int>(next.x)));
  const int zy = static_cast<int>(MapRoom::zoneOrigin(static_cast<int>(next.y)));
  // The zone comes with the outpost's column but not its row.
  Json column = Json::object();
  // Picks a row of the same zone that is not the outpost's. With y = 47 the zone starts at 40 and
  // row 40 is used; with y = 40 that would be the outpost's own row, so 41 is used.
  column[std::to_string(static_cast<int>(next.y) == zy ? zy + 1 : zy)] = Json{{"i", 120}, {"b", 0}};
  Json data = Json::object();
  data[std::to_string(static_cast<int>(next.x))] = column;
  test::DevServer::Fault body;
  body.body = Json{{"error", 0}, {"x", zx}, {"y", zy}, {"data", data}}.dump();
  server.inject("worldmapv2/getarea", body);
  BASE::LoadNext();
  // Checked before the reply so that its absence at the end means it was taken down, not that it
  // never appeared.
  EXPECT_NE(PLEASEWAIT::_mc(), nullptr);
  ASSERT_TRUE(settle());
  EXPECT_EQ(GLOBAL::_currentCell().get(), nullptr);
  EXPECT_FALSE(BASE::_needCurrentCell());
  EXPECT_EQ(PLEASEWAIT::_mc(), nullptr);
}

// One dropped request is below the count that halts the game, so the wait must end without an
// error message.
TEST_F(NextOutpostTest, AFailedLookupEndsToo) {
  test::DevServer::Fault drop;
  drop.drop = true;
  drop.count = 1;
  server.inject("worldmapv2/getarea", drop);
  BASE::LoadNext();
  ASSERT_TRUE(settle());
  EXPECT_EQ(GLOBAL::_currentCell().get(), nullptr);
  EXPECT_FALSE(BASE::_needCurrentCell());
  EXPECT_EQ(PLEASEWAIT::_mc(), nullptr);
  EXPECT_EQ(halted(), "");
}

}  // namespace
}  // namespace qf

namespace qf {
namespace {

using Json = value::Json;

class MapOpeningTest : public MapControllerTest {
 protected:
  MapRoom& room() { return static_cast<MapRoom&>(*MapRoomManager::instance().map); }
};

TEST_F(MapOpeningTest, OpeningBuildsTheWindowOnTheUILayerAndJumpsToTheCurrentCell) {
  GLOBAL::t() = 1000;
  GLOBAL::setMode("view");
  auto cell = std::make_shared<MapRoomCell>();
  cell->setCellXY(42, 17);
  GLOBAL::_currentCell() = CellRef(std::static_pointer_cast<IMapRoomCell>(cell));
  // Both flags are raised beforehand to show that opening the map uses them up.
  MapRoom::showEnemyWait() = true;
  MapRoom::empireDestroyed() = true;
  MapRoomManager::instance().ShowDelayed();
  ASSERT_TRUE(MapRoomManager::instance().isOpen);
  const auto& window = MapRoom::_mc();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->setUp);
  EXPECT_EQ(window->mc->parent(), GLOBAL::_layerUI().get());
  EXPECT_EQ(window->jumps, (std::vector<Point>{{42, 17}}));
  EXPECT_EQ(window->enemyPopups, (std::vector<IMapRoomCell*>{cell.get()}));
  EXPECT_TRUE(window->enemyInRange);
  EXPECT_FALSE(MapRoom::showEnemyWait());
  EXPECT_FALSE(MapRoom::empireDestroyed());
  // The current cell's zone was asked for, forced.
  ASSERT_TRUE(settle());
  // The first form is the current cell's: (42, 17) lies in the zone at (40, 10). Requests for the
  // rest of the field come after it.
  EXPECT_EQ(areaForms()[0]["x"], "40");
  EXPECT_EQ(areaForms()[0]["y"], "10");
  // The field was built around the cell, and once its zones came every cell took its record.
  ASSERT_EQ(window->_cells.size(), 224u);
  int around = 0;
  for (const auto& c : window->_cells) {
    EXPECT_TRUE(c->_updated) << c->X << "," << c->Y;
    // Adds one for each cell at (42, 17). A total of one shows that the field covers the place and
    // holds no second cell for it.
    around += c->X == 42 && c->Y == 17;
  }
  EXPECT_EQ(around, 1);

  // Open in build mode on the main yard, asked again: nothing new is built.
  GLOBAL::setMode("build");
  // Tracing starts after the first opening, so the list holds the calls of the second one alone. A
  // rebuild would also show as a different window.
  CallTrace::state().on = true;
  MapRoomManager::instance().ShowDelayed();
  EXPECT_EQ(MapRoom::_mc(), window);
  EXPECT_EQ(CallTrace::state().calls,
            (std::vector<std::string>{"MapRoomManager.ShowDelayed", "Tutorial.ShowIfNeeded"}));
}

// Whether the player can see the object: it and every parent up to the stage are visible.
bool shownOnStage(const DisplayObject& o, const Stage& stage) {
  for (const DisplayObject* p = &o; p; p = p->parent()) {
    if (!p->visible()) return false;
    if (p == &stage) return true;
  }
  return false;
}

TEST_F(MapOpeningTest, TheChatAndTheMissionsShowOnTheMapInNormalDisplayAndHideInFullScreen) {
  GLOBAL::setMode("view");
  // Full screen comes both before and after normal display, so the change is tried in both
  // directions.
  for (const DisplayState display : {DisplayState::FullScreen, DisplayState::Normal, DisplayState::FullScreen}) {
    const bool normal = display == DisplayState::Normal;
    SCOPED_TRACE(normal ? "normal" : "full screen");
    stage->setDisplayState(display);
    stage->applyDisplayState(display);
    auto chat = std::make_shared<QFNChat>();
    // Each round has a new chat that is already shown, so a hidden one afterwards is the work of
    // opening the map.
    Chat::_qfnChat() = chat;
    chat->show();  // as the yard's HUD left it
    MapRoomManager::instance().ShowDelayed(true);
    ASSERT_TRUE(MapRoomManager::instance().isOpen);
    const auto& missions = UI_BOTTOM::_missions();
    ASSERT_NE(missions, nullptr);
    EXPECT_EQ(shownOnStage(*missions, *stage), normal);
    // This reads the chat's own flag, not that of its parents, unlike the check on the missions
    // above.
    EXPECT_EQ(chat->visible(), normal);
    MapRoomManager::instance().Hide();
  }
  Chat::_qfnChat() = nullptr;
}

TEST_F(MapOpeningTest, ClosingInAnAttackKeepsTheWindowAndTheStore) {
  GLOBAL::setMode("view");
  MapRoomManager::instance().ShowDelayed();
  // A zone is planted by hand so that the store has something to lose. No poll runs in this test,
  // so the opening's own requests add nothing and the size stays 1.
  MapRoom::_zones()[1].hasData = true;
  GLOBAL::setMode("attack");
  MapRoomManager::instance().Hide();
  EXPECT_FALSE(MapRoomManager::instance().isOpen);
  EXPECT_NE(MapRoom::_mc(), nullptr);
  EXPECT_EQ(MapRoom::_zones().size(), 1u);
  GLOBAL::setMode("view");
  MapRoomManager::instance().ShowDelayed();
  MapRoom::_zones()[1].hasData = true;
  // A copy of the pointer, not a reference: it keeps the window alive after closing has cleared
  // _mc, so its state can still be read.
  const auto window = MapRoom::_mc();
  MapRoomManager::instance().Hide();
  EXPECT_EQ(MapRoom::_mc(), nullptr);
  EXPECT_TRUE(MapRoom::_zones().empty());
  EXPECT_TRUE(window->cleanedUp);
  EXPECT_EQ(window->mc->parent(), nullptr);
}

TEST_F(MapOpeningTest, AResizeDuringAVisitEndsItAndOpensTheOwnMap) {
  GLOBAL::setMode("view");
  GLOBAL::_mapHome() = Point{3, 4};
  MapRoom::_Setup(Point{60, 70}, 9, 1234, true);
  MapRoomManager::instance().ShowDelayed();
  EXPECT_TRUE(MapRoomManager::instance().viewOnly());
  EXPECT_EQ(MapRoom::_mc()->centre, (Point{60, 70}));
  // Queues a zone while the visit lasts; its form is checked at the end.
  MapRoom::GetCell(60, 70);
  MapRoomManager::instance().ResizeHandler();
  EXPECT_FALSE(MapRoomManager::instance().viewOnly());
  EXPECT_EQ(MapRoom::_worldID(), 0);
  EXPECT_EQ(MapRoom::_inviteBaseID(), 0);
  EXPECT_TRUE(MapRoomManager::instance().isOpen);
  EXPECT_EQ(MapRoom::_mc()->centre, (Point{3, 4}));
  ASSERT_TRUE(settle());
  // The visit's zone carried the visited world.
  EXPECT_EQ(areaForms()[0]["worldid"], "9");
}

TEST_F(MapOpeningTest, AnOpenMapWithoutItsWindowRebuildsItOnTheWindowsLayer) {
  GLOBAL::setMode("view");
  MapRoomManager::instance().ShowDelayed();
  // Takes the window off its layer while the map still counts as open, the state that the tick has
  // to repair.
  MapRoom::_mc()->mc->parent()->removeChild(MapRoom::_mc()->mc.get());
  BASE::_saveCounterA() = 1;  // a save is outstanding: wait
  MapRoomManager::instance().Tick();
  EXPECT_EQ(MapRoom::_mc()->mc->parent(), nullptr);
  BASE::_saveCounterA() = BASE::_saveCounterB();
  MapRoomManager::instance().Tick();
  // The first opening puts the window on the UI layer; the rebuild puts it on the windows layer
  // instead.
  EXPECT_EQ(MapRoom::_mc()->mc->parent(), GLOBAL::_layerWindows().get());
  MapRoomManager::instance().Tick();
  // The tick that rebuilt the window did not tick it as well; its first tick comes with the next
  // one.
  EXPECT_EQ(MapRoom::_mc()->ticks, 1);
}

}  // namespace
}  // namespace qf
