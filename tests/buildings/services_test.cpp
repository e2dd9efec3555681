// The baiter, the yard planner building, the general store and the radio: shapes, the hub's
// handles through loading, building, cancelling, recycling and the next yard load, the
// store's working state, the baiter's musk limits and raid animation, the built and
// upgraded windows with their feed stories, and the radio's settings withdrawal against the
// devserver.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/MONSTERBAITER.hpp"
#include "brag_fixture.hpp"
#include "buildings/ServiceBuildings.hpp"
#include "platform/core/page_bridge.hpp"
#include "radio/RADIO.hpp"
#include "shell/JSON.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/debug/CallTrace.hpp"
#include "support/devserver_process.hpp"
#include "support/english.hpp"
#include "support/game_roots.hpp"
#include "support/popups.hpp"
#include "support/wait_limit.hpp"
#include "ui/POPUPS.hpp"
#include "upgrade_fixture.hpp"
#include "yard/OpenWindows.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

// Shared fixture for tests that restore buildings from save records, then read the hub's handles,
// the popups and the recorded page calls. Several tests call TearDown and SetUp by hand for each
// table row, so whatever is set up here must stand being run more than once within one test.
class ServiceBuildingsTest : public UpgradeTest {
 protected:
  void SetUp() override {
    UpgradeTest::SetUp();
    // The fixture keeps its own share of the bridge so that a test can read the calls after the
    // game has made them. A new bridge on each SetUp means no recorded call carries over from an
    // earlier table row.
    page = std::make_shared<RecordingPageBridge>();
    GLOBAL::setPageBridge(page);
    test::useEnglish();
    KEYS::_setup() = true;
  }

  // Type and mode are stored before SetBuildingProps runs, so the props are set with both in
  // place. Tests call this before at(), so that the building is loaded under the new yard.
  static void yard(std::uint32_t type, const char* mode) {
    BASE::yardType() = type;
    GLOBAL::setMode(mode);
    GLOBAL::SetBuildingProps();
  }
  // Restores a building from a minimal save record. Fields in extra win over the defaults, so "cB"
  // 300 loads it under construction, "l" 2 loads it at level 2 and "hp" 0 loads it wrecked. A test
  // that keeps two buildings gives the second its own id, because the default is 7 each time.
  static BFOUNDATION& at(int type, Json extra = Json::object(), std::uint32_t id = 7) {
    Json r = {{"t", type}, {"id", id}, {"X", 100}, {"Y", 100}};
    r.update(extra);
    return restore(r);
  }
  // Types other than 19 and 10 fall through to the store's handle, so a further type needs its own
  // branch here or its checks would silently read the store.
  static BuildingHandle& handle(int type) {
    return type == 19 ? GLOBAL::_bBaiter() : type == 10 ? GLOBAL::_bYardPlanner() : GLOBAL::_bStore();
  }
  // Popups of other kinds fail the cast and are left out, so an empty result means no yard window,
  // not that nothing at all is shown.
  static std::vector<std::shared_ptr<YardWindow>> windows() {
    std::vector<std::shared_ptr<YardWindow>> out;
    for (const auto& d : test::popupWindows())
      if (auto w = std::dynamic_pointer_cast<YardWindow>(d)) out.push_back(w);
    return out;
  }
  // Keeps the traced calls that start with the prefix, in the order they were made. Without
  // CallTrace switched on first, an empty list would prove nothing.
  static std::vector<std::string> baiterCalls() {
    std::vector<std::string> out;
    for (const std::string& call : CallTrace::state().calls)
      if (call.rfind("MONSTERBAITER.", 0) == 0) out.push_back(call);
    return out;
  }
  // Compares addresses and never reads through the pointer, so it can be asked about a building
  // that has already been recycled.
  static bool registered(const BFOUNDATION* b) {
    for (BFOUNDATION* live : InstanceManager::getInstancesByClass<BFOUNDATION>())
      if (live == b) return true;
    return false;
  }
  void brag(YardWindow& w, const Json& call) { test::pressBrag(w, *page, test::english("btn_brag"), call); }

