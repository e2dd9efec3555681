// A creep's fighting, its movement and its sprite: the attack tick's blows, multiples and
// searches, the go-easy retreat, the defence search and draw-ins, the step length, waypoints,
// shooting range, hops and chasing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "creep_fixture.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {
namespace {

// A creep that notes the frames its building search runs on.
class SearchingCreep : public CreepBase {
 public:
  using CreepBase::CreepBase;
  // The real search is replaced, so the creep stays without a target and goes on needing to
  // search.
  void findTarget(std::int32_t group) override {
    (void)group;
    searches.push_back(_frameNumber);
  }
  std::vector<int> searches;
};

// Gives the creatures high health and a delay of one step, so many blows can be struck without a
// death or a long wait. Tests set the flags of a fight by hand and then call a single tick or
// move.
class CreepCombatTest : public test::CreepTest {
 protected:
  void SetUp() override {
    CreepTest::SetUp();
    // Damage 10, a delay of 1 step; the kinds differ by target group.
    for (const auto& [id, group] : std::vector<std::pair<std::string, double>>{
             {"C1", 1}, {"C2", 4}, {"C5", 2}, {"IC4", 2}, {"IC5", 6}, {"C6", 6}, {"C7", 1}})
      row(id, {{"health", 10000}, {"damage", 10}, {"attackDelay", 1}, {"speed", 2}, {"targetGroup", group}},
          id == "IC5" ? "fly" : "");
    // The one row here with a range, for the shooting test.
    row("C14", {{"health", 1000}, {"damage", 10}, {"range", 150}, {"speed", 2}, {"targetGroup", 1}}, "");
  }

