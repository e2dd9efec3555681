// How a finished attack is judged: the damage percentage (what counts, cut to a whole
// number), victory by map generation and yard kind, the attack-over event and where the
// player goes next.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ai/ATTACK.hpp"
#include "attack/map_asked.hpp"
#include "ai/TRIBES.hpp"
#include "ai/WMBASE.hpp"
#include "buildings/building_fixture.hpp"
#include "maproom/MAPROOM.hpp"
#include "maproom_ashdeep/ASHDEEP_DESCENT_POPUPS.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "progression/ACHIEVEMENTS.hpp"
#include "shell/KEYS.hpp"
#include "shell/MESSAGE.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/debug/CallTrace.hpp"
#include "shell/events/AttackEvent.hpp"
#include "support/english.hpp"
#include "support/loads_asked.hpp"
#include "maproom/PopupAttackEnd.hpp"
#include "support/popups.hpp"

namespace qf {
namespace {

using test::mapAskedFor;

// Type numbers as make() takes them and _type holds them. 53 is the exception: it is never passed
// to make(), only written to _type on a building made as a harvester.
constexpr int kTownHall = 14, kHarvester = 1, kWall = 17, kTrap = 24, kMushroom = 7, kShortLived = 53;

// Each case is set up by visit() for the map, yard and modes and by yardDamaged() or building()
// for the health, then ATTACK::EndB() is run and its traces are read: the fields below, filled by
// the attack-over listener, the call trace, the loads asked for and the boxes on the top layer. A
// test with several cases has to call again() before each one, as buildings, traces and events
// would otherwise add up.
class AttackResult : public test::BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    test::traceLoads();
    BASE::_saving() = true;  // a load asked for waits for the save: traced, not sent
    GLOBAL::_layerTop() = std::make_shared<Sprite>();
    // The listener holds this, and each SetUp registers it anew. The reset in again() has to drop
    // the one before: with two alive, a single attack would push two entries and the checks for
    // exactly one would fail. Of the loot only r2 is kept.
    GLOBAL::eventDispatcher().listen<AttackEvent>(AttackEvent::ATTACK_OVER, [this](const AttackEvent& e) {
      over.push_back(e.wasBaseDestroyed());
      overType = e.attackType();
      overLoot = e.loot().at("r2").Get();
    });
  }
  // Starts a fresh case inside one test. The reset comes before SetUp(), which puts the save flag,
  // the top layer and the listener back in place. overType and overLoot are not cleared, so read
  // them only once over shows that an event came.
  void again() {
    GameContext::reset();
    over.clear();
    SetUp();
  }
  // Health is out of 1000 unless a maximum is given, so ten points are one percent of a lone
  // building: 101 left means 899 lost, 89.9 %.
  static BFOUNDATION& building(int type, double health, double maximum = 1000) {
    BFOUNDATION& b = make(type);
    b.maxHealth = maximum;
    b.health = health;
    return b;
  }
  // Counted buildings damaged by `percent`: the town hall alone, or, fallen, beside a sound
  // harvester that holds the rest of the yard's health.
  static void yardDamaged(double percent, bool hallDown) {
    // The hall alone carries the damage: 89.9 leaves it 101 of 1000, so it still stands.
    if (!hallDown) {
      building(kTownHall, 1000 - percent * 10);
      return;
    }
    // The hall's maximum is the share that is lost and the harvester's is the rest, so both add up
    // to 1000. For 20 the hall is 0 of 200 and the harvester 800 of 800: 200 of 1000 lost, 20 %,
    // with the hall down.
    building(kTownHall, 0, percent * 10);
    // At 100 the harvester would have a maximum of 0, so the hall stands for the whole yard.
    if (percent < 100) building(kHarvester, 1000 - percent * 10, 1000 - percent * 10);
  }
  // The two modes are given apart because they differ in the realm: the mode stays "attack" or
  // "wmattack" while the load mode is "iattack" or "iwmattack".
  static void visit(int mapVersion, std::uint32_t yardType, const std::string& mode, const std::string& loadMode) {
    MapRoomManager::instance().setMapRoomVersion(mapVersion);
    BASE::yardType() = yardType;
    GLOBAL::setMode(mode);
    GLOBAL::_loadmode() = loadMode;
  }
  // Counts entries equal to the whole text, arguments included, so "popup_attackend true" and
  // "popup_attackend false" are counted separately.
  static int traced(const std::string& call) {
    const auto& calls = CallTrace::state().calls;
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
  // The texts of the message boxes on the top layer, lowest first; children of other kinds are
  // passed over.
  static std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (int i = 0; i < GLOBAL::_layerTop()->numChildren(); ++i)
      if (auto box = std::dynamic_pointer_cast<MESSAGE>(GLOBAL::_layerTop()->getChildAt(i)))
        out.push_back(box->child<TextField>("tMessage")->text());
    return out;
  }

