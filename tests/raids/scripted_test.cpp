// Raids other parts of the game start with chosen monsters: the trojan horse's placement, the
// called raid with its scare-away control and camera, the invasion's waves, the tutorial's
// raid of grunts that die from any hit, and the scheduler holding a queued raid back meanwhile.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/CUSTOMATTACKS.hpp"
#include "ai/MONSTERBAITER.hpp"
#include "ai/WMATTACK.hpp"
#include "buildings/BUILDING27.hpp"
#include "h57_fixture.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/MonsterBase.hpp"
#include "pathing/Targeting.hpp"
#include "player/Player.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/GRID.hpp"
#include "rendering/MAP.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "ui/Button.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_BAITERSCAREAWAY.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Starts raids through the CUSTOMATTACKS calls in a headless yard and checks what they leave
// behind: monsters, raid flags, the scare-away panel and camera moves. The fixture puts recorders
// in the map's two camera hooks, so a jump lands in one list and a glide, with its time and
// easing, in the other. Raid state is shared by the whole program, so tests that loop over cases
// clear monsters and recorded moves before the next start. Positions are compared before another
// frame runs, while the monsters still stand where they spawned.
struct Glide {
  double x, y, time;
  bool ease;
};

class ScriptedRaidTest : public test::RaidYardTest {
 protected:
  // The base fixture goes first, because the player and the hooks set here replace whatever it put
  // in place. Both hooks capture this fixture, so they are valid for as long as the running test's
  // object lives.
  void SetUp() override {
    RaidYardTest::SetUp();
    GLOBAL::player() = std::make_shared<Player>();
    Targeting::init();
    MAP::state().focus = [this](double x, double y) { jumps.push_back({x, y}); };
    MAP::state().focusTo = [this](double x, double y, double time, double, double, bool ease,
                                  std::function<void()>) {
      glides.push_back({x, y, time, ease});
    };
  }
  // Filters a snapshot of the registered buildings by type, so a second horse would show up as a
  // second entry.
  static std::vector<BFOUNDATION*> horses() {
    std::vector<BFOUNDATION*> out;
    for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
      if (b && b->_type == BUILDING27::TYPE) out.push_back(b);
    return out;
  }
  // Follows the order of the creep map. The tutorial test picks a grunt by index, so it relies on
  // that order being the order of spawning.
  static std::vector<MonsterBase*> raiders() {
    std::vector<MonsterBase*> out;
    for (const auto& [id, m] : CREEPS::_creeps())
      if (m) out.push_back(m);
    return out;
  }
  // The last 0 is the row's camera focus, so a camera move seen in these tests comes from the
  // scripted raid and not from a row.
  static RaidSpawnRow row(const std::string& id, int count, double direction = 90) {
    return RaidSpawnRow{id, "bounce", count, 200, direction, 0, 0};
  }
  std::vector<Point> jumps;
  std::vector<Glide> glides;
};

// With a height of 880 the horse is expected at y -840, and the tolerance of just over 1 leaves
// room for rounding to whole units.
TEST_F(ScriptedRaidTest, TheHorseStandsOnTheNorthEdgeOfTheYardsHeightOncePerRun) {
  GLOBAL::_mapHeight() = 880;
  CUSTOMATTACKS::TrojanHorse();
  ASSERT_EQ(horses().size(), 1u);
  const Point at = yardPosition(*horses()[0]);
  EXPECT_NEAR(at.x, -70, 1.01);
  EXPECT_NEAR(at.y, -840, 1.01);
  ASSERT_EQ(glides.size(), 1u);
  EXPECT_EQ(glides[0].time, 2) << "the camera glides to the horse";
  EXPECT_TRUE(BUILDING27::_exists());

  CUSTOMATTACKS::TrojanHorse();
  EXPECT_EQ(horses().size(), 1u) << "one horse in a program run";
}

// Checks the building list and the exists flag separately: a refused call must not mark the horse
// as having come.
TEST_F(ScriptedRaidTest, NoHorseComesToAnAshdeepYard) {
  for (std::uint32_t type : {EnumYardType::ASHDEEP_YARD, EnumYardType::ASHDEEP_OUTPOST}) {
    SCOPED_TRACE(type);
    useYardType(type);
    CUSTOMATTACKS::TrojanHorse();
    EXPECT_TRUE(horses().empty());
    EXPECT_FALSE(BUILDING27::_exists());
  }
}

