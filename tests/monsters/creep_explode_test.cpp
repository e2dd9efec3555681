// Exploding creeps: the attacker's blast and its reaches, the powered-up eye's jump and air
// burst in both branches, and the defender's blasts at its target and at its death.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ai/ATTACK.hpp"
#include "creep_fixture.hpp"
#include "effects/EFFECTS.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/MonsterArena.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {
namespace {

// Sets off exploding creeps through explode, airburst and the two behaviour ticks, and reads the
// damage as lost health on targets placed at chosen distances. The rows written in SetUp make C5
// explode, C7 walk and C9 fly; the last two have 10000 health, so a hit leaves them alive and the
// loss readable. Without a power-up explode goes off at once, with one it begins a jump that ends
// in the air burst, so a test sets the level before it builds an eye. The yard lists, the creature
// registry and the report lines outlast a loop pass, and several loops clear them for that reason.
class CreepExplodeTest : public test::CreepTest {
 protected:
  void SetUp() override {
    CreepTest::SetUp();
    row("C5", {{"health", 100}, {"damage", 100}, {"explode", 1}, {"attackDelay", 1}, {"speed", 2}, {"targetGroup", 1}});
    row("C7", {{"health", 10000}, {"damage", 10}, {"speed", 2}, {"targetGroup", 1}});
    row("C9", {{"health", 10000}, {"damage", 10}, {"speed", 2}, {"targetGroup", 1}}, "fly");
  }

  // Distances to buildings are given in flat yard units while creeps stand at screen points, and
  // this joins the two. Flat (10, 10) becomes screen (0, 10), the default point of eye.
  static Point screen(double flatX, double flatY) { return PATHING::ToISO({flatX, flatY}); }
  // The fixture makes one Player both the yard's player and the attacking player, so the level set
  // here holds for friendly and hostile eyes alike.
  static void powerUp(int level) { GLOBAL::player()->m_upgrades["C5"].powerup = level; }