  std::shared_ptr<RecordingPageBridge> page;
};

TEST_F(ServiceBuildingsTest, ShapesAndSpoutPoints) {
  struct Case {
    int type;
    // Each pair is a rectangle of the grid and the cost it adds. The comparison below is exact, so
    // the order of the rectangles counts too: the outer border first, then the inner square.
    std::vector<std::pair<Rect, int>> gridCost;
    double side;
    Point spout;
    int spoutHeight;
  };
  const std::vector<Case> cases = {
      {19, {{Rect{0, 0, 80, 80}, 50}}, 80, {0, 0}, 40},
      {10, {{Rect{0, 0, 100, 100}, 10}, {Rect{10, 10, 80, 80}, 200}}, 100, {0, -28}, 80},
      {12, {{Rect{0, 0, 70, 70}, 10}, {Rect{10, 10, 50, 50}, 200}}, 70, {1, -67}, 135},
      {113, {{Rect{0, 0, 80, 80}, 200}}, 80, {0, -80}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::unique_ptr<BFOUNDATION> b = createBuilding(c.type);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->_type, c.type);
    EXPECT_EQ(b->_class, "special");
    // An assertion rather than an expectation, because the next line reads element 0.
    ASSERT_EQ(b->_footprint.size(), 1u);
    EXPECT_EQ(b->_footprint[0], (Rect{0, 0, c.side, c.side}));
    EXPECT_EQ(b->_gridCost, c.gridCost);
    EXPECT_EQ(b->_spoutPoint, c.spout);
    EXPECT_EQ(b->_spoutHeight, c.spoutHeight);
  }
}

TEST_F(ServiceBuildingsTest, HandlesFollowTheirBuildings) {
  for (int type : {19, 10, 12}) {
    SCOPED_TRACE(type);
    // A fresh fixture for each type, so that a handle or building of the previous type cannot
    // satisfy the checks. Tearing down first keeps the calls paired with the SetUp that the test
    // framework ran before the body and the TearDown it runs after it.
    TearDown();
    SetUp();
    // Loaded under construction: no handle until the build ends.
    BFOUNDATION& building = at(type, {{"cB", 300}});
    EXPECT_EQ(handle(type), nullptr);
    building.Constructed();
    EXPECT_EQ(handle(type), &building);
    // Recycling must clear the handle as well as take the building off the instance list; a handle
    // left behind would point at a building that is gone.
    building.RecycleC();
    EXPECT_EQ(handle(type), nullptr);
    EXPECT_FALSE(registered(&building));

    // Loaded built.
    BFOUNDATION& standing = at(type, Json::object(), 8);
    EXPECT_EQ(handle(type), &standing);
  }
}

TEST_F(ServiceBuildingsTest, NextYardLoadLeavesNoHandleToAGoneBuilding) {
  at(19, Json::object(), 7);
  at(10, Json::object(), 8);
  at(12, Json::object(), 9);
  // Shows that all three handles were really set, since the null checks after the cleanup would
  // otherwise pass without testing anything.
  ASSERT_TRUE(GLOBAL::_bBaiter() && GLOBAL::_bYardPlanner() && GLOBAL::_bStore());
  BASE::Cleanup();
  EXPECT_EQ(GLOBAL::_bBaiter(), nullptr);
  EXPECT_EQ(GLOBAL::_bStore(), nullptr);
  // The planner's handle is not the yard load's to clear, but its building goes with the yard.
  EXPECT_EQ(GLOBAL::_bYardPlanner(), nullptr);
}

TEST_F(ServiceBuildingsTest, CancelledStoreDropsItsHandle) {
  BFOUNDATION& placed = at(12, Json::object(), 7);
  ASSERT_EQ(GLOBAL::_bStore(), &placed);
  // Makes the store the building now being placed before it is cancelled. It already owns the
  // handle from loading, so the check below shows that Cancel lets go of it.
  GLOBAL::_newBuilding() = &placed;
  placed.Cancel();
  EXPECT_EQ(GLOBAL::_bStore(), nullptr);
}