TEST_F(ScriptedRaidTest, WhileAScriptedRaidRunsADueQueuedRaidWaits) {
  buildYard();
  WMATTACK::enabled(true);
  // Due one second ago, so the time no longer holds this raid back and the scripted raid's flag is
  // what is left to do it.
  WMATTACK::_queued() = storedRaid(kNow - 1, 1);
  CUSTOMATTACKS::_started() = true;
  // The counter is compared with its value before the frames, so the test does not depend on it
  // starting at zero.
  const int starts = WMATTACK::state().attackStarts;
  frames();
  EXPECT_EQ(WMATTACK::state().attackStarts, starts);
  EXPECT_TRUE(WMATTACK::_queued().is_object()) << "still queued";

  // This flag is the one thing the test changes between the two runs of frames, which ties the
  // launch to it.
  CUSTOMATTACKS::_started() = false;
  frames();
  EXPECT_EQ(WMATTACK::state().attackStarts, starts + 1) << "launched once nothing scripted runs";
}

TEST_F(ScriptedRaidTest, TheCalledRaidMovesTheCameraToItsFirstMonsterTheWaveLeavesIt) {
  buildYard();
  // Both starts take rows and return groups, so one loop can check what they share; the glides
  // field marks the one difference.
  const struct {
    const char* what;
    std::function<std::vector<SpawnGroup>(const std::vector<RaidSpawnRow>&)> start;
    bool glides;
  } cases[] = {{"called raid", CUSTOMATTACKS::CustomAttack, true},
               {"invasion wave", CUSTOMATTACKS::WMIAttack, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    glides.clear();
    // Set to true first, so that finding it false afterwards proves the start cleared it.
    WMATTACK::_isAI() = true;
    const std::vector<SpawnGroup> groups = c.start({row("C1", 3), row("C3", 2, 180)});
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].size(), 3u);
    EXPECT_TRUE(CUSTOMATTACKS::_started());
    EXPECT_FALSE(WMATTACK::_isAI()) << "not a planned raid";
    EXPECT_TRUE(WMATTACK::_inProgress());
    EXPECT_TRUE(BASE::_blockSave());
    ASSERT_TRUE(UI2::state()._scareAway) << "the scare-away control";
    if (c.glides) {
      ASSERT_EQ(glides.size(), 1u);
      // No frame has run since the spawn, so the monster still stands where the camera was sent
      // and the coordinates can be compared exactly.
      const MonsterBase* first = groups[0][0].get();
      EXPECT_EQ(glides[0].x, first->x());
      EXPECT_EQ(glides[0].y, first->y());
      EXPECT_EQ(glides[0].time, 2);
    } else {
      EXPECT_TRUE(glides.empty());
    }
    // Without these two calls the second start would run on top of the first case's raid and
    // monsters.
    WMATTACK::CleanUpLite();
    CREEPS::Clear();
  }
}

TEST_F(ScriptedRaidTest, TheScareAwaySendsTheBaitersMonstersHome) {
  buildYard();
  // Sets by hand what marks a raid as the baiter's: the attacking flag and the list of its groups.
  // The click must reset both.
  MONSTERBAITER::_attacking() = 1;
  MONSTERBAITER::_currentAttackers() = CUSTOMATTACKS::CustomAttack({row("C1", 2)});
  // The same panel, listened to once, for a second raid's start.
  CUSTOMATTACKS::WMIAttack({});
  const auto panel = UI2::state()._scareAway;
  ASSERT_TRUE(panel);
  int ends = 0;
  // Counts how often the panel sends the event, so one click must give exactly one.
  panel->addEventListener(UI_BAITERSCAREAWAY::k_SCARE_AWAY, [&ends](Event&) { ++ends; });
  MouseEvent click(events::kClick);
  panel->bReturn()->dispatchEvent(click);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(MONSTERBAITER::_attacking(), 0);
  EXPECT_TRUE(MONSTERBAITER::_scaredAway());
  EXPECT_TRUE(MONSTERBAITER::_currentAttackers().empty());
  EXPECT_FALSE(UI2::state()._scareAway) << "the control goes";
  for (MonsterBase* m : raiders()) EXPECT_EQ(m->_behaviour.kind(), Behaviour::Retreat);
}

TEST_F(ScriptedRaidTest, ACalledRaidThatSpawnedNothingStaysPutAndEndsAtTheNextFrame) {
  buildYard();
  // Two ways to get no monster: an unknown kind with a count of 4, and a known kind with a count
  // of 0. The raid is marked as running all the same.
  const std::vector<SpawnGroup> groups = CUSTOMATTACKS::CustomAttack({row("C999", 4), row("C1", 0)});
  EXPECT_TRUE(glides.empty()) << "nothing to move the camera to";
  EXPECT_TRUE(WMATTACK::_inProgress());
  // With no attacker alive, a single tick is enough to end the raid, and that also lets the yard
  // save again.
  WMATTACK::Tick();
  EXPECT_FALSE(WMATTACK::_inProgress());
  EXPECT_FALSE(CUSTOMATTACKS::_started());
  EXPECT_FALSE(BASE::_blockSave());
}

