// Placing a new building on the real yard: the release that refuses or accepts the spot, the
// price, the id and countdown, the yard lookups and grid, the worker's arrival with its
// parcels, and the whole road against the devserver.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "building_fixture.hpp"
#include "effects/ResourceParcels.hpp"
#include "pathing/PATHING.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/random.hpp"
#include "platform/core/settings.hpp"
#include "platform/display/stage.hpp"
#include "platform/net/http.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/GRID.hpp"
#include "rendering/MAP.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "shell/events/BuildingEvent.hpp"
#include "store/STORE.hpp"
#include "support/devserver_process.hpp"
#include "support/game_roots.hpp"
#include "support/popups.hpp"
#include "support/wait_limit.hpp"
#include "ui/POPUPS.hpp"
#include "yard/OpenWindows.hpp"
#include "yard/QUEUE.hpp"
#include "yard/UPDATES.hpp"
#include "yard/WORKERS.hpp"
#include "yard/inventory/InventoryManager.hpp"

namespace qf {
namespace {

constexpr int kHarvester = 1;  // 750 pebbles, 15 s, 500 hp at level 1; one allowed at town-hall level 1

// Prepares a main yard in build mode with one worker, 5000 of each resource and a town hall at the
// origin. Tests use start() and release() to drive a placement through the stage's pointer, then
// read the result from the globals and the building itself. The table tests call SetUp() and
// TearDown() by hand for each case, on top of the pair gtest runs, so both have to bear being
// repeated, TearDown() even twice in a row.
class PlacingTest : public test::BuildingTest {
 protected:
  void SetUp() override {
    // The clock goes in first: the timers the workers use keep the clock they were made with.
    GameContext::reset();
    clock = std::make_shared<FakeClock>(100000);
    GLOBAL::setClock(clock);
    BASE::yardType() = EnumYardType::MAIN_YARD;
    GLOBAL::setMode("build");
    GLOBAL::SetBuildingProps();
    GLOBAL::_loadmode() = "build";
    // The server test expects this value as the time in the posted update record.
    GLOBAL::t() = 1000;
    BASE::Setup();
    showYard();
    GLOBAL::_render() = true;
    TUTORIAL::_stage() = 205;
    // A fixed seed, so that whatever is drawn at random comes out the same in each run.
    resetRandomStreams(7);
    WORKERS::Setup();
    QUEUE::Setup();
    QUEUE::Spawn(1);
    // Resource ids run from 1 to 4. The cap lies far above the balance, so it plays no part in the
    // sums the tests check.
    for (int r = 1; r <= 4; ++r) {
      BASE::_resources().amount(r).Set(5000);
      BASE::_resources().cap(r) = 100000;
    }
    // The hall takes the ground around the origin; the tests place at x 200 or 300 to either side
    // of it.
    hall = &restore({{"t", 14}, {"id", 0}, {"X", 0}, {"Y", 0}});
    GLOBAL::setTownHall(dynamic_cast<ICoreBuilding*>(hall));
    placed = 0;
    // The callback captures the fixture, so the handle is kept in a member and TearDown() can let
    // go of it while the fixture still exists.
    placedEvents = GLOBAL::eventDispatcher().addEventListener(BuildingEvent::PLACED_FOR_CONSTRUCTION,
                                                              [this](const GameEvent&) { ++placed; });
  }
  void TearDown() override {
    // Let go before the base class takes the game state down.
    placedEvents = {};
    MAP::Clear();
    BuildingTest::TearDown();
  }