// The limit is inclusive. With 4000 health, 1960 stops the store and 2000 keeps it working.
// Working state and handle are separate: damage down to zero leaves the handle in place, while a
// store still under construction has neither.
TEST_F(ServiceBuildingsTest, StoreWorksOnlyBuiltAndAtHalfHealthOrMore) {
  const double maximum = 4000;
  struct Case {
    Json record;
    bool works;
    bool handle;
  };
  const std::vector<Case> cases = {
      {{{"hp", maximum * 0.49}}, false, true},  // damaged below half: the handle stays
      {{{"hp", maximum * 0.5}}, true, true},
      {Json::object(), true, true},
      {{{"hp", 0}}, false, true},
      {{{"cB", 5}}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record.dump());
    TearDown();
    SetUp();
    BFOUNDATION& store = at(12, c.record);
    // The table's health values are fractions of this maximum, so a changed maximum has to stop
    // the test instead of quietly moving the half-way point.
    ASSERT_DOUBLE_EQ(store.maxHealth(), maximum);
    // Starts from the opposite of the expected answer, so the check passes only if Tick itself
    // writes the flag.
    store._canFunction = !c.works;
    store.Tick(1);
    EXPECT_EQ(store._canFunction, c.works);
    EXPECT_EQ(GLOBAL::_bStore() == &store, c.handle);
  }
}

