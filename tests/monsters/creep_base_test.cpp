// Building an ordinary monster from its creature row, its per-step dispatch and the entries
// of its behaviours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "creep_fixture.hpp"
#include "monsters/CREATURES.hpp"
#include "shell/interfaces/ITickable.hpp"

namespace qf {
namespace {

class CreepBaseTest : public test::CreepTest {};

// A creature row's stats, the strength and health cap given at construction, and the stats the
// monster should end up with. wantHealth and wantMax are separate because the cap lowers only the
// health it starts with.
struct StatCase {
  const char* what;
  double health, damage, delay, range, strength;
  std::int32_t cap;
  double wantHealth, wantMax, wantDamage, wantDelay, wantRange;
};

// Strength scales health and damage, with the fraction dropped: at 0.5 a health of 99 gives 49 and
// a damage of 9 gives 4. Delay and range are not scaled, but 0 or NaN there falls back to 60 and
// 1, so neither ends up as zero.
TEST_F(CreepBaseTest, ConstructionTakesTheRowsStatsByStrengthCapAndDefaults) {
  const StatCase cases[] = {
      {"strength 0.4", 1000, 55, 30, 150, 0.4, CreepBase::kNoHealthCap, 400, 400, 22, 30, 150},
      {"a cap keeps the maximum", 1000, 55, 30, 150, 1, 300, 300, 1000, 55, 30, 150},
      {"delay 0 and range 0", 100, 10, 0, 0, 1, CreepBase::kNoHealthCap, 100, 100, 10, 60, 1},
      {"strength truncates", 99, 9, 20, 1, 0.5, CreepBase::kNoHealthCap, 49, 49, 4, 20, 1},
      {"a stat that is not a number counts as 0", NaN, NaN, NaN, NaN, 1, CreepBase::kNoHealthCap, 0, 0, 0, 60, 1},
  };
  for (const StatCase& c : cases) {
    SCOPED_TRACE(c.what);
    row("C1", {{"health", c.health}, {"damage", c.damage}, {"attackDelay", c.delay}, {"range", c.range},
               {"speed", 2}, {"targetGroup", 1}});
    auto m = creep("C1", "attack", {0, 0}, 1, c.cap, c.strength);
    EXPECT_EQ(m->health(), c.wantHealth);
    EXPECT_EQ(m->maxHealth(), c.wantMax);
    EXPECT_EQ(m->damage(), c.wantDamage);
    EXPECT_EQ(m->attackDelay(), c.wantDelay);
    EXPECT_EQ(m->range(), c.wantRange);
    // A NaN stat must not reach speed or position, where it would spread through every later
    // movement sum.
    EXPECT_TRUE(std::isfinite(m->moveSpeed()));
    EXPECT_TRUE(std::isfinite(m->_tmpPoint->x));
  }
}

TEST_F(CreepBaseTest, AnAttackerWhoseAcademyHoldsTheMonsterAtLevelZeroTakesItsStatsAsZero) {
  // The stat lookup answers NaN for a record at level 0; nothing of it may stay.
  row("C1", {{"health", 1000}, {"damage", 55}, {"speed", 2}, {"attackDelay", 30}, {"range", 150},
             {"cResource", 250}, {"altitude", 80}});
  GLOBAL::setAttackingPlayer(std::make_shared<Player>());
  GLOBAL::attackingPlayer()->m_upgrades["C1"].level = 0;
  // Confirms the starting condition: the lookup really answers NaN here, so the zeros below come
  // from the constructor's handling and not from the row.
  ASSERT_TRUE(std::isnan(CREATURES::GetProperty("C1", "health", 0, false)));
  auto m = creep("C1", "attack", {10, 20}, 0);
  EXPECT_EQ(m->health(), 0);
  EXPECT_EQ(m->maxHealth(), 0);
  EXPECT_EQ(m->damage(), 0);
  EXPECT_EQ(m->moveSpeed(), 0);
  EXPECT_EQ(m->attackDelay(), 60);
  EXPECT_EQ(m->range(), 1);
  EXPECT_EQ(m->_goo, 0);
  // The row's altitude of 80 is not used either; 108 is the altitude taken when the stat counts as
  // 0, the same middle that C5 hovers around below.
  EXPECT_EQ(m->m_altitudeMax, 108);
  EXPECT_EQ(*m->_tmpPoint, (Point{10, 20}));
}

// A flung kind the attacker's academy has no record of arrives at its first level.
TEST_F(CreepBaseTest, AnAttackerWhoseAcademyLacksTheMonsterTakesItsFirstLevel) {
  CreatureRow r;
  r.id = "C14";
  r.props = {{"health", {700, 900}}, {"damage", {40, 60}}, {"attackDelay", {90}}, {"range", {150}}};
  CREATURELOCKER::_mainCreatures().put("C14", r);
  GLOBAL::setAttackingPlayer(std::make_shared<Player>());
  // Were the owner's level 2 used by mistake, the creep would have 900 health and 60 damage
  // instead of 700 and 40.
  GLOBAL::player()->m_upgrades["C14"].level = 2;  // the owner's level is not the attacker's
  auto m = creep("C14", "bounce", {10, 20}, 0);
  EXPECT_EQ(m->health(), 700);
  EXPECT_EQ(m->maxHealth(), 700);
  EXPECT_EQ(m->damage(), 40);
}

// Speed 3 is halved to 1.5, and at tutorial stage 150 it is doubled back to 3. A second creep is
// built after the stage changes, so the new stage is in force from its construction.
TEST_F(CreepBaseTest, SpeedIsHalvedAndDoubledAgainDuringTheTutorial) {
  row("C1", {{"health", 10}, {"speed", 3}});
  EXPECT_EQ(creep("C1")->moveSpeed(), 1.5);
  TUTORIAL::_stage() = 150;
  EXPECT_EQ(creep("C1")->moveSpeed(), 3);
}

TEST_F(CreepBaseTest, SpawnPointsAreCutToHundredsTowardZeroAndTheRowSetsMovementAndFlags) {
  row("C1", {{"health", 10}});
  row("C5", {{"health", 10}}, "fly");
  auto walker = creep("C1", "attack", {-150, 250});
  // Cutting goes toward zero, not down: -150 becomes -100 where rounding down would give -200, and
  // for the flier -99 becomes 0.
  EXPECT_EQ(walker->_spawnPoint, (Point{-100, 200}));
  EXPECT_EQ(walker->_middle, 5);
  EXPECT_TRUE(walker->defenseFlags() & Targeting::k_TARGETS_GROUND);
  EXPECT_FALSE(walker->defenseFlags() & Targeting::k_TARGETS_FLYING);
  auto flier = creep("C5", "attack", {199, -99});
  EXPECT_EQ(flier->_spawnPoint, (Point{100, 0}));
  EXPECT_EQ(flier->_movement, Movement::Fly);
  EXPECT_TRUE(flier->defenseFlags() & Targeting::k_TARGETS_FLYING);
  EXPECT_TRUE(flier->_shadow);
  EXPECT_FALSE(walker->_shadow);
  EXPECT_FALSE(walker->m_bAshdeepCreep);
}

// The expected band is the altitude plus and minus 5: 40 for IC5 and 108 for C5 when the stat is
// 0, and the stat itself, 80, for C9.
struct HoverCase {
  const char* id;
  double altitudeStat;
  int low, high;
};

TEST_F(CreepBaseTest, FliersHoverAroundTheirAltitude) {
  const HoverCase cases[] = {{"IC5", 0, 35, 45}, {"C5", 0, 103, 113}, {"C9", 80, 75, 85}};
  for (const HoverCase& c : cases) {
    SCOPED_TRACE(c.id);
    row(c.id, {{"health", 100}, {"altitude", c.altitudeStat}}, "fly");
    auto m = creep(c.id);
    // Start values outside any expected altitude, so the first tick replaces both.
    int low = 1000, high = -1000;
    for (int i = 0; i < 400; ++i) {
      m->tick();
      low = std::min(low, m->_altitude);
      high = std::max(high, m->_altitude);
    }
    EXPECT_GE(low, c.low);
    EXPECT_LE(high, c.high);
    // One unit of slack at either end; without these two checks a flier standing still in the
    // middle of the band would pass.
    EXPECT_LE(low, c.low + 1) << "it goes down the whole way";
    EXPECT_GE(high, c.high - 1);
  }
}

// The loss comes on every 60th tick and not gradually: still 1000 after 59 ticks, 990 on the 60th
// and 980 on the 120th. IC1 gets the same ticks and loses nothing.
TEST_F(CreepBaseTest, SurfaceAttackersOfAnAshdeepYardLoseTenEverySixtyTicks) {
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  row("C1", {{"health", 1000}});
  row("IC1", {{"health", 1000}});
  auto surface = creep("C1", "pen");
  auto native = creep("IC1", "pen");
  for (int i = 0; i < 59; ++i) surface->tick(), native->tick();
  EXPECT_EQ(surface->health(), 1000);
  surface->tick(), native->tick();
  EXPECT_EQ(surface->health(), 990);
  for (int i = 0; i < 60; ++i) surface->tick(), native->tick();
  EXPECT_EQ(surface->health(), 980);
  EXPECT_EQ(native->health(), 1000);
  // Only attacks bring the venom.
  GLOBAL::setMode("build");
  // The loss per second is settled when the creep is built, so a new one is made after the change
  // to build mode.
  EXPECT_EQ(creep("C1", "pen")->_damagePerSecond.Get(), 0);
}

TEST_F(CreepBaseTest, AHomeBunkerTurnsAWanderingCreepIntoADefender) {
  row("C1", {{"health", 100}});
  Bunker& home = building<Bunker>(BASE::_buildingsBunkers(), "tower", {0, 0}, 22);
  auto m = creep("C1", "attack");
  // Setting a home bunker is enough: the next tick moves the creep from its attack to defending.
  m->_homeBunker = &home;
  m->tick();
  EXPECT_EQ(m->_behaviour, Behaviour::Defend);
  m->_behaviour = "bunkering";  // a name the class does not know: kept, no handler
  // Cleared so that no bunker can change the behaviour, and the unknown name alone decides what
  // the tick does.
  m->_homeBunker = nullptr;
  EXPECT_FALSE(m->tick());
  EXPECT_EQ(m->_behaviour.text(), "bunkering");
}

// The result of tick tells the caller whether to remove the creep, so true while it still has
// health would make it vanish from the pen.
TEST_F(CreepBaseTest, ATickIsFinishedOnlyWhenTheBehaviourSaysSo) {
  row("C1", {{"health", 100}});
  auto m = creep("C1", "pen");
  EXPECT_FALSE(m->tick());
  m->setHealth(0);
  EXPECT_TRUE(m->tick()) << "a creep in the pen with no health left is removed";
}

// Going by x, the bunker at 50 has no health and the one at 100 is still being built, so 200 wins
// over 300. The two nearer ones would be chosen if only distance counted.
TEST_F(CreepBaseTest, BunkerWalksToTheNearestFinishedStandingBunker) {
  row("C1", {{"health", 100}});
  building<Bunker>(BASE::_buildingsAll(), "tower", {300, 0}, 22);
  Bunker& building2 = building<Bunker>(BASE::_buildingsAll(), "tower", {100, 0}, 22);
  building2._countdownBuild.Set(10);  // not finished
  Bunker& fallen = building<Bunker>(BASE::_buildingsAll(), "tower", {50, 0}, 128);
  fallen.setHealth(0);
  Bunker& near = building<Bunker>(BASE::_buildingsAll(), "tower", {200, 0}, 128);
  auto m = creep("C1", "defend");
  m->changeModeBunker();
  EXPECT_EQ(m->_behaviour, Behaviour::Bunker);
  EXPECT_EQ(*m->_targetPosition, (Point{near.x(), near.y()}));
  EXPECT_FALSE(m->_doDefenseBurrow);
}

TEST_F(CreepBaseTest, ADecoyWithoutAnActiveWeaponFallsBackToTheDefenceSearch) {
  row("C1", {{"health", 100}});
  auto m = creep("C1", "defend");
  // Set beforehand so that the check below shows the target being dropped, not merely never set.
  m->_hasTarget = true;
  m->changeModeDecoy();
  EXPECT_FALSE(m->_hasTarget);
  EXPECT_EQ(m->_behaviour, Behaviour::Defend);
}

// --- landing of flung monsters, on the step clock ---

// Runs an action on every step of the frame clock, among the fast tickables.
struct StepWatch : ITickable {
  std::function<void()> action;
  void tick(int) override { action(); }
};

class LandingTest : public test::CreepTest {};

// Landing is measured in steps of the clock, so two and eight steps a frame must give the same
// step number.
TEST_F(LandingTest, ACreepBuiltOnARunsSecondStepLandsIn48StepsAtAnyFrameRate) {
  for (int perFrame : {2, 8}) {
    SCOPED_TRACE(perFrame);
    // A fresh context sets the step count back, which the fixed step numbers below rely on; SetUp
    // must follow it to restore the fixture's state.
    GameContext::reset();
    SetUp();
    const std::int64_t spawnStep = 10;  // the second of the pair 9, 10
    std::int64_t landed = -1;
    row("C1", {{"health", 100}, {"targetGroup", 1}});
    GLOBAL::_render() = true;
    GLOBAL::TickFast();
    std::unique_ptr<CreepBase> m;
    StepWatch watch;
    watch.action = [&] {
      // The step count rises only after the fast tickables have run, so the step now under way is
      // the count plus one.
      const std::int64_t step = StepClock::steps() + 1;
      if (step == spawnStep) {
        m = creep("C1", "bounce", {0, 0});
        EXPECT_EQ(m->_behaviour, Behaviour::Bounce) << "it lands first";
      } else if (m && landed < 0 && m->_behaviour != Behaviour::Bounce) {
        landed = step - 1;  // the change came with the step clock's tweens after that step
      }
    };
    GLOBAL::addFastTickable(&watch);
    // The limit of 80 steps past the spawn ends the loop even if the creep never lands; landed
    // then stays -1 and the check fails.
    while (StepClock::steps() < spawnStep + 80) {
      // A step lasts 12.5 ms, so this is 25 ms for two steps and 100 ms for eight, both without a
      // remainder.
      clock->advance(perFrame * 25 / 2);
      GLOBAL::TickFast();
    }
    GLOBAL::removeFastTickable(&watch);
    // 0.6 s of the step clock: 48 steps from its build step on, whatever the frames.
    EXPECT_EQ(landed, spawnStep + 47);
  }
}

// A ground creep lands on any step, drawn or not; a flier enters at once.
TEST_F(LandingTest, AGroundCreepBuiltOnAnyStepLandsAndAFlierEntersAtOnce) {
  // The step on which the creep is built and the behaviour it must hold straight after
  // construction.
  struct Case {
    const char* what;
    int perFrame;
    bool flier;
    std::int64_t step;
    Behaviour entered;
  };
  const Case cases[] = {{"first step, 2 a frame", 2, false, 9, Behaviour::Bounce},
                        {"first step, 8 a frame", 8, false, 13, Behaviour::Bounce},
                        {"a drawing step, 8 a frame", 8, false, 12, Behaviour::Bounce},
                        {"a flier on a drawing step", 8, true, 12, Behaviour::Retreat}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameContext::reset();
    SetUp();
    row("C1", {{"health", 100}, {"targetGroup", 1}}, c.flier ? "fly" : "");
    GLOBAL::_render() = true;
    GLOBAL::TickFast();
    // Other is expected by no row, so a creep that was never built cannot pass.
    Behaviour entered = Behaviour::Other;
    StepWatch watch;
    watch.action = [&] {
      // The behaviour is read at once, before the creep has had a tick that could change it.
      if (StepClock::steps() + 1 == c.step) entered = creep("C1", "bounce", {0, 0})->_behaviour.kind();
    };
    GLOBAL::addFastTickable(&watch);
    while (StepClock::steps() < c.step + 2) {
      clock->advance(c.perFrame * 25 / 2);
      GLOBAL::TickFast();
    }
    GLOBAL::removeFastTickable(&watch);
    // A flier has nothing to attack in an empty yard: it goes straight on to retreat.
    EXPECT_EQ(entered, c.entered);
  }
}

// The search is spread over steps, so its answer could easily depend on how many steps share a
// frame. The creep asks on step 5, and the step on which it first has a path must agree for all
// three rates.
TEST_F(LandingTest, APathAnswerArrivesOnTheSameStepAtTwoAndEightStepsAFrame) {
  std::vector<std::int64_t> arrived;
  for (int perFrame : {2, 8, 1}) {
    SCOPED_TRACE(perFrame);
    GameContext::reset();
    SetUp();
    // A small number of waves per run keeps the search from finishing at once; it is set after
    // SetUp, since the reset would otherwise undo it.
    PATHING::seam().wavesPerRun = 3;
    row("C1", {{"health", 100}, {"targetGroup", 1}});
    building(BASE::_buildingsMain(), "resource", {300, 0});
    GLOBAL::_render() = true;
    GLOBAL::TickFast();
    std::unique_ptr<CreepBase> m;
    std::int64_t at = -1;
    StepWatch watch;
    watch.action = [&] {
      const std::int64_t step = StepClock::steps() + 1;
      if (step == 5) {
        m = creep("C1", "attack", {-300, 0});
        m->changeModeAttack();
      } else if (m && at < 0 && m->_hasPath) {
        at = step;
      }
    };
    GLOBAL::addFastTickable(&watch);
    while (StepClock::steps() < 400 && at < 0) {
      // Whole-number division makes one step 12 ms, less than the 12.5 ms needed, so that rate
      // gets one more; 25 and 100 ms are exact already.
      clock->advance(perFrame * 25 / 2 + (perFrame == 1 ? 1 : 0));
      GLOBAL::TickFast();
    }
    GLOBAL::removeFastTickable(&watch);
    // An answer on step 5 itself, or none within the limit, would make the comparison of the rates
    // meaningless.
    ASSERT_GT(at, 5);
    arrived.push_back(at);
  }
  EXPECT_EQ(arrived[0], arrived[1]);
  EXPECT_EQ(arrived[0], arrived[2]);
}

// Whether the step draws plays no part: between frames at an even or odd count, in the
// catch-up and in a yard not drawn, a ground creep lands.
TEST_F(LandingTest, BetweenFramesAGroundCreepLandsWhetherOrNotTheStepDraws) {
  row("C1", {{"health", 100}, {"targetGroup", 1}});
  GLOBAL::_render() = true;
  GLOBAL::TickFast();  // two steps: an even count
  EXPECT_EQ(creep("C1", "bounce")->_behaviour, Behaviour::Bounce);
  // 13 ms is just over one step of 12.5 ms, so exactly one more step runs and the count turns odd.
  clock->advance(13);
  GLOBAL::TickFast();  // one step more: odd
  EXPECT_EQ(creep("C1", "bounce")->_behaviour, Behaviour::Bounce);
  GLOBAL::_catchup() = true;
  EXPECT_EQ(creep("C1", "bounce")->_behaviour, Behaviour::Bounce);
  // Catch-up is switched off again so that the last case differs only by the yard not being drawn.
  GLOBAL::_catchup() = false;
  GLOBAL::_render() = false;
  clock->advance(13);
  EXPECT_EQ(creep("C1", "bounce")->_behaviour, Behaviour::Bounce);
}

}  // namespace
}  // namespace qf