  // An attacker standing at its target, ready to strike on its next attack tick.
  std::unique_ptr<CreepBase> striker(const std::string& id, const std::string& behaviour, Point at = {0, 0}) {
    auto c = creep(id, "attack", at);
    c->_behaviour = behaviour;
    ready(*c);
    return c;
  }
  // Without a target, the at-target flag and an elapsed cooldown, the next attack tick would not
  // strike. The caller still has to name the target creep or building.
  static void ready(CreepBase& c) {
    c._hasTarget = c._atTarget = true;
    c.attackCooldown = 0;
    c._frameNumber = 1;  // off the search frames
  }
  // The last constructor argument puts the creep on the yard's side, so attackers can be its
  // enemies.
  std::unique_ptr<CreepBase> defender(const std::string& id, Point at = {0, 0}) {
    auto c = std::make_unique<CreepBase>(id, "attack", at, 0, 1, CreepBase::kNoHealthCap, std::nullopt, true);
    c->_behaviour = Behaviour::Defend;
    return c;
  }
  static Point screen(double flatX, double flatY) { return PATHING::ToISO({flatX, flatY}); }
  static double moved(const CreepBase& c, Point from) { return std::hypot(c._tmpPoint->x - from.x, c._tmpPoint->y - from.y); }
};

struct MultipleCase {
  const char* what;
  const char* id;
  const char* behaviour;
  const char* buildingClass;  // "" strikes a creep
  double multiple;
};

// Each blow has a base of 10, so the health lost shows the multiple: 20 for a doubled blow on a
// building, 30 for the hunter's blow on a creep.
TEST_F(CreepCombatTest, BlowsTakeTheirMultipleByTargetGroupAndTarget) {
  const MultipleCase cases[] = {
      {"a hunter on a creep", "IC5", "hunt", "", 3},
      {"another attacker on a creep", "C1", "attack", "", 1},
      {"a wall breaker on a wall", "IC4", "attack", "wall", 2},
      {"a wall breaker on a tower", "IC4", "attack", "tower", 1},
      {"a defence breaker on a tower", "C2", "attack", "tower", 2},
      {"a defence breaker on a wall", "C2", "attack", "wall", 1},
      {"any building breaker on a tower", "C1", "attack", "tower", 1},
  };
  for (const MultipleCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto a = striker(c.id, c.behaviour);
    // The hunter's row makes it a flier. Walking keeps its height out of the comparison.
    a->_movement = Movement::Walk;
    if (*c.buildingClass) {
      BFOUNDATION& b = building(BASE::_buildingsAll(), c.buildingClass, {20, 0}, 1, 1000);
      a->_targetBuilding = &b;
      EXPECT_FALSE(a->tickBAttack());
      EXPECT_EQ(b.health(), 1000 - 10 * c.multiple);
      EXPECT_EQ(a->_hits, 1);
    } else {
      auto target = defender("C7", {20, 0});
      a->_targetCreep = target.get();
      EXPECT_FALSE(a->tickBAttack());
      EXPECT_EQ(target->health(), 10000 - 10 * c.multiple);
      EXPECT_EQ(a->_hits, 0) << "creep blows are not counted";
    }
  }
}

TEST_F(CreepCombatTest, AGoEasyRaiderRetreatsAfterItsTwentyFirstBuildingBlowOnly) {
  auto raider = striker("C1", "attack");
  raider->_goeasy = true;
  BFOUNDATION& b = building(BASE::_buildingsAll(), "resource", {20, 0}, 1, 100000);
  // The creep target is fought first, to show that those blows leave the hit count alone.
  auto target = defender("C7", {10, 0});
  raider->_targetCreep = target.get();
  // 30 blows are more than the 21 that would turn the raider away, so counting even these would
  // show as a retreat.
  for (int i = 0; i < 30; ++i) {
    raider->attackCooldown = 0;
    raider->tickBAttack();
  }
  EXPECT_EQ(raider->_hits, 0);
  EXPECT_EQ(raider->_behaviour, Behaviour::Attack) << "creep blows never count";
  raider->_targetCreep = nullptr;
  raider->_targetBuilding = &b;
  for (int i = 1; i <= 21; ++i) {
    raider->attackCooldown = 0;
    // Set again before each blow, so that flags changed by the last tick cannot stop the next
    // strike.
    raider->_atTarget = raider->_hasTarget = true;
    raider->tickBAttack();
    // The 20th blow must still leave it attacking and the 21st must not.
    EXPECT_EQ(raider->_behaviour == Behaviour::Retreat, i == 21) << "blow " << i;
  }
  EXPECT_EQ(raider->_hits, 21);
  // The blow that triggers the retreat still lands: 21 blows of 10 take 210.
  EXPECT_EQ(b.health(), 100000 - 210);
}

TEST_F(CreepCombatTest, ALandingCreepCountsItsCooldownButNeverStrikes) {
  auto lander = striker("C1", "bounce");
  BFOUNDATION& b = building(BASE::_buildingsAll(), "resource", {20, 0}, 1, 1000);
  lander->_targetBuilding = &b;
  // Everything but the behaviour is ready for a strike, so the unhurt building below is due to the
  // landing alone.
  for (int i = 0; i < 10; ++i) lander->tickBAttack();
  EXPECT_EQ(b.health(), 1000);
  EXPECT_EQ(lander->_hits, 0);
  EXPECT_TRUE(lander->_attacking);
}

TEST_F(CreepCombatTest, AttackersSearchEveryHundredFiftyFramesInCatchUpToo) {
  for (const bool catchup : {false, true}) {
    SCOPED_TRACE(catchup);
    GLOBAL::_catchup() = catchup;
    SearchingCreep c("C1", "attack", {0, 0}, 0, 1);
    // Drops whatever the constructor may have noted, so the list holds just the searches of the
    // loop.
    c.searches.clear();
    // With no target and no search under way, only the frame number decides when to search.
    c._hasTarget = c._atTarget = c._looking = false;
    for (int frame = 1; frame <= 600; ++frame) {
      c._frameNumber = frame;
      c.tickBAttack();
    }
    const std::vector<int> want{150, 300, 450, 600};
    EXPECT_EQ(c.searches, want);
  }
  // The flag is global and would otherwise stay on for later tests.
  GLOBAL::_catchup() = false;
}

TEST_F(CreepCombatTest, AHunterFliesLowOnAGroundTargetAndRisesWhenItStops) {
  auto hunter = striker("IC5", "hunt");
  ASSERT_EQ(hunter->_movement, Movement::Fly);
  auto target = defender("C7", {20, 0});
  hunter->_targetCreep = target.get();
  // The tick that strikes is also the one that brings the hunter down.
  hunter->tickBAttack();
  EXPECT_EQ(hunter->_movement, Movement::FlyLow);
  // No longer at its target, so the next tick stops the attack and has to bring the hunter back
  // up.
  hunter->_atTarget = false;
  hunter->tickBAttack();
  EXPECT_EQ(hunter->_movement, Movement::Fly);
  EXPECT_FALSE(hunter->_attacking);
}

TEST_F(CreepCombatTest, AStruckCreepOnItsWayTurnsOnTheStrikerButOneAtItsTargetDoesNot) {
  for (const bool atItsTarget : {false, true}) {
    SCOPED_TRACE(atItsTarget);
    auto other = creep("C1", "attack", {300, 0});
    auto struck = defender("C7", {20, 0});
    // The struck creep already has an opponent, so turning on the striker means giving up a target
    // and not just filling an empty place.
    struck->_targetCreep = other.get();
    struck->_atTarget = atItsTarget;
    auto a = striker("C1", "attack");
    a->_targetCreep = struck.get();
    a->tickBAttack();
    // The cast gives both sides of the choice the same pointer type.
    EXPECT_EQ(struck->_targetCreep.get(), atItsTarget ? other.get() : static_cast<MonsterBase*>(a.get()));
    EXPECT_EQ(struck->_behaviour, Behaviour::Defend);
    // Holds in both cases: the creep that was on its way is at its target as soon as it turns to
    // the striker.
    EXPECT_TRUE(struck->_atTarget);
  }
}

TEST_F(CreepCombatTest, TheEyesDefenderSkipsRetreatersAndEyesAtTheFrontInThatOrder) {
  auto guard = defender("IC5", screen(0, 0));
  auto eye = creep("C5", "attack", screen(20, 0));
  auto retreating = creep("C1", "attack", screen(40, 0));
  retreating->_behaviour = Behaviour::Retreat;
  auto another = creep("C1", "attack", screen(60, 0));
  for (auto* m : {eye.get(), retreating.get(), another.get()}) test::MonsterTest::moveTo(*m, *m->_tmpPoint);
  test::MonsterTest::moveTo(*guard, *guard->_tmpPoint);
  // The eye is nearest, so the check for a retreater at the front finds none. Then the eye is
  // dropped and the retreater moves up, but that check is already past, so the retreater is taken.
  // Swapping the two checks would give the third creep.
  guard->findDefenseTargets();
  EXPECT_EQ(guard->_targetCreep.get(), retreating.get());
  EXPECT_EQ(guard->_behaviour, Behaviour::Defend);
  // Another defender drops the retreating front and takes the eye.
  auto plain = defender("C7", screen(0, 0));
  test::MonsterTest::moveTo(*plain, *plain->_tmpPoint);
  plain->findDefenseTargets();
  EXPECT_EQ(plain->_targetCreep.get(), eye.get());
}

TEST_F(CreepCombatTest, WithNoAttackerNearADefenderKeepsItsLivingTargetAndDefends) {
  auto far = creep("C1", "attack", screen(600, 0));
  // Too far off for the defence search to find, yet alive, which is what lets the guard keep it.
  test::MonsterTest::moveTo(*far, *far->_tmpPoint);
  auto guard = defender("C7", screen(0, 0));
  test::MonsterTest::moveTo(*guard, *guard->_tmpPoint);
  guard->_targetCreep = far.get();
  // Set to something other than Defend, so that the change made by the search can be seen.
  guard->_behaviour = Behaviour::Bunker;
  guard->findDefenseTargets();
  EXPECT_EQ(guard->_targetCreep.get(), far.get());
  EXPECT_EQ(guard->_behaviour, Behaviour::Defend);
}

TEST_F(CreepCombatTest, AnAshdeepDefenderDrawsAttackersInWithoutMovingThem) {
  row("IC2", {{"health", 10000}, {"damage", 10}, {"attackDelay", 1}, {"speed", 2}, {"targetGroup", 1}});
  for (const char* id : {"IC2", "C7"}) {
    SCOPED_TRACE(id);
    auto guard = defender(id, screen(0, 0));
    test::MonsterTest::moveTo(*guard, *guard->_tmpPoint);
    auto fought = creep("C1", "attack", screen(10, 0));
    auto near = creep("C1", "attack", screen(45, 0));  // within 50 flat, beyond 50 on screen
    for (auto* m : {fought.get(), near.get()}) test::MonsterTest::moveTo(*m, *m->_tmpPoint);
    guard->_targetCreep = fought.get();
    guard->_hasTarget = guard->_atTarget = true;
    guard->attackCooldown = 0;
    guard->_frameNumber = 1;
    // One tick strikes the opponent and draws in the creep standing by, so both effects are
    // checked after it.
    guard->tickBDefend();
    EXPECT_EQ(near->_targetCreep.get(), guard.get());
    EXPECT_TRUE(near->_hasTarget);
    // The target is set in both cases. Only a surface defender also gives the drawn creep a
    // waypoint, and that is the guard's own position.
    if (guard->m_bAshdeepCreep)
      EXPECT_TRUE(near->_waypoints.empty());
    else
      EXPECT_EQ(near->_waypoints, (std::vector<Point>{*guard->_tmpPoint}));
    // Exactly one blow of 10, so drawing others in does not cost or add a strike.
    EXPECT_EQ(fought->health(), 10000 - 10);
  }
}

struct StepCase {
  const char* behaviour;
  double step;
};

TEST_F(CreepCombatTest, TheStepLengthFollowsTheBehaviour) {
  // All from a speed of 2: attacking and retreating creeps go 0.5 a step, a pen creep half of that
  // and a defender one and a half times as far.
  const StepCase cases[] = {{"attack", 0.5}, {"pen", 0.25}, {"defend", 0.75}, {"retreat", 0.5}};
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.behaviour);
    auto m = creep("C1", "attack", {0, 0});
    m->_behaviour = c.behaviour;
    // Cleared because a creep that is fighting does not step, as the end of this test shows.
    m->_atTarget = m->_attacking = false;
    m->_hasPath = true;
    m->_waypoints = {{100, 0}};
    m->_targetPosition = std::make_shared<Point>(100, 0);
    m->move();
    EXPECT_DOUBLE_EQ(moved(*m, {0, 0}), c.step);
    EXPECT_DOUBLE_EQ(m->_speed, c.step);
  }
  auto fighting = creep("C1", "attack", {0, 0});
  // A path and a target position are there, so only the attacking flag can hold it still.
  fighting->_attacking = true;
  fighting->_waypoints = {{100, 0}};
  fighting->_targetPosition = std::make_shared<Point>(100, 0);
  fighting->move();
  EXPECT_EQ(moved(*fighting, {0, 0}), 0);
}