  // Starts a placement from the build menu and moves the pointer so the building stands at
  // the yard point.
  BFOUNDATION* start(int type, Point yard) {
    // A refused start gives null. The pointer is then left alone, and the tests stop at their
    // ASSERT_TRUE(b).
    BFOUNDATION* b = BASE::addBuildingB(type);
    if (b) pointTo(*b, yard);
    return b;
  }
  // Works back from where the building should stand: the yard point is turned into its isometric
  // position, then the ground's offset and the building's own _mouseOffset are added. With both
  // offsets in, the building's x and y come out equal to GRID::ToISO of the yard point, which the
  // free-ground test checks.
  static void pointTo(BFOUNDATION& b, Point yard) {
    const Point screen = GRID::ToISO(yard.x, yard.y, 0);
    const auto& g = MAP::_GROUND();
    GLOBAL::stage()->injectMouseMove(g->x() + screen.x + b._mouseOffset.x,
                                     g->y() + screen.y + b._mouseOffset.y);
    // A frame is run after the move, so the caller finds the building already at its spot.
    GLOBAL::stage()->enterFrame();
  }
  static void release() {
    Stage& s = *GLOBAL::stage();
    // Lets go at the pointer's present position, so the spot set by pointTo() is the one being
    // judged.
    s.injectMouseUp(s.stageMouseX(), s.stageMouseY());
  }
  // Compares addresses only and does not read through b.
  static bool registered(const BFOUNDATION* b) {
    for (BFOUNDATION* live : InstanceManager::getInstancesByClass<BFOUNDATION>())
      if (live == b) return true;
    return false;
  }
  static std::int64_t pebbles() { return BASE::_resources().get(2); }
  // The purchase recorded last: waiting for its save, or already in the save on the wire.
  static std::optional<PendingPurchase> purchase() {
    if (BASE::_pendingPurchase()) return BASE::_pendingPurchase();
    return BASE::state().saveInFlight.purchase;
  }