// The groups hold 1, 2, 2, 1 and 2 grunts, eight in five groups, hence five camera jumps. The last
// group's centre follows the usual spread rule: 800 plus half of 190 is 895.
TEST_F(ScriptedRaidTest, TheTutorialRaidIsEightGruntsThatDieFromAnyHitThenGlidesToTheTower) {
  // Where the last group's first grunt stands, for a tower placed near it.
  const Point lastGroup = WMATTACK::RingPoint(0, 800 + 190 / 2.0);
  const struct {
    const char* what;
    bool tower;
    Point at;
    bool glide;
  } cases[] = {
      {"a tower in the middle", true, {0, 0}, true},
      {"a tower near the last group", true, {lastGroup.x + 30, lastGroup.y}, true},
      {"no tower: the raid starts without the glide", false, {0, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CREEPS::Clear();
    glides.clear();
    jumps.clear();
    // The position is overwritten after placing, so the distance measured below runs to exactly
    // the case's point.
    BFOUNDATION& tower = place(Json{{"id", 50}, {"t", 21}, {"X", 0}, {"Y", 0}});
    tower._position = c.at;
    GLOBAL::_bTower() = c.tower ? &tower : nullptr;
    // Due 300 seconds from now, so when it is gone afterwards it was dropped, not launched.
    WMATTACK::_queued() = storedRaid(kNow + 300, 0);

    CUSTOMATTACKS::TutorialAttack();
    const std::vector<MonsterBase*> grunts = raiders();
    ASSERT_EQ(grunts.size(), 8u);
    for (MonsterBase* m : grunts) {
      EXPECT_EQ(m->_creatureID, "C2");
      EXPECT_EQ(m->maxHealth(), 1);
      EXPECT_EQ(m->health(), 1);
    }
    EXPECT_EQ(jumps.size(), 5u) << "the camera jumps to each group in turn";
    // Takes more than the single point of health, and the check accepts 0 or less, whether or not
    // health stops at zero.
    grunts[0]->modifyHealth(-5);
    EXPECT_LE(grunts[0]->health(), 0) << "any hit is the last";
    EXPECT_TRUE(CUSTOMATTACKS::_started());
    EXPECT_TRUE(WMATTACK::_inProgress());
    EXPECT_FALSE(WMATTACK::_isAI());
    EXPECT_FALSE(WMATTACK::_queued().is_object()) << "the queued raid is dropped";
    // This path skips the clean-up at the end of the loop body. The case stands last in the table,
    // so no other case starts over its raid.
    if (!c.glide) {
      EXPECT_TRUE(glides.empty());
      continue;
    }
    // The first four groups hold 1 + 2 + 2 + 1 = 6 grunts, so index 6 is the first of the fifth
    // group.
    ASSERT_EQ(glides.size(), 1u);
    // The last group's first grunt (groups of 1, 2, 2, 1, 2), measured to the tower on screen.
    const MonsterBase* first = grunts[6];
    const double d = std::hypot(first->x() - c.at.x, first->y() - c.at.y);
    // The distance is cut to a whole number and then divided as integers: 1049.8 becomes 1049 and
    // then 10 seconds, and anything below 100 becomes 0.
    EXPECT_EQ(glides[0].time, static_cast<int>(static_cast<int>(d) / 100));
    EXPECT_FALSE(glides[0].ease) << "at an even pace";
    EXPECT_EQ(glides[0].x, c.at.x);
    if (c.at.x != 0) EXPECT_EQ(glides[0].time, 0) << "nearer than 100: no time at all";
    WMATTACK::CleanUpLite();
  }
}

// A tick at stage 39 must spawn nothing, so the eight grunts counted at the end come from the tick
// at the defence stage, which also leaves the stage at 40.
TEST_F(ScriptedRaidTest, TheTutorialsDefenceStageStartsItsRaid) {
  GLOBAL::_mode() = "build";
  TUTORIAL::_stage() = 39;
  TUTORIAL::Tick();
  EXPECT_TRUE(raiders().empty());
  TUTORIAL::_stage() = TUTORIAL::k_STAGE_DEFENCE_RAID;
  TUTORIAL::Tick();
  EXPECT_EQ(TUTORIAL::_stage(), 40);
  EXPECT_EQ(raiders().size(), 8u);
}

}  // namespace
}  // namespace qf