TEST_F(CreepCombatTest, WaypointsWithinTenAreAllTakenInOneStep) {
  auto m = creep("C1", "attack", {0, 0});
  m->_hasPath = true;
  // The first three lie 3, 6 and 9 from the creep, within 10, and all go in one move. The rest of
  // that move is a normal step of 0.5 toward the point at 200.
  m->_waypoints = {{3, 0}, {6, 0}, {9, 0}, {200, 0}};
  m->_targetPosition = std::make_shared<Point>(3, 0);
  m->move();
  EXPECT_EQ(m->_waypoints, (std::vector<Point>{{200, 0}}));
  EXPECT_EQ(*m->_targetPosition, (Point{200, 0}));
  EXPECT_DOUBLE_EQ(m->_tmpPoint->x, 0.5);
  EXPECT_FALSE(m->_atTarget);
}

TEST_F(CreepCombatTest, ARangedAttackerStopsWhereItsTargetComesIntoRangeAndSight) {
  auto archer = creep("C14", "attack", {0, 0});
  BFOUNDATION& b = building(BASE::_buildingsAll(), "resource", {300, 0}, 1, 1000);
  archer->_targetBuilding = &b;
  archer->_hasPath = true;
  // The path runs on to 290, well past the place where the range of 150 reaches the building at
  // 300, so the stop cannot come from running out of waypoints.
  archer->_waypoints = {{200, 0}, {290, 0}};
  archer->_targetPosition = std::make_shared<Point>(200, 0);
  int steps = 0;
  // At 0.5 a step the 150 take about 300 moves, so the limit of 1000 is only reached if the archer
  // fails to stop.
  while (!archer->_atTarget && steps < 1000) {
    archer->move();
    ++steps;
  }
  EXPECT_TRUE(archer->_atTarget);
  EXPECT_NEAR(archer->_tmpPoint->x, 150, 1.25);
  EXPECT_FALSE(archer->_waypoints.empty()) << "path left";
  // On stopping, the target position changes from the next waypoint to the building it shoots at.
  EXPECT_EQ(*archer->_targetPosition, (Point{300, 0}));
}