TEST_F(ServiceBuildingsTest, BuiltAndUpgradedWindowsPostTheirStories) {
  // The two moments that can open a window. Each table row picks one and loads its building in the
  // state that comes just before it: under construction for the first, at a given level for the
  // second.
  const auto built = [](BFOUNDATION& b) { b.Constructed(); };
  const auto upgraded = [](BFOUNDATION& b) { b.Upgraded(); };
  // One row for each announcement. In the upgrade row the building is loaded at level 2 and
  // Upgraded takes it to 3, so the new level appears in the window text, the story's name
  // "upgrade-wmb-3" and its title.
  struct Case {
    int type;
    Json record;
    std::function<void(BFOUNDATION&)> moment;
    std::string title, text;
    // The feed story in the order the page receives it: name, title, body, picture. The planner's
    // row uses its window text as the story body as well.
    Json story;
  };
  const std::vector<Case> cases = {
      {19,
       {{"cB", 10}},
       built,
       "<b>" + test::english("pop_baiterbuilt_title") + "</b>",
       test::english("pop_baiterbuilt_body"),
       Json::array({"build-wmb", test::english("pop_baiterbuilt_streamtitle"), test::english("pop_baiterbuilt_streambody"),
                    "build-monsterbaiter.png"})},
      {19,
       {{"l", 2}},
       upgraded,
       "<b>" + test::english("pop_baitupgraded_title") + "</b>",
       test::english("pop_baitupgraded_body", {{"v1", "3"}}),
       Json::array({"upgrade-wmb-3", test::english("pop_baitupgraded_streamtitle", {{"v1", "3"}}),
                    test::english("pop_baitupgraded_streambody"), "upgrade-monsterbaiter.png"})},
      {10,
       {{"cB", 10}},
       built,
       "<b>" + test::english("pop_planner_title") + "</b>",
       test::english("pop_planner_body"),
       Json::array({"build-yardplanner", test::english("pop_planner_streamtitle"), test::english("pop_planner_body"),
                    "build-yardplanner.png"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TearDown();
    SetUp();
    BFOUNDATION& b = at(c.type, c.record);
    c.moment(b);
    const auto shown = windows();
    // Exactly one window may open, and the assertion guards the index used in the lines that
    // follow.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->title, c.title);
    EXPECT_EQ(shown[0]->text, c.text);
    // The story is not sent when the window opens but when its brag button is pressed, so the
    // expected page call is the "sendFeed" name followed by the row's story.
    brag(*shown[0], Json::array({"sendFeed", c.story}));
  }
}

TEST_F(ServiceBuildingsTest, BaiterBuiltAtHomeFillsTheMuskToItsLevelsLimit) {
  // Loading the baiter under construction must not touch the musk, so the default limit of 300 and
  // the empty store are still there until Constructed runs.
  BFOUNDATION& baiter = at(19, {{"cB", 10}});
  EXPECT_EQ(MONSTERBAITER::_muskLimit(), 300) << "the limit before any baiter was read";
  EXPECT_EQ(MONSTERBAITER::_musk(), 0);
  // Completion reads level 1's values, a limit of 600 and a rate of 2, and then fills the musk up
  // to that limit.
  baiter.Constructed();
  EXPECT_EQ(MONSTERBAITER::_muskLimit(), 600);
  EXPECT_EQ(MONSTERBAITER::_muskRate(), 2);
  EXPECT_EQ(MONSTERBAITER::_musk(), 600);
  EXPECT_EQ(MONSTERBAITER::Export()["musk"], 600) << "the musk travels in the save object";

  // An upgrade reads the new level's limit but does not refill.
  baiter.Upgraded();
  EXPECT_EQ(MONSTERBAITER::_muskLimit(), 900);
  EXPECT_EQ(MONSTERBAITER::_musk(), 600);
}

TEST_F(ServiceBuildingsTest, BaiterOnAnOutpostAnnouncesOnlyItsUpgrade) {
  // A second-generation outpost's table lists no musk for the baiter; a third-generation
  // resource cell reads the main table.
  struct Case {
    std::uint32_t yardType;
    // The limit expected once the baiter reaches level 2. 300 is the untouched default, because
    // the outpost's table has no value to read; 900 is the main table's value for that level.
    int limitAfterUpgrade;
  };
  for (const Case& c : {Case{EnumYardType::OUTPOST, 300}, Case{EnumYardType::RESOURCE, 900}}) {
    SCOPED_TRACE(c.yardType);
    TearDown();
    SetUp();
    // Has to come after SetUp, which would otherwise run over the yard type, and before the baiter
    // is loaded.
    yard(c.yardType, "build");
    // Switched on before the baiter is loaded, so that a call made during loading or completion
    // would be caught too.
    CallTrace::state().on = true;
    BFOUNDATION& baiter = at(19, {{"cB", 10}});
    baiter.Constructed();
    // The handle is set on an outpost as at home; what is left out is the window, the limits and
    // the refill.
    EXPECT_EQ(GLOBAL::_bBaiter(), &baiter);
    EXPECT_TRUE(windows().empty());
    EXPECT_TRUE(baiterCalls().empty()) << "the limits are left alone";
    EXPECT_EQ(MONSTERBAITER::_muskLimit(), 300);
    EXPECT_EQ(MONSTERBAITER::_musk(), 0);

    baiter.Upgraded();
    // Comparing the whole list shows that the upgrade makes this single call and no other traced
    // one on the baiter's raid code. The musk therefore stays at 0 even where the limit rises to
    // 900.
    EXPECT_EQ(baiterCalls(), std::vector<std::string>{"MONSTERBAITER.Update"});
    EXPECT_EQ(MONSTERBAITER::_muskLimit(), c.limitAfterUpgrade);
    EXPECT_EQ(MONSTERBAITER::_musk(), 0);
    const auto shown = windows();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->title, "<b>" + test::english("pop_baitupgraded_title") + "</b>");
  }
}

// In view mode the handles must still follow the buildings, but completion and upgrade open no
// window and leave the musk limit at its default of 300.
TEST_F(ServiceBuildingsTest, OutsideBuildModeNothingIsAnnouncedOrRead) {
  yard(EnumYardType::MAIN_YARD, "view");
  workers(2);  // a building under construction without a worker is recycled at once
  BFOUNDATION& baiter = at(19, {{"cB", 10}});
  // Its own id, since the baiter already holds 7 and both must stand in the yard together.
  BFOUNDATION& planner = at(10, {{"cB", 10}}, 8);
  baiter.Constructed();
  planner.Constructed();
  baiter.Upgraded();
  EXPECT_EQ(GLOBAL::_bBaiter(), &baiter);
  EXPECT_EQ(GLOBAL::_bYardPlanner(), &planner);
  EXPECT_TRUE(windows().empty());
  EXPECT_EQ(MONSTERBAITER::_muskLimit(), 300);
  EXPECT_EQ(MONSTERBAITER::_musk(), 0);
}

TEST_F(ServiceBuildingsTest, PlannerOnAnOutpostIsNotAnnounced) {
  yard(EnumYardType::OUTPOST, "build");
  BFOUNDATION& planner = at(10, {{"cB", 10}});
  planner.Constructed();
  // The handle does not depend on the yard kind; only the announcement does.
  EXPECT_EQ(GLOBAL::_bYardPlanner(), &planner);
  EXPECT_TRUE(windows().empty());
}

// The description depends on the level: level 3 can still rise and gets the baiter's upgrade text,
// while level 7 is the top and gets the general text for a finished building.
TEST_F(ServiceBuildingsTest, BaiterUpgradeTextBelowTheTopLevel) {
  BFOUNDATION& low = at(19, {{"l", 3}});
  low.Description();
  EXPECT_EQ(low._upgradeDescription, test::english("building_baiter_upgrade_desc"));
  BFOUNDATION& top = at(19, {{"l", 7}}, 8);
  top.Description();
  EXPECT_EQ(top._upgradeDescription, test::english("bdg_fullyupgraded"));
}

TEST_F(ServiceBuildingsTest, RadioSettingsOfTheLoginSurviveYardBuilds) {
  // No settings came with the login: a yard build takes the login's object, or an empty one.
  LOGIN::_settings() = Json{{"o1", {{"att", 1}}}};
  // Setup without an argument is the yard build's call. With no settings handed over before, it
  // falls back to what the login object holds.
  RADIO::Setup();
  EXPECT_EQ(RADIO::_settings(), LOGIN::_settings());
  // A null from the login must become an empty object, so that later code can look up keys in it.
  LOGIN::_settings() = nullptr;
  RADIO::Setup();
  EXPECT_EQ(RADIO::_settings(), Json::object());

  // Settings of the login keep the changes made since, through every later yard build.
  RADIO::Setup(Json{{"o1", {{"att", 1}}}});
  // Stands for a change made during play. The plain Setup that follows must keep it: falling back
  // to the login's value, null here, would lose the 0.
  RADIO::_settings()["o1"]["att"] = 0;
  RADIO::Setup();
  EXPECT_EQ(RADIO::_settings(), (Json{{"o1", {{"att", 0}}}}));
  // Settings that are not an object, such as this array, are replaced by an empty one rather than
  // stored.
  RADIO::Setup(Json::array());
  EXPECT_EQ(RADIO::_settings(), Json::object());
}

// The baiter's raid loop, read from a strip whose 41 one-pixel cells carry their own number.
class BaiterAnimationTest : public ServiceBuildingsTest {
 protected:
  void SetUp() override {
    ServiceBuildingsTest::SetUp();
    baiter = &at(19);
    // The strip stands in for the real picture so that the test can tell which cell was copied.
    // Cell 5, for example, is the opaque colour 0xFF000005.
    auto strip = std::make_shared<BitmapData>(41, 1, true, 0);
    for (int cell = 0; cell < 41; ++cell)
      strip->setPixel32(cell, 0, 0xFF000000u | static_cast<std::uint32_t>(cell));
    // The strip, frame, cell size and frame count have to agree: 41 cells of one pixel each,
    // copied into a frame of one pixel.
    BFOUNDATION::AnimStrip& a = baiter->_anims[0];
    a.strip = strip;
    a.frame = std::make_shared<BitmapData>(1, 1, true, 0);
    a.rect = {0, 0, 1, 1};
    a.frames = 41;
    a.tick = 0;
    // Drops the counts left by setting up, so that the raid's start sound is counted from zero.
    SOUNDS::state().concurrent.clear();
  }
  // The cell number sits in the lowest byte. 40 is the highest, so it cannot be confused with the
  // marker value 255 that frames() paints.
  int drawn() const { return static_cast<int>(baiter->_anims[0].frame->getPixel32(0, 0) & 0xFFu); }
  int tick() const { return baiter->_anims[0].tick; }
  // The cell drawn on each of n frames (-1 where none was drawn).
  std::vector<int> frames(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
      // Paints a colour that no cell has before each tick. If it is still there afterwards,
      // nothing was drawn on that frame, which differs from drawing the same cell again.
      baiter->_anims[0].frame->setPixel32(0, 0, 0xFF0000FFu);
      baiter->TickFast();
      out.push_back(baiter->_anims[0].frame->getPixel32(0, 0) == 0xFF0000FFu ? -1 : drawn());
    }
    return out;
  }
  // Builds the expected pattern of one drawn frame followed by one idle frame. loop(1, 3) gives 1,
  // -1, 2, -1, 3, -1.
  static std::vector<int> loop(int from, int to) {
    std::vector<int> out;
    for (int cell = from; cell <= to; ++cell) {
      out.push_back(cell);
      out.push_back(-1);
    }
    return out;
  }
  static std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  BFOUNDATION* baiter = nullptr;
};

TEST_F(BaiterAnimationTest, RestsWithoutARaid) {
  EXPECT_EQ(frames(10), std::vector<int>(10, -1));
  EXPECT_EQ(tick(), 0);
  EXPECT_EQ(SOUNDS::state().concurrent["wmbstart"], 0);
}

TEST_F(BaiterAnimationTest, LoopsWhileTheRaidRunsAndFinishesTheLoopAfter) {
  MONSTERBAITER::_attacking() = 1;
  // Cells 1 to 40 on every second frame, then round again from 1; the start sound once.
  EXPECT_EQ(frames(82), join(loop(1, 40), loop(1, 1)));
  EXPECT_EQ(SOUNDS::state().concurrent["wmbstart"], 1);
  // The raid ends mid-loop: the loop plays out and the baiter rests on cell 0.
  MONSTERBAITER::_attacking() = 0;
  // 82 frames drew cells 1 to 40 and then 1 again, so the loop goes on from cell 2. Cells 2 to 40
  // take 78 frames and the resting cell 0 takes two more, which makes 80.
  EXPECT_EQ(frames(80), join(loop(2, 40), {0, -1}));
  EXPECT_EQ(tick(), 0);
  EXPECT_EQ(frames(6), std::vector<int>(6, -1));
}

// A raid is running, yet with zero health the loop must not leave cell 0.
TEST_F(BaiterAnimationTest, AWreckedBaiterDoesNotStart) {
  MONSTERBAITER::_attacking() = 1;
  baiter->health = 0;
  EXPECT_EQ(frames(6), std::vector<int>(6, -1));
  EXPECT_EQ(tick(), 0);
}

TEST_F(BaiterAnimationTest, StaysAtRestDuringCatchUp) {
  MONSTERBAITER::_attacking() = 1;
  frames(11);
  // The frames drawn are the 1st, 3rd and so on up to the 11th, which is six cells, 1 to 6. The
  // tick already names the next one, 7.
  ASSERT_EQ(tick(), 7);
  GLOBAL::_catchup() = true;
  // Catch-up breaks the loop off at once, without playing it out as the end of a raid does, and
  // puts the tick back to 0.
  EXPECT_EQ(frames(20), std::vector<int>(20, -1));
  EXPECT_EQ(tick(), 0);
  EXPECT_EQ(SOUNDS::state().concurrent["wmbstart"], 1);
  // After the catch-up the raid loop starts over from cell 1 (the frame count stood still).
  GLOBAL::_catchup() = false;
  // Frame 12 is an idle one, as it would have been without the catch-up, so the first entry is -1
  // and cell 1 follows on the next frame.
  EXPECT_EQ(frames(4), (std::vector<int>{-1, 1, -1, 2}));
}

// The radio against the devserver's "player/updateemail".
class RadioTest : public ServiceBuildingsTest {
 protected:
  void SetUp() override {
    ServiceBuildingsTest::SetUp();
    // The player has to exist on the server first, because the token and id given to the login
    // come from it.
    owner = server.addPlayer("Wren", "wren@example.com", "Secret#123");
    LOGIN::token() = owner.token;
    LOGIN::_playerID() = owner.id;
    LOGIN::_email() = "wren@example.com";
    pointGameAtServer(server);
    GLOBAL::_apiURL() = server.apiUrl();
    GLOBAL::_flags() = Json{{"gamedebug", 1}};
    // The old address differs from the login's, so a test can see it replaced. The second entry is
    // there to show that settings the radio does not handle pass through unchanged.
    RADIO::Setup(Json{{"o1", {{"att", 1}, {"news", 1}, {"address", "old@example.com"}}}, {"o2", "kept"}});
  }
  // Polls until no request is pending or the time limit is reached. Running out of time is not
  // reported here; the checks after the call have to notice it.
  static void settle() {
    auto until = qf::test::waitLimit(std::chrono::seconds(4));
    while (GameContext::current().http().pending() > 0 && std::chrono::steady_clock::now() < until)
      GameContext::current().http().poll(std::chrono::milliseconds(5));
  }
  std::vector<std::string> errLines() {
    std::vector<std::string> out;
    for (const Json& form : postedForms(server, "/api/v1.0.7-beta/player/recorddebugdata"))
      if (form["key"] == "err") out.push_back(form["value"]);
    return out;
  }
  // What the server holds for this player, or null while it has accepted no settings. Reading it
  // here is independent of what the client believes.
  Json stored() { return server.control("settings", {{"id", std::to_string(owner.id)}})["settings"]; }

 public:
  // Public because the test table's lambdas reach the server through a RadioTest reference, which
  // protected access would not allow from a derived test class.
  DevServer server;
  DevServer::Player owner;
};

TEST_F(ServiceBuildingsTest, RadioRecycleText) {
  BFOUNDATION& radio = at(113);
  radio.Description();
  EXPECT_EQ(radio._recycleDescription, test::english("radio_recycledesc"));
}

TEST_F(RadioTest, RecyclingTurnsTheNoticesOffAndUnlinksTheAccount) {
  BFOUNDATION& radio = at(113);
  // Drops the page calls made while loading, so the unlink found below must come from the
  // recycling.
  page->clearCalls();
  radio.RecycleC();
  // Checked before the request has been answered: the building goes at once, while the save is
  // still under way.
  EXPECT_FALSE(registered(&radio));
  EXPECT_TRUE(RADIO::_isSaving());
  std::vector<Json> unlinks;
  for (const Json& call : page->callsTo("callFunc"))
    if (call[0] == "microblogInterface.deleteName") unlinks.push_back(call);
  EXPECT_EQ(unlinks, std::vector<Json>{
                         Json::array({"microblogInterface.deleteName", Json::array({"microblogaccount"})})});

  settle();
  // Both notices are turned to 0, the address becomes the login's and the second entry is
  // untouched.
  const Json sent = Json{{"o1", {{"att", 0}, {"news", 0}, {"address", "wren@example.com"}}}, {"o2", "kept"}};
  const Json forms = postedForms(server, "/api/v1.0.7-beta/player/updateemail");
  ASSERT_EQ(forms.size(), 1u);
  // The form carries the settings and nothing else.
  EXPECT_EQ(forms[0].size(), 1u) << forms[0].dump();
  EXPECT_EQ(forms[0]["settings"], sent.dump());
  EXPECT_EQ(stored(), sent);
  EXPECT_EQ(RADIO::_settings(), sent);
  EXPECT_FALSE(RADIO::_isSaving());
  EXPECT_EQ(messages(), std::vector<std::string>{test::english("radio_recycleConfirm")});

  // The next login hands the stored settings back.
  test::RawReply info = test::rawHttp(server.port(), "POST", "/api/v1.0.7-beta/player/getinfo",
                                      "version=128&token=" + owner.token,
                                      {{"Content-Type", "application/x-www-form-urlencoded"}});
  ASSERT_EQ(info.status, 200) << info.body;
  EXPECT_EQ(JSON::decode(info.body)["settings"], sent) << info.body;
}

TEST_F(RadioTest, AnswersAndFailuresOfTheSettingsRequest) {
  struct Case {
    const char* name;
    std::function<void(RadioTest&)> arrange;
    std::string message;
    bool logged;  // the error reply reaches the diagnostics
    bool stored;  // the server kept the settings
  };
  // The dropped request has to stay last. It is the one case that leaves settings on the server,
  // and any row after it would find them there.
  const std::vector<Case> cases = {
      // Without a login the server answers with an error: the notices stay as they were.
      {"error reply", [](RadioTest&) { LOGIN::token() = ""; }, test::english("radio_saveFail"), true, false},
      {"not JSON", [](RadioTest& t) { t.server.inject("player/updateemail", {.garbage = true}); },
       test::english("radio_saveFail"), false, false},
      // The server keeps the settings but the answer never arrives.
      {"dropped", [](RadioTest& t) { t.server.inject("player/updateemail", {.drop = true}); },
       test::english("radio_saveFail"), false, true},
  };
  std::uint32_t id = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BFOUNDATION& radio = at(113, Json::object(), ++id);
    c.arrange(*this);
    // Messages and log lines pile up over the rows, so each row compares with the counts taken
    // just before its own recycling.
    const std::size_t shown = messages().size(), linesBefore = errLines().size();
    radio.RecycleC();
    settle();
    EXPECT_FALSE(registered(&radio)) << "the radio goes whatever the server says";
    EXPECT_FALSE(RADIO::_isSaving());
    ASSERT_EQ(messages().size(), shown + 1);
    EXPECT_EQ(messages().back(), c.message);
    const std::vector<std::string> lines = errLines();
    const bool logged = std::any_of(
        lines.begin() + static_cast<std::ptrdiff_t>(linesBefore), lines.end(), [](const std::string& l) {
          return l.find("|RADIO| - handleSettingsSaveSucc - Fail{\"error\":\"Not logged in.\"}") !=
                 std::string::npos;
        });
    // Only lines added during this row were searched, so an earlier row's error cannot count for
    // this one.
    EXPECT_EQ(logged, c.logged);
    EXPECT_EQ(!stored().is_null(), c.stored);
    // The client holds the record it had before, as the server it heard from does.
    EXPECT_EQ(RADIO::_settings()["o1"], (Json{{"att", 1}, {"news", 1}, {"address", "old@example.com"}}));
    // Undoes the row's arrangement, both the injected answer and the emptied token, before the
    // next row starts.
    server.resetInjections();
    LOGIN::token() = owner.token;
  }
}