  std::unique_ptr<CreepBase> eye(bool friendly, Point at = {0, 10}) {
    auto c = std::make_unique<CreepBase>("C5", "attack", at, 0, 1, CreepBase::kNoHealthCap, std::nullopt, friendly);
    // Both sides are constructed with the attack behaviour, so a friendly eye has to be switched
    // to defending afterwards.
    if (friendly) c->_behaviour = Behaviour::Defend;
    moveTo(*c, at);
    return c;
  }
  // A yard's own monster in a behaviour, filed in the own-yard registry.
  std::unique_ptr<CreepBase> own(const std::string& id, Point at, Behaviour behaviour = Behaviour::Defend) {
    auto c = std::make_unique<CreepBase>(id, "attack", at, 0, 1, CreepBase::kNoHealthCap, std::nullopt, true);
    c->_behaviour = behaviour;
    moveTo(*c, at);
    // The registry gets a raw pointer while the caller keeps the ownership, so a test that builds
    // these in a loop must clear the registry before a later pass reads it. The counter is not
    // reset between passes, which keeps the keys distinct.
    CREATURES::_creatures()[++registered] = c.get();
    return c;
  }
  std::unique_ptr<CreepBase> attacker(const std::string& id, Point at) {
    auto c = creep(id, "attack", at);
    moveTo(*c, at);
    return c;
  }
  // The arena owns the champion and the caller gets a reference. Filing it as the guardian
  // replaces the one from an earlier pass. Maximum and health are set to the same figure so that
  // its loss starts at zero.
  ChampionBase& champion(Point at, Behaviour behaviour, Movement movement) {
    ChampionArgs args;
    args.friendly = true;
    auto* g = MonsterArena::instance().adopt(std::make_unique<ChampionBase>(args));
    g->maxHealthProperty->setValue(100000);
    g->setHealth(100000);
    g->_behaviour = behaviour;
    g->_movement = movement;
    moveTo(*g, at);
    CREATURES::_guardian() = g;
    return *g;
  }
  // Loss is counted from full health, so it adds up over several hits on one target. A test that
  // wants the damage of one hit needs a fresh target.
  static double lost(const MonsterBase& m) { return m.maxHealth() - m.health(); }
  static bool logged(const CreepBase& c) { return ATTACK::reports().lines.count("creep" + c._id) > 0; }
  // The counter runs on from blast to blast, so tests compare it before and after instead of
  // reading it as a total.
  static int scorches() { return EFFECTS::state().switcher; }
  static void stepFor(double seconds) {
    for (std::int64_t i = 0; i < StepClock::stepsFor(seconds); ++i) StepClock::step();
  }
  int registered = 0;
};

TEST_F(CreepExplodeTest, ThePlainBlastTakesItsTargetWithinThirtyScreenUnitsAndLogsOnlyWhatItHits) {
  struct Case {
    double dx;
    bool hit;
  };
  // The limit is strict: 29.9 hits and 30 misses. There is no falloff inside it, as the target at
  // 29.9 loses the same 100 as the one at 0.
  for (const Case& c : {Case{0, true}, Case{29.9, true}, Case{30, false}, Case{60, false}}) {
    SCOPED_TRACE(c.dx);
    auto blaster = eye(false);
    auto target = std::make_unique<CreepBase>("C7", "attack", Point{c.dx, 10}, 0, 1, CreepBase::kNoHealthCap,
                                              std::nullopt, true);
    blaster->_targetCreep = target.get();
    const int before = scorches();
    EXPECT_EQ(blaster->explode(), 100);
    EXPECT_EQ(blaster->health(), 0);
    EXPECT_EQ(lost(*target), c.hit ? 100 : 0);
    EXPECT_EQ(logged(*blaster), c.hit);
    EXPECT_EQ(scorches() - before, c.hit ? 1 : 0);
    // The lines outlast the pass, and one left by a hit must not pass for an entry of a later
    // miss.
    ATTACK::reports().lines.clear();
  }
}

TEST_F(CreepExplodeTest, BuildingsTakeTheBlastByTheirFlatDistanceFromTheFootprintsCentre) {
  struct Case {
    const char* cls;
    double health;
    double lost;
  };
  // The blast origin is the creep's flat point less 5: (5, 5); the building's centre (35, 5).
  for (const Case& c : {Case{"resource", 1000, 75}, Case{"decoration", 1000, 0}, Case{"enemy", 1000, 0},
                        Case{"resource", 0, 0}}) {
    SCOPED_TRACE(std::string(c.cls) + (c.health > 0 ? "" : ", destroyed"));
    BASE::_buildingsAll().clear();
    // The corner at flat (15, -15) plus a middle of 20 on both axes puts the centre at (35, 5), 30
    // units from the origin. The expected 75 fits a falloff by squares over a reach of 60: 100 x
    // (3600 - 900) / 3600.
    BFOUNDATION& b = building(BASE::_buildingsAll(), c.cls, screen(15, -15), 1, 1000);
    b._middle = 20;
    // The helper fills health to the maximum of 1000, so the destroyed case has to lower it
    // afterwards. The loss below is therefore taken from c.health and not from the maximum.
    b.setHealth(c.health);
    auto blaster = eye(false, screen(10, 10));
    blaster->explode();
    EXPECT_EQ(c.health - b.health(), c.lost);
  }
}

// The four monsters share one point 20 screen units from the eye, so any difference comes from
// behaviour and movement. A bunkered monster takes the same share as a defending walker, a penned
// one takes nothing.
TEST_F(CreepExplodeTest, DefendingFliersAreSparedByTheBlastButNotByTheAirBurst) {
  for (const bool burst : {false, true}) {
    SCOPED_TRACE(burst ? "air burst" : "blast");
    powerUp(burst ? 1 : 0);
    CREATURES::_creatures().clear();
    auto walker = own("C7", {20, 10});
    auto bunkered = own("C7", {20, 10}, Behaviour::Bunker);
    auto flier = own("C9", {20, 10});
    auto penned = own("C7", {20, 10}, Behaviour::Pen);
    auto blaster = eye(false);
    if (burst)
      blaster->airburst();
    else
      blaster->explode();
    // d = 400: the blast int(100 x 7700 / 8100); the burst int(100 x 1.2 x (108^2 - 400) / 108^2).
    const double share = burst ? 115 : 95;
    // Shares are cut to whole numbers, not rounded: 95.06 gives 95 for the blast, and 115.88 gives
    // 115 for the burst.
    EXPECT_EQ(lost(*walker), share);
    EXPECT_EQ(lost(*bunkered), share);
    EXPECT_EQ(lost(*flier), burst ? share : 0);
    EXPECT_EQ(lost(*penned), 0);
  }
}

TEST_F(CreepExplodeTest, AFlyingChampionTakesAHundredthOfTheAttackingBurstsShare) {
  // Ten times the usual damage keeps the flier's share readable: 1000 x 0.012 x 11564 / 11664 is
  // 11.9 and is cut to 11, where a damage of 100 would leave 1. The row has to be replaced before
  // the eyes are built from it.
  row("C5", {{"health", 100}, {"damage", 1000}, {"explode", 1}, {"attackDelay", 1}, {"speed", 2}, {"targetGroup", 1}});
  powerUp(1);
  struct Case {
    const char* what;
    Behaviour behaviour;
    Movement movement;
    double lost;
  };
  // d = 100 in 108^2: 1000 x F x 11564 / 11664, F = 1.2 or its hundredth.
  const Case cases[] = {{"walking", Behaviour::Defend, Movement::Walk, 1189},
                        {"flying", Behaviour::Defend, Movement::Fly, 11},
                        {"not defending", Behaviour::Pen, Movement::Walk, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChampionBase& g = champion({10, 10}, c.behaviour, c.movement);
    auto blaster = eye(false);
    blaster->airburst();
    EXPECT_EQ(lost(g), c.lost);
  }
}

TEST_F(CreepExplodeTest, TheDefendingAirBurstGivesTheFirstRecordOfEachQueryTheFullFactor) {
  powerUp(1);
  struct Case {
    const char* what;
    const char* id;
    double flatDistance;
    bool overdrive;
    double lost;
  };
  // Ground: k 1 within int(90 x 1.2) = 108; fliers: k 0.1 x 1 + 0.1 within 90; times F and 1.25.
  const Case cases[] = {
      {"a ground attacker near the edge", "C7", 100, false, 120},
      // The overdrive also raises the eye's own damage: 125 x 1.25 x 1.2.
      {"a ground attacker under the overdrive", "C7", 100, true, 188},
      {"a ground attacker beyond the reach", "C7", 110, false, 0},
      {"a flying attacker", "C9", 50, false, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set in every pass, with 0 for the plain cases, so that the boost cannot carry over to the
    // next case. The boosted damage is 187.5, and here the result is rounded up to 188.
    GLOBAL::_monsterOverdrive().Set(c.overdrive ? static_cast<double>(GLOBAL::Timestamp() + 60) : 0);
    // A single target per pass is the first record of its query. On the ground it takes the full
    // 100 x 1.2 = 120 even at distance 100, with no falloff; the flier takes 100 x 0.2 x 1.2 = 24.
    auto target = attacker(c.id, screen(c.flatDistance, 0));
    auto burster = eye(true, screen(0, 0));
    burster->airburst();
    EXPECT_EQ(lost(*target), c.lost);
    EXPECT_EQ(burster->health(), 0);
  }
}

TEST_F(CreepExplodeTest, TheAirBurstsReachesAndJumpGrowWithThePowerUpLevel) {
  struct Case {
    int level;
    int buildingReach, monsterReach, jump;
  };
  for (const Case& c : {Case{1, 72, 108, 40}, Case{2, 78, 117, 60}, Case{3, 84, 126, 80}}) {
    SCOPED_TRACE(c.level);
    powerUp(c.level);
    // The factor is 1.2, 1.3 and 1.4 for levels 1 to 3. The table's reaches are 60 and 90 times
    // the same factor, so level 2 gives 78 and 117, while the jump grows by 20 a level.
    const double F = 1.1 + 0.1 * c.level;
    BASE::_buildingsAll().clear();
    // Origin (5, 5): one building just inside the reach, one at it.
    BFOUNDATION& inside = building(BASE::_buildingsAll(), "resource", screen(5 + c.buildingReach - 1, 5), 1, 1000);
    BFOUNDATION& at = building(BASE::_buildingsAll(), "resource", screen(5 + c.buildingReach, 5), 1, 1000);
    // With a middle of 0 the placed corner is also the centre, so the distances from the origin
    // are exactly the reach less 1 and the reach.
    inside._middle = at._middle = 0;
    auto near = std::make_unique<CreepBase>("C7", "attack", Point{c.monsterReach - 1.0, 10}, 0, 1,
                                            CreepBase::kNoHealthCap, std::nullopt, true);
    auto far = std::make_unique<CreepBase>("C7", "attack", Point{static_cast<double>(c.monsterReach), 10}, 0, 1,
                                           CreepBase::kNoHealthCap, std::nullopt, true);
    for (CreepBase* target : {near.get(), far.get()}) {
      auto blaster = eye(false, screen(10, 10));
      blaster->_targetCreep = target;
      // Read before the first explode, because the jump lifts the graphic from here.
      const double rest = blaster->_graphicMC->y();
      EXPECT_EQ(blaster->explode(), 0) << "the jump begins";
      EXPECT_EQ(blaster->explode(), 0) << "and goes on";
      // Stops one step of 0.0125 seconds short of the 0.4 the jump lasts. The eye must still have
      // its full health there, and the single step that follows takes it to the top and bursts it.
      stepFor(0.4 - 0.0125);
      EXPECT_EQ(blaster->health(), 100);
      StepClock::step();
      EXPECT_DOUBLE_EQ(blaster->_graphicMC->y(), rest - c.jump);
      EXPECT_EQ(blaster->health(), 0) << "it burst at the top";
      EXPECT_TRUE(blaster->tickBAttack()) << "and is removed on its next tick";
    }
    // The eye's own target takes the factor in full, whatever its distance within the reach: 120,
    // 130 and 140. Adding 0.5 before floor rounds to the nearest whole number.
    EXPECT_EQ(lost(*near), std::floor(100 * F + 0.5));
    EXPECT_EQ(lost(*far), 0);
    // One unit inside the reach the falloff leaves very little, so the test asks for some loss and
    // not for a figure. Both eyes of the inner loop add to it.
    EXPECT_GT(1000 - inside.health(), 0);
    EXPECT_EQ(at.health(), 1000);
  }
}

TEST_F(CreepExplodeTest, ABlastTouchingNothingLogsNothingButAnAttackingAirBurstAlwaysLogs) {
  struct Case {
    const char* what;
    bool burst;
    bool logs;
  };
  for (const Case& c : {Case{"blast", false, false}, Case{"air burst", true, true}}) {
    SCOPED_TRACE(c.what);
    powerUp(c.burst ? 1 : 0);
    auto blaster = eye(false);
    const int before = scorches();
    if (c.burst)
      blaster->airburst();
    else
      blaster->explode();
    // The eye has no target and the test places no building, so the blast leaves neither a line
    // nor a scorch, yet the eye still dies. The burst writes both without needing a hit.
    EXPECT_EQ(logged(*blaster), c.logs);
    EXPECT_EQ(scorches() - before, c.logs ? 1 : 0);
    EXPECT_EQ(blaster->health(), 0);
  }
}

TEST_F(CreepExplodeTest, ADefenderKilledInItsJumpBurstsAtOnceAndOnlyOnce) {
  powerUp(1);
  for (const bool killedFirst : {true, false}) {
    SCOPED_TRACE(killedFirst ? "killed in the jump" : "burst at the top, then its tick");
    auto target = attacker("C7", screen(50, 0));
    auto burster = eye(true, screen(0, 0));
    burster->_targetCreep = target.get();
    burster->_hasTarget = true;
    burster->_frameNumber = 1;
    // With its target 50 flat units away, one tick starts the jump and does not burst yet. Both
    // branches below need a jump under way, so a failure here ends the test.
    burster->tickBDefend();
    ASSERT_TRUE(burster->_jumpingUp) << "its target within 60: it jumps";
    if (killedFirst) {
      burster->setHealth(0);
      EXPECT_TRUE(burster->tickBDefend());
      EXPECT_EQ(lost(*target), 120);
      // Runs well past the 0.4 seconds of the jump, so a burst still waiting at its top would show
      // up as a second 120.
      stepFor(1);
    } else {
      stepFor(0.4);
      EXPECT_EQ(lost(*target), 120);
      // This tick also finds the eye with no health, as in the other branch, but the burst is
      // already spent: it may only report the eye for removal.
      EXPECT_TRUE(burster->tickBDefend());
    }
    EXPECT_EQ(lost(*target), 120) << "one burst";
  }
}

TEST_F(CreepExplodeTest, ADefendingEyeBlastsTheAttackersAroundItAtItsTargetOrAtItsDeath) {
  struct Case {
    const char* what;
    bool dies;
    bool homeBunker;
    bool blasts;
  };
  const Case cases[] = {{"at its target", false, true, true},
                        {"at its death without a bunker", true, false, true},
                        {"at its death with a bunker: no blast", true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bunker& home = building<Bunker>(BASE::_buildingsAll(), "tower", screen(500, 500), 22);
    // A fresh bunker in each pass starts with two, so a count of 1 afterwards shows that exactly
    // one was taken off.
    home._monsters["C5"] = 2;
    auto target = attacker("C7", screen(0, 0));
    auto other = attacker("C7", screen(36, 0));
    auto blaster = eye(true, screen(0, 0));
    if (c.homeBunker) blaster->_homeBunker = &home;
    blaster->_targetCreep = target.get();
    // The flags are set for the dying eyes too. The first and third cases thus differ in health
    // alone: same target, same bunker, but the dead eye does not blast.
    blaster->_hasTarget = blaster->_atTarget = true;
    blaster->_frameNumber = 1;
    if (c.dies) blaster->setHealth(0);
    const int before = scorches();
    EXPECT_TRUE(blaster->tickBDefend());
    // Linear over 90 flat units: all at the centre, 60 % at 36.
    EXPECT_EQ(lost(*target), c.blasts ? 100 : 0);
    EXPECT_EQ(lost(*other), c.blasts ? 60 : 0);
    EXPECT_EQ(scorches() - before, c.blasts ? 1 : 0);
    EXPECT_EQ(blaster->health(), 0);
    if (c.homeBunker) {
      // The count drops whether or not the eye blasted, since both cases with a bunker come
      // through here.
      EXPECT_EQ(home._monsters["C5"], 1) << "counted off its bunker";
    }
  }
}

}  // namespace
}  // namespace qf