TEST_F(CreepCombatTest, AJumperHopsOnlyOntoStandingBuildingsAndNotTwiceAtOnce) {
  row("C8", {{"health", 1000}, {"damage", 10}, {"speed", 2}, {"targetGroup", 1}}, "jump");
  BFOUNDATION& standing = building(BASE::_buildingsAll(), "wall", screen(100, 0), 17, 1000);
  BFOUNDATION& fallen = building(BASE::_buildingsAll(), "wall", screen(200, 0), 17, 1000);
  // The building stays in the yard with no health, and it is registered just like the other one,
  // so only its health can prevent the hop.
  fallen.setHealth(0);
  // Registers the ground under the building, so that the jumper's movement can tell which building
  // a waypoint lies on.
  PATHING::RegisterBuilding(Rect{standing._position.x, standing._position.y, 20, 20}, &standing, true);
  PATHING::RegisterBuilding(Rect{fallen._position.x, fallen._position.y, 20, 20}, &fallen, true);

  auto jumper = creep("C8", "attack", {0, 0});
  ASSERT_EQ(jumper->_movement, Movement::Jump);
  jumper->_hasPath = true;
  jumper->_targetPosition = std::make_shared<Point>(0, 0);
  // The first waypoint is where the jumper stands and is taken at once. That makes the building's
  // position the next one, the moment when a hop is decided.
  jumper->_waypoints = {{0, 0}, fallen._position};
  jumper->move();
  EXPECT_FALSE(jumper->_jumping) << "a fallen building";

  jumper->_waypoints = {*jumper->_tmpPoint, standing._position};
  *jumper->_targetPosition = *jumper->_tmpPoint;
  jumper->move();
  EXPECT_TRUE(jumper->_jumping);
  EXPECT_TRUE(jumper->_jumpingUp);
  // The sprite may be missing, so each use of it is guarded.
  const double rest = jumper->_graphicMC ? jumper->_graphicMC->y() : 0;
  // The next waypoint on the same standing building while in the air: no second hop.
  jumper->_waypoints = {*jumper->_tmpPoint, standing._position};
  *jumper->_targetPosition = *jumper->_tmpPoint;
  jumper->move();
  double highest = 0;
  // 80 steps of the clock are one second, the time allowed for the landing.
  for (int i = 0; i < 80 && jumper->_jumping; ++i) {
    StepClock::step();
    if (jumper->_graphicMC) highest = std::max(highest, rest - jumper->_graphicMC->y());
  }
  EXPECT_FALSE(jumper->_jumping) << "lands on the step clock within a second";
  // Height is the resting y minus the present y, as y grows downward. A second hop started in the
  // air could lift the sprite above the 60 of a single one.
  if (jumper->_graphicMC) EXPECT_LE(highest, 60.0 + 1e-9);
}