TEST_F(RadioTest, StoppedServerStillRemovesTheRadio) {
  BFOUNDATION& radio = at(113);
  // Stopped before the recycling, so the request has no server to reach. The player still gets the
  // failure message and the radio still goes.
  server.stop();
  radio.RecycleC();
  settle();
  EXPECT_FALSE(registered(&radio));
  EXPECT_EQ(messages(), std::vector<std::string>{test::english("radio_saveFail")});
}

TEST(DevServerSettings, RefusesSettingsThatAreNotAnObject) {
  DevServer server;
  const DevServer::Player p = server.addPlayer("Tam");
  // Three ways to be refused: text that is not JSON, JSON that is an array, and an object whose
  // "o1" entry is a number.
  for (const char* text : {"not-json", "[1]", "{\"o1\":3}"}) {
    SCOPED_TRACE(text);
    const RawReply r = rawHttp(
        server.port(), "POST", "/api/v1.0.7-beta/player/updateemail", std::string("settings=") + text,
        {{"Authorization", "Bearer " + p.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
    // The refusal arrives with status 200, so the status alone does not tell it from success; the
    // error field does.
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(qf::json::decode(r.body)["error"], "Invalid settings.");
  }
  // A refused request must leave nothing stored, not even in part.
  EXPECT_TRUE(server.control("settings", {{"id", std::to_string(p.id)}})["settings"].is_null());
}

}  // namespace
}  // namespace qf::test