  std::shared_ptr<FakeClock> clock;
  BFOUNDATION* hall = nullptr;
  int placed = 0;
  ListenerHandle placedEvents;
};

// A path request is left half finished on purpose, so that the placement has something to abort.
// The abort must reach the requester as a call with the flag set and no waypoints.
TEST_F(PlacingTest, PlacingABuildingAbortsTheWaitingPathRequestsAndItsCostsApply) {
  PATHING::Tick();  // whatever the yard's set-up asked for
  // With a single wave a run, one Tick() cannot finish the request; the check for no answers below
  // confirms that it is still waiting.
  PATHING::seam().wavesPerRun = 1;
  std::vector<PATHING::Waypoints> answers;
  std::vector<bool> aborted;
  // The callback writes into locals of this test, so the request must be answered before the test
  // returns. The Tick() after the release sees to that.
  PATHING::GetPath(PATHING::ToISO({600, 400}), {0, 0, 10, 10},
                   [&](const PATHING::Waypoints& w, BFOUNDATION*, bool a) {
                     answers.push_back(w);
                     aborted.push_back(a);
                   });
  PATHING::Tick();
  ASSERT_TRUE(answers.empty());
  BFOUNDATION* b = start(kHarvester, {200, 0});
  ASSERT_TRUE(b);
  release();
  ASSERT_FALSE(b->_placing);
  PATHING::Tick();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(aborted[0]);
  EXPECT_TRUE(answers[0].empty());
  // The harvester's core (10 + 10 + 200) from its flat corner plus (10, 10).
  const Point corner = PATHING::FromISO({b->x(), b->y()});
  // Yard units become nodes by dividing by 10 and adding the fixed shifts. A corner of exactly
  // (200, 0) gives node (20 + 82 + 2, 0 + 66 + 2) = (104, 68).
  EXPECT_EQ(PATHING::nodeCost(int(corner.x / 10) + 82 + 2, int(corner.y / 10) + 66 + 2), 220);
}

// Looks at the building on both sides of the release. While it follows the pointer it is half
// transparent and is GLOBAL::_newBuilding(); once accepted it is opaque, has its id, countdown and
// health, is paid for, and stands in the lists, the grid and the worker queue.
TEST_F(PlacingTest, ReleaseOnFreeGroundPlacesChargesAndQueuesTheWorker) {
  const Point spot{200, 0};
  BFOUNDATION* b = start(kHarvester, spot);
  ASSERT_TRUE(b);
  EXPECT_EQ(GLOBAL::_newBuilding(), b);
  EXPECT_EQ(b->_mc->alpha(), 0.5);
  const Point screen = GRID::ToISO(spot.x, spot.y, 0);
  EXPECT_EQ(b->x(), screen.x);
  EXPECT_EQ(b->y(), screen.y);
  // Read before the release, because the new id is expected to be this count plus one.
  const int countBefore = BASE::_buildingCount();

  release();

  EXPECT_EQ(GLOBAL::_newBuilding(), nullptr);
  EXPECT_FALSE(b->_placing);
  EXPECT_EQ(b->_mc->alpha(), 1);
  EXPECT_EQ(static_cast<int>(b->_id), countBefore + 1);
  EXPECT_EQ(b->_countdownBuild.Get(), 15);
  EXPECT_EQ(b->health(), 500);
  EXPECT_EQ(b->maxHealth(), 500);
  EXPECT_EQ(pebbles(), 5000 - 750);
  EXPECT_EQ(placed, 1);
  EXPECT_EQ(BASE::_buildingsMain().count("b" + std::to_string(b->_id)), 1u);
  // The grid is asked with the isometric position, not with the yard point.
  EXPECT_TRUE(GRID::FootprintBlocked(b->_footprint, screen));
  EXPECT_EQ(b->_mcHit->parent(), MAP::_BUILDINGTOPS().get());
  EXPECT_TRUE(b->_mcHit->mouseEnabled());
  EXPECT_FALSE(BASE::saveSettled()) << "a save is asked for";
  bool queued = false;
  // The queue names a job "building" plus the id, while the yard's lists use "b" plus the id.
  for (const auto& slot : QUEUE::_stack()) queued = queued || slot.id == "building" + std::to_string(b->_id);
  EXPECT_TRUE(queued);
  // Nothing counts down before the worker and the parcels are there.
  b->Tick(5);
  EXPECT_EQ(b->_countdownBuild.Get(), 15);
}

// Every way a release refuses the spot, with what each leaves behind.
TEST_F(PlacingTest, RefusedReleases) {
  // One refusal: what goes wrong between the start and the release, and what the release must
  // leave behind.
  struct Case {
    const char* name;
    std::function<void(BFOUNDATION&)> before;  // runs between the start and the release
    // True when the release is passed over and the building stays on the pointer; false when the
    // placement ends and the building is taken out.
    bool keepsFollowing;
    // How many new popup_noradud windows the release has to open.
    int getRadudWindows;
  };
  // Each step upsets one condition after start() has already succeeded, so the refusal has to come
  // from the checks made at the release. The amounts are one short of what is needed: 24 credits
  // against a price of 25, and 749 pebbles against 750.
  const Case cases[] = {
      {"release ends a camera drag", [](BFOUNDATION&) { MAP::camera().dragged = true; }, true, 0},
      {"blocked spot",
       [](BFOUNDATION& b) {
         // Blocks a patch at the building's present position, which is isometric like the rest of
         // the grid calls here.
         GRID::Block(Rect{b.x(), b.y(), 10, 10}, true);
       },
       false, 0},
      {"build rules refuse (the limit was reached meanwhile)",
       [this](BFOUNDATION&) {
         // Uses up the one harvester allowed at this town-hall level. It stands at x -300, away
         // from the chosen spot, so the ground is not the reason for the refusal.
         restore({{"t", kHarvester}, {"id", 90}, {"X", -300}, {"Y", 0}});
       },
       false, 0},
      {"instant build with too little Radud",
       [](BFOUNDATION& b) {
         b.setBuildInstant(25);
         BASE::_credits().Set(24);
       },
       false, 1},
      {"instant build without a price", [](BFOUNDATION& b) { b._buildInstant = true; }, false, 0},
      {"too few resources left at the release", [](BFOUNDATION&) { BASE::_resources().amount(2).Set(749); },
       false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh yard for each case, since the steps change shared state such as the camera's drag
    // flag, the credits and the grid.
    SetUp();
    BFOUNDATION* b = start(kHarvester, {200, 0});
    ASSERT_TRUE(b);
    c.before(*b);
    // This and the values below are taken after the case's own step, because some steps change the
    // pebbles, the building lists or the grid themselves. What is compared is the effect of the
    // release alone.
    placed = 0;
    const std::int64_t pebblesBefore = pebbles();
    const int countBefore = BASE::_buildingCount();
    const std::size_t listed = BASE::buildings().size();
    const Point screen{b->x(), b->y()};
    const bool gridBefore = GRID::FootprintBlocked(b->_footprint, screen);
    const int windowsBefore = test::popupsOfArt("popup_noradud");

    release();

    EXPECT_EQ(pebbles(), pebblesBefore) << "nothing charged";
    EXPECT_EQ(BASE::_buildingCount(), countBefore) << "no id taken";
    EXPECT_EQ(BASE::buildings().size(), listed) << "not in the yard's lists";
    EXPECT_EQ(placed, 0) << "no placed event";
    // Compared with the earlier value rather than with false, because in the blocked-spot case the
    // ground is taken before the release as well.
    EXPECT_EQ(GRID::FootprintBlocked(b->_footprint, screen), gridBefore) << "grid untouched";
    EXPECT_EQ(test::popupsOfArt("popup_noradud") - windowsBefore, c.getRadudWindows);
    // The flag stays set in both outcomes, so it tells an accepted release from a refused one but
    // not whether the building still follows the pointer.
    EXPECT_TRUE(b->_placing);
    if (c.keepsFollowing) {
      EXPECT_EQ(GLOBAL::_newBuilding(), b);
      EXPECT_TRUE(registered(b));
      EXPECT_TRUE(b->_listeners.follow);
    } else {
      EXPECT_EQ(GLOBAL::_newBuilding(), nullptr);
      EXPECT_FALSE(registered(b)) << "removed completely";
      EXPECT_FALSE(b->_listeners.follow);
      EXPECT_FALSE(b->_mcHit->parent());
      EXPECT_FALSE(b->_rasterData[BFOUNDATION::_RASTERDATA_FOOTPRINT]);
    }
    TearDown();
  }
}

TEST_F(PlacingTest, BuildSpeedBoostShortensTheFirstCountdown) {
  // Written before the release, because that is where the first countdown is set.
  STORE::_storeData()["BST"] = value::Json{{"q", 1}};
  BFOUNDATION* b = start(kHarvester, {200, 0});
  ASSERT_TRUE(b);
  release();
  EXPECT_EQ(b->_countdownBuild.Get(), 12);  // 15 - 3
}

// Three placements that skip the worker and the countdown: the building must be at level 1 right
// after the release, with all 5000 pebbles still there.
TEST_F(PlacingTest, InstantAndStoredPlacementsCompleteAtOnceWithoutCharge) {
  struct Case {
    const char* name;
    double price;  // < 0: a stored copy instead of an instant build
    // The item code of the purchase that must be recorded; null means that none may be.
    const char* purchase;
  };
  // A price of 0 is still an instant build, which is why the stored copy is marked with a negative
  // price.
  const Case cases[] = {
      {"instant at price 0", 0, nullptr}, {"instant at a price", 30, "IB"}, {"stored copy", -1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    STORE::_storeItems()["BUILDING1"] = value::Json::object();  // sold in the store: still free here
    // Covers the price of 30, so the instant build is not turned down for lack of credits.
    BASE::_credits().Set(100);
    // The copy goes into storage before the placement starts, and the count of 0 at the end shows
    // that the placement used it up.
    if (c.price < 0) InventoryManager::buildingStorageAdd(kHarvester);
    BFOUNDATION* b = start(kHarvester, {200, 0});
    ASSERT_TRUE(b);
    // Set between the start and the release, since the release is what acts on the price.
    if (c.price >= 0) b->setBuildInstant(c.price);
    release();
    EXPECT_EQ(pebbles(), 5000);
    EXPECT_TRUE(b->_constructed);
    EXPECT_EQ(b->_countdownBuild.Get(), 0);
    EXPECT_EQ(b->_lvl.Get(), 1);
    for (const auto& slot : QUEUE::_stack()) EXPECT_NE(slot.id, "building" + std::to_string(b->_id));
    if (c.purchase) {
      ASSERT_TRUE(purchase());
      EXPECT_EQ(purchase()->itemCode, c.purchase);
      // For "IB" the quantity carries the price, whereas a type sold in the store is recorded with
      // a quantity of 1.
      EXPECT_EQ(purchase()->quantity, 30);
    } else {
      EXPECT_FALSE(purchase());
    }
    if (c.price < 0) {
      EXPECT_EQ(InventoryManager::buildingStorageCount(kHarvester), 0);
    }
    TearDown();
  }
}

// Placing a type 121 building out of storage queues one window, with a single highlighted button.
TEST_F(PlacingTest, TotemFromStorageShowsItsBragWindow) {
  InventoryManager::buildingStorageAdd(121);
  BFOUNDATION* b = start(121, {200, 0});
  ASSERT_TRUE(b);
  release();
  ASSERT_FALSE(b->_placing);
  const auto& queued = test::popupWindows();
  ASSERT_EQ(queued.size(), 1u);
  auto w = std::dynamic_pointer_cast<YardWindow>(queued[0]);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->title, KEYS::Get("wmi_totemwon"));
  EXPECT_EQ(w->image, "building-wmitotem1.png");
  ASSERT_EQ(w->buttons.size(), 1u);
  EXPECT_TRUE(w->buttons[0].highlighted);
  // Until now the window is only queued. It is brought up first, so that finding no current window
  // afterwards is the work of the button.
  POPUPS::Show();
  w->press(0);
  EXPECT_FALSE(POPUPS::currentWindow()) << "the button closes the window";
}

// The counterpart to the free placements: with the same store entry, an ordinary release records a
// purchase and takes the 750 pebbles too.
TEST_F(PlacingTest, StoreSoldTypeRecordsOnePurchaseAndIsCharged) {
  STORE::_storeItems()["BUILDING1"] = value::Json::object();
  BFOUNDATION* b = start(kHarvester, {200, 0});
  ASSERT_TRUE(b);
  release();
  ASSERT_TRUE(purchase());
  EXPECT_EQ(purchase()->itemCode, "BUILDING1");
  EXPECT_EQ(purchase()->quantity, 1);
  EXPECT_EQ(pebbles(), 5000 - 750);
}

// Calls PlaceB() directly on a destroyed building, without pointer or price, once in each mode. In
// build mode the ruin still blocks its cells; in an attack the ground stays free.
TEST_F(PlacingTest, DestroyedBuildingLeavesTheGridFreeOnlyOutsideBuildMode) {
  LOGIN::_playerID() = 5;
  for (const char* mode : {"build", "attack"}) {
    SCOPED_TRACE(mode);
    GLOBAL::setMode(mode);
    BFOUNDATION& b = make(kHarvester);
    // Each mode gets its own spot, 300 or -300, as the yard is not reset in between and the cells
    // blocked in build mode would otherwise show up in the attack.
    const Point at = GRID::ToISO(mode[0] == 'b' ? 300 : -300, 0, 0);
    b.x = at.x;
    b.y = at.y;
    b._destroyed = true;
    b.PlaceB();
    EXPECT_EQ(GRID::FootprintBlocked(b._footprint, at), mode[0] == 'b');
    // In an attack only the player's own gifts react to the pointer.
    EXPECT_EQ(b._mcHit->mouseEnabled(), mode[0] == 'b');
  }
}

TEST_F(PlacingTest, OwnGiftReactsDuringAnAttack) {
  GLOBAL::setMode("attack");
  LOGIN::_playerID() = 77;
  BFOUNDATION& gift = make(kHarvester);
  // A sender id equal to the player's own id is what makes this building the player's gift; the
  // second building keeps the sender it was made with.
  gift._senderid = 77;
  gift.PlaceB();
  EXPECT_TRUE(gift._mcHit->mouseEnabled());
  EXPECT_TRUE(gift._listeners.down);
  BFOUNDATION& other = make(kHarvester);
  other.PlaceB();
  EXPECT_FALSE(other._mcHit->mouseEnabled());
  EXPECT_FALSE(other._listeners.down);
}

// A bunker is kept in two lists, bunkers and towers, under the same key.
TEST_F(PlacingTest, BunkersAreListedAndUnlisted) {
  BFOUNDATION& bunker = restore({{"t", 22}, {"id", 40}, {"X", 300}, {"Y", 0}});
  EXPECT_EQ(BASE::_buildingsBunkers().count("b40"), 1u);
  EXPECT_EQ(BASE::_buildingsTowers().count("b40"), 1u);
  bunker.clear();
  EXPECT_EQ(BASE::_buildingsBunkers().count("b40"), 0u);
}

TEST_F(PlacingTest, WorkerArrivalSendsTheParcelsOfTheRunningJob) {
  struct Case {
    const char* name;
    // The saved building; "cB" is the construction time left, and without it no job is running.
    value::Json record;
    bool ashdeepYard;
    int kind;   // of the first parcel
    int count;  // parcels in flight
  };
  // Type 1 builds for 750 pebbles: kind 2 (6 in the realm), 4 parcels.
  const Case cases[] = {
      {"construction", {{"t", 1}, {"id", 60}, {"X", 300}, {"Y", 0}, {"cB", 15}}, false, 2, 4},
      {"construction in the realm", {{"t", 1}, {"id", 61}, {"X", 300}, {"Y", 0}, {"cB", 15}}, true, 6, 4},
      {"nothing running", {{"t", 1}, {"id", 62}, {"X", 300}, {"Y", 0}}, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Set after SetUp(), which puts the main yard back, and before the building is restored in
    // that yard.
    BASE::yardType() = c.ashdeepYard ? EnumYardType::ASHDEEP_YARD : EnumYardType::MAIN_YARD;
    BFOUNDATION& b = restore(c.record);
    // Empties the flight list and clears the flag, so that the parcels counted below come from
    // HasWorker() alone.
    ResourcePackages::Clear();
    b._hasResources = false;
    b.HasWorker();
    // Holds in the idle case too: the worker counts as arrived even when there is nothing to send
    // for.
    EXPECT_TRUE(b._hasWorker);
    // Has to stop the case on a mismatch, because the first parcel is read right after.
    ASSERT_EQ(static_cast<int>(ResourcePackages::_packages().size()), c.count);
    if (c.count > 0) {
      const ResourcePackagePtr& first = ResourcePackages::_packages().begin()->second;
      EXPECT_EQ(first->mcDot()->currentFrame(), c.kind);
      EXPECT_EQ(first->_target, &b);
    }
    TearDown();
  }
}

// Works out the expected parcels from the catalogue's own fortification row instead of fixed
// numbers, so the test follows the record it finds.
TEST_F(PlacingTest, FortifyingAtTheTopLevelSendsTheFortificationRow) {
  const catalogue::BuildingProps* props = nullptr;
  int type = 0;
  // Takes the first of these types whose record has a cost for fortifying from level 0.
  for (int t : {20, 21, 6, 14}) {
    BFOUNDATION& probe = make(t);
    if (probe._buildingProps && probe._buildingProps->fortifyCostFrom(0)) {
      props = probe._buildingProps;
      type = t;
      break;
    }
  }
  ASSERT_TRUE(props) << "a fortifiable record";
  const catalogue::CostLevel& row = *props->fortifyCostFrom(0);
  // Restored at the highest level of its record with a fortification running ("cF"), so the
  // parcels must follow the fortification row.
  BFOUNDATION& b =
      restore({{"t", type}, {"id", 70}, {"X", 300}, {"Y", 0}, {"l", props->levelCount()}, {"cF", 60}});
  ResourcePackages::Clear();
  b.HasWorker();
  std::size_t expected = 0;
  int kind = 1;
  // The four amounts belong to kinds 1 to 4 in order. The kind moves on even when an amount is 0,
  // otherwise the later amounts would be counted as the wrong kind.
  for (int amount : {row.r1, row.r2, row.r3, row.r4}) {
    if (amount > 0) expected += static_cast<std::size_t>(ResourcePackages::parcelCount(kind, amount, true));
    ++kind;
  }
  // Without this, a row of zeros would let the last check pass as 0 against 0.
  ASSERT_GT(expected, 0u);
  EXPECT_EQ(ResourcePackages::_packages().size(), expected);
}

// --- against the devserver ---

class PlacingServerTest : public PlacingTest {
 protected:
  void SetUp() override {
    PlacingTest::SetUp();
    // Comes after the base SetUp(), which begins by resetting the whole game context.
    qf::test::pointGameAtServer(server);
    LOGIN::token() = server.newPlayer("Wren");  // the server takes records only with a login
    GLOBAL::_friendCount() = 1;
    UPDATES::Setup();
  }
  // Goes through the server's request log and decodes the "data" field of each post to
  // /base/saveupdate, oldest entry of the log first.
  std::vector<value::Json> updatesPosted() {
    std::vector<value::Json> out;
    for (const auto& e : server.log()) {
      if (e["path"] != "/base/saveupdate") continue;
      for (const auto& f : e["form"])
        if (f["name"] == "data") out.push_back(json::decode(f["value"].get<std::string>()));
    }
    return out;
  }
  // One frame of the game: 25 ms pass, the frame clock runs and the network is polled; every
  // 40th frame is a game second.
  void frame() {
    clock->advance(25);
    GLOBAL::TickFast();
    GLOBAL::tweener().update();
    GLOBAL::stage()->enterFrame();
    GameContext::current().http().poll(std::chrono::milliseconds(0));
    // Counts before it tests, so the first game second falls on frame 40, after 40 * 25 = 1000 ms.
    if (++frames % 40 == 0) {
      for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
        if (b) b->Tick(1);
      QUEUE::Tick();
    }
  }
  // A member, so it is made before SetUp() asks it for a player and is still there during
  // TearDown().
  test::DevServer server;
  int frames = 0;
};

// Runs the game frame by frame until the harvester stands, then reads the update record that the
// server received for the placement.
TEST_F(PlacingServerTest, PlaceAndBuildAHarvester) {
  BFOUNDATION* b = start(kHarvester, {200, 0});
  ASSERT_TRUE(b);
  release();
  ASSERT_FALSE(b->_placing);
  const std::uint32_t id = b->_id;

  // The worker walks over, the parcels fly from the town hall, then the countdown runs.
  bool worked = false, countedBeforeParcels = false;
  // At most 40 * 120 frames, that is 120 game seconds for a build of 15, so a worker that never
  // comes fails the test instead of hanging it.
  for (int i = 0; i < 40 * 120 && !b->_constructed; ++i) {
    frame();
    worked = worked || b->_hasWorker;
    // Looked at after each frame, so that a countdown starting too early is noticed even if the
    // parcels land later.
    countedBeforeParcels = countedBeforeParcels || (!b->_hasResources && b->_countdownBuild.Get() < 15);
  }
  EXPECT_TRUE(worked) << "the worker arrived";
  EXPECT_FALSE(countedBeforeParcels);
  EXPECT_TRUE(b->_hasResources);
  EXPECT_FALSE(b->_hasWorker) << "the worker leaves when the job ends";
  EXPECT_TRUE(b->_constructed);
  EXPECT_EQ(b->_lvl.Get(), 1);

  // Measured in real time, because the reply from the server process does not depend on the fake
  // clock.
  auto until = qf::test::waitLimit(std::chrono::seconds(4));
  std::vector<value::Json> posted;
  while ((posted = updatesPosted()).empty() && std::chrono::steady_clock::now() < until)
    GameContext::current().http().poll(std::chrono::milliseconds(5));
  ASSERT_EQ(posted.size(), 1u);
  // The post holds a list of records. The first one is made up of the time, the code, the type and
  // the building's saved form, whose X and Y are yard coordinates and not the isometric ones.
  const value::Json& bp = posted[0][0];
  EXPECT_EQ(bp[0], 1000) << "the game time of the release";
  EXPECT_EQ(bp[1], "BP");
  EXPECT_EQ(bp[2], kHarvester);
  EXPECT_EQ(bp[3]["id"], id);
  EXPECT_EQ(bp[3]["t"], kHarvester);
  EXPECT_EQ(bp[3]["X"], 200);
  EXPECT_EQ(bp[3]["Y"], 0);
  EXPECT_EQ(bp[3]["cB"], 15);
}

TEST_F(PlacingServerTest, LocalPlayerSendsItsUpdateRecords) {
  // The player is made by the server's command line in the running server's data directory, so
  // that the server can find it.
  auto made = test::runDevServerCommand({"--data", server.dataDir().string(), "--new-player", "local"});
  ASSERT_EQ(made.exitCode, 0);
  // The token is the first line of the output, without its line end.
  const std::string token = made.out.substr(0, made.out.find('\n'));
  auto reply =
      test::rawHttp(server.port(), "POST", "/api/v1.0.7-beta/player/getinfo", "version=128&token=" + token);
  ASSERT_EQ(reply.status, 200);
  // The same count that the fixture's SetUp() sets by hand before UPDATES::Setup(); here the
  // server itself has to report it.
  EXPECT_EQ(json::decode(reply.body)["friendcount"], 1);
}

}  // namespace
}  // namespace qf