TEST_F(CreepCombatTest, AMeleeCreepAtTheEndOfItsPathChasesAFarTargetThroughOneWaypoint) {
  auto chaser = creep("C1", "attack", {0, 0});
  auto target = defender("C7", {200, 0});
  chaser->_targetCreep = target.get();
  chaser->_hasTarget = chaser->_hasPath = true;
  // The only waypoint is within 10, so the first move uses up the path while the target is still
  // 200 away.
  chaser->_waypoints = {{5, 0}};
  chaser->_targetPosition = std::make_shared<Point>(5, 0);
  chaser->move();
  EXPECT_FALSE(chaser->_atTarget);
  // No new path is asked for: the target's position simply becomes the one waypoint.
  EXPECT_EQ(chaser->_waypoints, (std::vector<Point>{{200, 0}}));
  // Ten moves of 0.5 cover about 5, which is why more than 4 is enough to show that it walks.
  for (int i = 0; i < 10; ++i) chaser->move();
  EXPECT_GT(chaser->_tmpPoint->x, 4) << "it sets off after the target";
  // Within 50 of it: at its target.
  *chaser->_tmpPoint = {160, 0};
  // Again a waypoint that is taken at once, but now the target is 40 away, inside the 50, so the
  // creep stops to fight and does not chase.
  chaser->_waypoints = {{161, 0}};
  *chaser->_targetPosition = {161, 0};
  chaser->move();
  EXPECT_TRUE(chaser->_atTarget);
}

}  // namespace
}  // namespace qf