  // One entry per attack-over event, holding its victory flag: the size tells how often the event
  // went out.
  std::vector<bool> over;
  int overType = 0;
  std::int64_t overLoot = 0;
};

TEST_F(AttackResult, DamageCountsEveryBuildingButWallsFiredTrapsAndLapsedShortLivedOnes) {
  struct Row {
    const char* what;
    std::vector<std::tuple<int, double, bool>> buildings;  // type, health of 1000, fired / lapsed
    int percent;
  };
  // What does not count is left out of the total as well as the loss. A sound hall beside an
  // unfired trap at 0 loses 1000 of 2000, 50 %; with fired traps instead it loses 0 of 1000. The
  // last row has a total of zero and must still give 0.
  const std::vector<Row> rows = {
      {"89.9 % is cut to 89", {{kTownHall, 101, false}}, 89},
      {"fired traps and wrecked walls count for nothing",
       {{kTownHall, 1000, false}, {kTrap, 0, true}, {kTrap, 0, true}, {kWall, 0, false}},
       0},
      {"a trap not yet fired counts", {{kTownHall, 1000, false}, {kTrap, 0, false}}, 50},
      {"a mushroom counts", {{kTownHall, 1000, false}, {kMushroom, 0, false}}, 50},
      {"a lapsed short-lived building counts for nothing", {{kTownHall, 1000, false}, {kShortLived, 0, true}}, 0},
      {"a short-lived building not yet lapsed counts", {{kTownHall, 1000, false}, {kShortLived, 0, false}}, 50},
      {"nothing counted is no damage", {{kWall, 0, false}}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    again();
    // The clock lies between the two expiry times used below: 4999 has passed, 6000 is still to
    // come.
    GLOBAL::t() = 5000;
    for (const auto& [type, health, flag] : row.buildings) {
      // No class of its own is built for type 53 yet: a harvester stands in, by its type.
      BFOUNDATION& b = building(type == kShortLived ? kHarvester : type, health);
      // A trap that went off says so by its flag and its health 0.
      if (type == kTrap) {
        ASSERT_EQ(b._class, "trap");
        b._fired = flag;
      }
      if (type == kWall) ASSERT_EQ(b._class, "wall");
      if (type == kShortLived) {
        b._type = kShortLived;
        b._expireTime = flag ? 4999 : 6000;
      }
    }
    EXPECT_EQ(ATTACK::damagePercent(), row.percent);
    // The cast cuts this form's result to a whole number, so that 89.9 compares as 89.
    EXPECT_EQ(static_cast<int>(ATTACK::CalculateBaseDamagePercent(100)), row.percent) << "both forms agree";
  }
}

TEST_F(AttackResult, VictoryGoesByMapGenerationAndYardKind) {
  struct Row {
    const char* what;
    int map;
    std::uint32_t yard;
    const char *mode, *loadMode;
    double percent;
    bool hallDown, descentPassed, victory;
  };
  using Y = EnumYardType;
  // The rows come in near pairs that differ in what decides. On the second map 90 % wins, except
  // against a neighbour's main yard. On the first, a tribe yard goes by its hall once the descent
  // is passed (20 % with the hall down wins, 95 % with it standing does not) and by 90 % before
  // that.
  const std::vector<Row> rows = {
      {"2nd generation: an outpost at 89.9 %", 2, Y::OUTPOST, "attack", "attack", 89.9, false, true, false},
      {"2nd generation: an outpost at 90 %", 2, Y::OUTPOST, "attack", "attack", 90, false, true, true},
      {"2nd generation: a neighbour's main yard flattened", 2, Y::MAIN_YARD, "attack", "attack", 100, true, true, false},
      {"2nd generation: a wild-monster yard at 90 %", 2, Y::MAIN_YARD, "wmattack", "wmattack", 90, false, true, true},
      {"2nd generation: another player's Ashdeep yard at 90 %", 2, Y::ASHDEEP_YARD, "attack", "iattack", 90, false,
       true, true},
      {"1st generation: a tribe yard's hall down, descent passed", 1, Y::MAIN_YARD, "wmattack", "wmattack", 20, true,
       true, true},
      {"1st generation: a tribe yard's hall down, descent unfinished", 1, Y::MAIN_YARD, "wmattack", "wmattack", 20,
       true, false, false},
      {"1st generation: a tribe yard at 90 %, descent unfinished", 1, Y::MAIN_YARD, "wmattack", "wmattack", 90, false,
       false, true},
      {"1st generation: a tribe yard at 95 %, descent passed, hall standing", 1, Y::MAIN_YARD, "wmattack", "wmattack",
       95, false, true, false},
      {"1st generation: another player's yard flattened", 1, Y::MAIN_YARD, "attack", "attack", 100, true, true, false},
      {"3rd generation: an Ashdeep tribe yard goes by its hall", 3, Y::ASHDEEP_OUTPOST, "wmattack", "iwmattack", 20,
       true, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    again();
    visit(row.map, row.yard, row.mode, row.loadMode);
    // Level 14 stands for a passed descent and level 1 for an unfinished one throughout these
    // tests.
    MAPROOM_DESCENT::SetDescentLevel(row.descentPassed ? 14 : 1, false);
    yardDamaged(row.percent, row.hallDown);
    // Makes sure the yard really carries the row's damage before the verdict is judged.
    ASSERT_EQ(ATTACK::damagePercent(), static_cast<int>(row.percent));
    ATTACK::EndB();
    // Has to stop the row when no event came, as over[0] would then read past the end.
    ASSERT_EQ(over.size(), 1u) << "the attack-over event goes out once";
    EXPECT_EQ(over[0], row.victory);
    if (std::string(row.mode) == "wmattack" && row.map == 2) {
      EXPECT_EQ(WMBASE::_destroyed(), row.victory);
    }
  }
}

TEST_F(AttackResult, AFallenHallBeingRepairedWinsNothingAndATribeTwoHallCountsTowardsItsAchievement) {
  visit(1, EnumYardType::MAIN_YARD, "wmattack", "wmattack");
  MAPROOM_DESCENT::SetDescentLevel(14, false);
  BASE::_wmID() = 11;  // a base of tribe 2
  yardDamaged(20, true);
  // Only the hall is marked as under repair. Its health stays 0 and the damage 20 %, so the repair
  // alone separates this lost attack from the won one below.
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
    if (b->_type == kTownHall) b->_repairing = 1;
  ATTACK::EndB();
  ASSERT_EQ(over, std::vector<bool>{false});
  EXPECT_EQ(ACHIEVEMENTS::_stats()["wm2hall"], 0);

  again();
  visit(1, EnumYardType::MAIN_YARD, "wmattack", "wmattack");
  MAPROOM_DESCENT::SetDescentLevel(14, false);
  BASE::_wmID() = 11;  // a base of tribe 2
  // Set after again(), whose reset comes first, and before EndB(), which sends the loot with the
  // event.
  ATTACK::_loot()["r2"].Set(340);
  yardDamaged(20, true);
  // Starts from the attack's music, so that finding "musicbuild" at the end shows that ending the
  // attack changed it.
  SOUNDS::state().queuedMusic = "musicattack";
  ATTACK::EndB();
  ASSERT_EQ(over, std::vector<bool>{true});
  // An attack is no build load: the stat stands still (a build load fills it from the
  // tribe's quest).
  EXPECT_EQ(ACHIEVEMENTS::_stats()["wm2hall"], 0);
  GLOBAL::_loadmode() = "build";
  ACHIEVEMENTS::Check("wm2hall", 1);
  EXPECT_EQ(ACHIEVEMENTS::_completed()["10"], 1);
  EXPECT_EQ(overType, 11) << "the event names the wild-monster yard";
  EXPECT_EQ(overLoot, 340);
  EXPECT_EQ(SOUNDS::_queuedMusic(), "musicbuild");
}

TEST_F(AttackResult, ThePlayerGoesOnToTheResultWindowTheMapOrTheNextYard) {
  struct Row {
    const char* what;
    int map;
    std::uint32_t yard;
    const char *mode, *loadMode;
    bool descentPassed;
    const char* next;  // "window", "map", or the mode of the yard loaded next
  };
  using Y = EnumYardType;
  // Window, map and next yard exclude one another: each row checks that the other two did not
  // happen. The two realm rows differ only in the descent, which decides between the main yard
  // ("build") and the Ashdeep yard ("ibuild").
  const std::vector<Row> rows = {
      {"a second-generation outpost", 2, Y::OUTPOST, "attack", "attack", true, "window"},
      {"a wild-monster yard", 1, Y::MAIN_YARD, "wmattack", "wmattack", true, "window"},
      {"a neighbour on the second-generation map", 2, Y::MAIN_YARD, "attack", "attack", true, "map"},
      {"another player's yard on the first-generation map", 1, Y::MAIN_YARD, "attack", "attack", true, "build"},
      {"a realm attack while the descent is unfinished", 1, Y::ASHDEEP_YARD, "attack", "iattack", false, "build"},
      {"a realm attack once the descent is passed", 1, Y::ASHDEEP_YARD, "attack", "iattack", true, "ibuild"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    again();
    visit(row.map, row.yard, row.mode, row.loadMode);
    MAPROOM_DESCENT::SetDescentLevel(row.descentPassed ? 14 : 1, false);
    // Gives the realm an address of its own, so the url of the load tells a realm yard from a main
    // yard, whose url is empty.
    GLOBAL::_ashBaseURL() = "http://127.0.0.1/ash/";
    // 10 % with the hall standing wins in none of these rows, hence the "false" in the window's
    // trace.
    yardDamaged(10, false);
    ATTACK::EndB();
    // Copied to a string because == on two const char pointers would compare addresses, not text.
    const std::string next = row.next;
    EXPECT_EQ(traced("popup_attackend false"), next == "window" ? 1 : 0);
    EXPECT_EQ(mapAskedFor(), next == "map");
    const std::vector<test::LoadAsked> loads = test::loadsAsked();
    if (next == "build" || next == "ibuild") {
      ASSERT_EQ(loads.size(), 1u);
      EXPECT_EQ(loads[0].mode, next);
      // User and base 0 ask for the player's own yard, not the one just attacked.
      EXPECT_EQ(loads[0].userid, 0);
      EXPECT_EQ(loads[0].baseid, 0);
      EXPECT_EQ(loads[0].url, next == "ibuild" ? "http://127.0.0.1/ash/" : "");
      EXPECT_EQ(loads[0].yardType, next == "ibuild" ? Y::ASHDEEP_YARD : Y::MAIN_YARD);
    } else {
      EXPECT_TRUE(loads.empty());
    }
  }
  // The second-generation result window also warns of a broken map room.
  again();
  test::useEnglish();
  KEYS::_setup() = true;
  visit(2, EnumYardType::OUTPOST, "attack", "attack");
  // With the outpost won at 95 %, the window's trace turns to "true", and the broken map room adds
  // exactly one message box.
  GLOBAL::m_mapRoomFunctional() = false;
  yardDamaged(95, false);
  ATTACK::EndB();
  EXPECT_EQ(traced("popup_attackend true"), 1);
  EXPECT_EQ(messages(), std::vector<std::string>{test::english("map_msg_damaged")});
}

TEST_F(AttackResult, OnTheThirdGenerationMapOnlyALostOutpostOrATribeYardShowsTheFinishedWindow) {
  struct Row {
    const char* what;
    std::uint32_t yard;
    const char* mode;
    double percent;
    const char* window;  // the finished window's call, or "" for none
    bool map;
  };
  using Y = EnumYardType;
  const std::vector<Row> rows = {
      {"a main yard", Y::MAIN_YARD, "attack", 95, "", true},
      {"a lost outpost", Y::OUTPOST, "attack", 89.9, "MapRoom3AttackFinishedPopup.Show false", false},
      {"a won outpost", Y::RESOURCE, "attack", 90, "", false},
      {"a won tribe yard", Y::EMPTY, "wmattack", 90, "MapRoom3AttackFinishedPopup.Show true", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    again();
    visit(3, row.yard, row.mode, row.mode);
    yardDamaged(row.percent, false);
    ATTACK::EndB();
    EXPECT_TRUE(over.empty()) << "no event on this map";
    // Both results are added up, so a window shown with the wrong one is caught even in rows that
    // expect none.
    EXPECT_EQ(traced("MapRoom3AttackFinishedPopup.Show false") + traced("MapRoom3AttackFinishedPopup.Show true"),
              *row.window ? 1 : 0);
    // An empty text has the terminating zero as its first character, so this is false for rows
    // without a window.
    if (*row.window) {
      EXPECT_EQ(traced(row.window), 1);
    }
    EXPECT_EQ(mapAskedFor(), row.map);
    EXPECT_TRUE(test::loadsAsked().empty());
    if (std::string(row.mode) == "wmattack") {
      EXPECT_TRUE(WMBASE::_destroyed());
    }
  }
}

TEST_F(AttackResult, ADescentAttackReportsItsLevelResultAndLootToTheDescentWindows) {
  visit(3, EnumYardType::ASHDEEP_OUTPOST, "wmattack", "iwmattack");
  // This level keeps the descent unfinished, so 92 % wins with the hall standing. The _descentLvl
  // set next is separate: it is the 4 that the report has to show.
  MAPROOM_DESCENT::SetDescentLevel(1, false);
  MAPROOM_DESCENT::_descentLvl() = 4;
  MAPROOM_DESCENT::_loot()["r1"].Set(900);
  ATTACK::_loot()["r1"].Set(120);
  yardDamaged(92, false);
  ATTACK::EndB();
  // 90 % wins while the descent is unfinished: the leader whimpers, the report follows, and
  // the attack's own end window comes last.
  EXPECT_EQ(test::queuedArts(), (std::vector<std::string>{"popup_dialogue", AshdeepBattleReportPopup::kArt,
                                            popup_attackend::kArt}));
  EXPECT_EQ(ASHDEEP_DESCENT_POPUPS::_level(), 4u);
  ASSERT_EQ(test::popupsOfArt(AshdeepBattleReportPopup::kArt), 1);
  // Index 1 is the report, as the queue checked above has the dialogue at 0 and the end window at
  // 2.
  auto report = std::dynamic_pointer_cast<clips::LibraryClip>(test::popupWindows()[1]);
  EXPECT_EQ(report->path<TextField>("mcResource1.tValue")->text(), "1020") << "this attack's 120 on the 900 before";
  // Checked under the realm's name, which no stat carries: nothing is raised.
  EXPECT_FALSE(ACHIEVEMENTS::_stats().contains(ACHIEVEMENTS::DESCENT_LEVEL));
  EXPECT_EQ(ACHIEVEMENTS::_stats()["DESCENT_LEVEL"], 0);
  EXPECT_EQ(over, std::vector<bool>{true});
  EXPECT_EQ(SOUNDS::_queuedMusic(), "musicibuild");
  EXPECT_EQ(traced("popup_attackend true"), 1);
}

}  // namespace
}  // namespace qf
