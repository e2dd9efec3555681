// The building search by target group, the fliers' reach, the walkers' path requests and
// the rule by which a path answer is taken.
#include <gtest/gtest.h>

#include "buildings/BSTORAGE.hpp"
#include "buildings/BTOWER.hpp"
#include "creep_fixture.hpp"
#include "monsters/CREATURES.hpp"

namespace qf {
namespace {

class MonsterSearchTest : public test::CreepTest {
 protected:
  // A flier far from everything: its target is set at once, without a path.
  std::unique_ptr<CreepBase> flier(int group) {
    // The target group is a stat in the creature's row, so the row is written before the monster
    // is made from it.
    row("C5", {{"health", 100}, {"targetGroup", static_cast<double>(group)}}, "fly");
    return creep("C5", "pen", {0, 0});
  }
};

TEST_F(MonsterSearchTest, EachGroupFindsItsBuildingsAndFallsBackToAnyBuilding) {
  struct Case {
    const char* what;
    int group;
    const char* wanted;  // the building it goes for
    int groupAfter;
  };
  // Groups 2, 3 and 6 change to 1 when nothing they want is left, so later searches take any
  // building. Group 4 also attacks a plain building then, but keeps its number and can go back to
  // defences.
  const Case cases[] = {
      {"a looter goes for the storage", 3, "storage", 3},
      {"a looter with everything looted falls back for good", 3, "plain", 1},
      {"a defence attacker goes for the tower", 4, "tower", 4},
      {"a defence attacker without defences keeps its group", 4, "plain", 4},
      {"a wall breaker goes for the wall", 2, "wall", 2},
      {"a wall breaker without walls falls back", 2, "plain", 1},
      {"a hunter of bunkers goes for a manned one", 6, "bunker", 6},
      {"a hunter without a manned bunker falls back", 6, "plain", 1},
      {"any building", 1, "plain", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameContext::reset();
    // The framework runs SetUp once per test, so it is called by hand to give each case a fresh
    // yard.
    SetUp();
    // When the plain building is expected, every special one is made unfit below: looted, jarred,
    // destroyed or unmanned.
    const bool fallsBack = std::string(c.wanted) == "plain";
    // The nearest real target, at 400, while the special ones stand 900 or more away. Choosing one
    // of those shows that the group goes before distance.
    BFOUNDATION& plain = building(BASE::_buildingsMain(), "resource", {400, 0});
    // Nearer than any other building, so a search that forgot to skip decorations would pick it.
    building(BASE::_buildingsMain(), "decoration", {350, 0});
    BSTORAGE& storage = building<BSTORAGE>(BASE::_buildingsMain(), "storage", {900, 0});
    storage._looted = fallsBack;
    BTOWER& tower = building<BTOWER>(BASE::_buildingsTowers(), "tower", {900, 100});
    tower._jarred = fallsBack;
    // Stands among the towers and closer than the real one, but a trap is not a defence to attack,
    // even when that tower is jarred.
    building<BTOWER>(BASE::_buildingsTowers(), "trap", {420, 0});
    BFOUNDATION& wall = building(BASE::_buildingsWalls(), "wall", {900, 200});
    wall._destroyed = fallsBack;
    Bunker& bunker = building<Bunker>(BASE::_buildingsBunkers(), "tower", {900, 300}, 22);
    bunker._used = fallsBack ? 0 : 2;

    auto m = flier(c.group);
    m->changeModeAttack();
    const std::map<std::string, BFOUNDATION*> byName{
        {"plain", &plain}, {"storage", &storage}, {"tower", &tower}, {"wall", &wall}, {"bunker", &bunker}};
    EXPECT_EQ(m->_targetBuilding.get(), byName.at(c.wanted));
    EXPECT_EQ(m->_targetGroup, c.groupAfter);
    EXPECT_EQ(m->_behaviour, Behaviour::Attack);
  }
}

TEST_F(MonsterSearchTest, AYardOfDecorationsOnlyIsLeftAlone) {
  building(BASE::_buildingsMain(), "decoration", {300, 0});
  building(BASE::_buildingsMain(), "immovable", {300, 100});
  building(BASE::_buildingsMain(), "resource", {300, 200}, 1, 0);  // destroyed
  auto m = flier(1);
  // None of the three can be a target: a decoration, an immovable one and one with no health. With
  // nothing to attack, the monster retreats.
  m->changeModeAttack();
  EXPECT_EQ(m->_behaviour, Behaviour::Retreat);
  EXPECT_FALSE(m->_targetBuilding);
  // A retreating monster does not turn back.
  m->changeModeAttack();
  EXPECT_EQ(m->_behaviour, Behaviour::Retreat);
}

TEST_F(MonsterSearchTest, FliersAreAtTheirTargetWithinTheirReach) {
  struct Case {
    const char* id;
    const char* movement;
    double distance;
    bool there;
  };
  // The reach depends on the creature and not just on how it flies: IC5 is short of its target at
  // 60, while C6, which also flies low, has arrived at 100. C5 reaches 160 but not 180.
  const Case cases[] = {{"C5", "fly", 160, true},    {"C5", "fly", 180, false}, {"IC5", "fly_low", 45, true},
                        {"IC5", "fly_low", 60, false}, {"C6", "fly_low", 100, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " at " + std::to_string(c.distance));
    GameContext::reset();
    SetUp();
    BFOUNDATION& target = building(BASE::_buildingsMain(), "resource", {c.distance, 0});
    row(c.id, {{"health", 100}, {"targetGroup", 1}}, c.movement);
    auto m = creep(c.id, "pen", {0, 0});
    m->changeModeAttack();
    EXPECT_EQ(m->_targetBuilding.get(), &target);
    EXPECT_TRUE(m->_hasTarget);
    EXPECT_EQ(m->_atTarget, c.there);
    EXPECT_EQ(m->_targetCenter, target._position);
    if (c.there) {
      // A monster that has arrived aims at the building itself and has no way left to fly, so the
      // waypoint checks are skipped.
      EXPECT_EQ(*m->_targetPosition, target._position);
      continue;
    }
    ASSERT_EQ(m->_waypoints.size(), 1u);
    const Point w = m->_waypoints[0];
    // A point around the centre, on the monster's side.
    EXPECT_LT(w.x, target._position.x);
    // IC5 leaves low flight for the journey and heads for a point about 35 from the centre, give
    // or take 5.
    if (std::string(c.id) == "IC5") {
      EXPECT_EQ(m->_movement, Movement::Fly);
      EXPECT_NEAR(std::hypot(w.x - c.distance, w.y), 35, 5.01);
    } else {
      // The reach of 120 times 1.7 is 204, and 20 degrees off the straight line leaves about 191.7
      // of it along x. With the target at 180, the waypoint's x is at most about -11.7, behind the
      // starting point. The constant 57.2957795 turns degrees into radians.
      EXPECT_GE(target._position.x - w.x, 120 * 1.7 * std::cos(20 / 57.2957795) - 0.01);
    }
  }
}

TEST_F(MonsterSearchTest, AWalkerAsksForPathsToTheTwoNearestInCatchUpToo) {
  row("C1", {{"health", 100}, {"targetGroup", 1}});
  // The buildings are about 200, 316 and 608 away, so the third gets no request.
  BFOUNDATION& near = building(BASE::_buildingsMain(), "resource", {200, 0});
  building(BASE::_buildingsMain(), "resource", {-300, 100});
  building(BASE::_buildingsMain(), "resource", {-600, 100});
  auto m = creep("C1", "attack", {0, 0});
  m->changeModeAttack();
  EXPECT_TRUE(m->_looking);
  EXPECT_EQ(PATHING::waitingRequests(), 2);
  // Both paths come back here. The shorter one decides, whichever is delivered first, so the near
  // building ends up as the target.
  answerPaths();
  EXPECT_FALSE(m->_looking);
  EXPECT_TRUE(m->_hasTarget);
  EXPECT_TRUE(m->_hasPath);
  EXPECT_EQ(m->_targetBuilding.get(), &near);
  ASSERT_FALSE(m->_waypoints.empty());
  EXPECT_EQ(*m->_targetPosition, m->_waypoints.front());

  // The catch-up asks the same: a raid fought away walks as one fought live.
  PATHING::Clear();
  GLOBAL::_catchup() = true;
  auto other = creep("C1", "attack", {0, 0});
  // Clearing may make a monster ask again, so the new requests are counted as a difference.
  const int before = PATHING::waitingRequests();
  other->changeModeAttack();
  GLOBAL::_catchup() = false;
  EXPECT_EQ(PATHING::waitingRequests(), before + 2);
}

// The monster is given a path of 5 points, and an answer is judged by its number of points: 3 is
// shorter, 7 longer and 5 no better. Group 2 is the wall breaker, for which a path that ends at a
// wall is acceptable.
TEST_F(MonsterSearchTest, APathAnswerIsTakenByTheRule) {
  struct Case {
    const char* what;
    bool hasTarget;
    const char* behaviour;
    int group;
    std::size_t points;
    bool atWall;
    bool taken;
  };
  const Case cases[] = {
      {"the first answer always", false, "attack", 1, 9, true, true},
      {"a shorter one", true, "attack", 1, 3, false, true},
      {"a longer one is not", true, "attack", 1, 7, false, false},
      {"as long is not", true, "attack", 1, 5, false, false},
      {"a shorter one ending at a wall is not", true, "attack", 1, 3, true, false},
      {"unless it breaks walls", true, "attack", 2, 3, true, true},
      {"a defender takes every answer", true, "defend", 1, 9, true, true},
  };
  row("C1", {{"health", 100}});
  BFOUNDATION& first = building(BASE::_buildingsMain(), "resource", {100, 0});
  BFOUNDATION& wall = building(BASE::_buildingsWalls(), "wall", {50, 0});
  BFOUNDATION& other = building(BASE::_buildingsMain(), "resource", {60, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto m = creep("C1", "pen");
    // The state is set by hand so that each case starts from an exact mix of behaviour, group and
    // target, without a search before it.
    m->_behaviour = c.behaviour;
    m->_targetGroup = c.group;
    m->_hasTarget = c.hasTarget;
    m->_targetBuilding = &first;
    m->_waypoints.assign(5, Point{1, 1});
    m->_looking = true;
    const std::vector<Point> answer(c.points, Point{2, 2});
    m->setWaypoints(answer, c.atWall ? &wall : &other);
    EXPECT_EQ(m->_targetBuilding.get(), c.taken ? (c.atWall ? &wall : &other) : &first);
    EXPECT_EQ(m->_waypoints.size(), c.taken ? c.points : 5u);
    // The wait is over even when the answer is refused; otherwise the monster would go on looking
    // for a path that has already come.
    EXPECT_FALSE(m->_looking);
    if (c.taken) {
      EXPECT_TRUE(m->_hasTarget);
      EXPECT_TRUE(m->_hasPath);
      EXPECT_FALSE(m->_atTarget);
      EXPECT_EQ(*m->_targetPosition, (Point{2, 2}));
    }
  }
}

TEST_F(MonsterSearchTest, ADroppedRequestSearchesWalksOrRetreatsAgain) {
  row("C1", {{"health", 100}, {"targetGroup", 1}});
  building(BASE::_buildingsMain(), "resource", {200, 0});
  struct Case {
    const char* behaviour;
    int newRequests;
  };
  // Attackers look for a building again, and housing and retreating monsters ask for their way
  // again. Defending and penned ones ask for nothing. The behaviour itself stays as it was.
  const Case cases[] = {{"attack", 1}, {"housing", 1}, {"retreat", 1}, {"defend", 0}, {"pen", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behaviour);
    PATHING::Clear();
    auto m = creep("C1", "pen");
    m->_behaviour = c.behaviour;
    m->_looking = true;
    const int before = PATHING::waitingRequests();
    // The last argument marks the request as dropped, which is different from an answer with an
    // empty path.
    m->setWaypoints({}, nullptr, true);
    EXPECT_EQ(PATHING::waitingRequests() - before, c.newRequests);
    EXPECT_EQ(m->_behaviour.text(), c.behaviour);
  }
  // Through the path finder: a rebuild of its costs drops what waits, and the monster asks again.
  PATHING::Clear();
  auto m = creep("C1", "attack");
  m->changeModeAttack();
  EXPECT_EQ(PATHING::waitingRequests(), 1);
  // The request is made again from within the clearing, so one is waiting when the call returns,
  // not zero.
  PATHING::Clear();
  EXPECT_EQ(PATHING::waitingRequests(), 1) << "asked again";
  answerPaths();
  EXPECT_TRUE(m->_hasTarget);
}

TEST_F(MonsterSearchTest, AHunterChasesTheNearestLivingDefenderAndKeepsItWhenNoneIsLeft) {
  row("C1", {{"health", 100}, {"targetGroup", 6}});
  building(BASE::_buildingsMain(), "resource", {600, 0});
  // Four candidates by distance: the penned one at 50 is no defender, the fallen one at 100 has no
  // health, the bunker one at 200 is wanted, and this one at 300 is merely farther.
  MonsterBase* far = CREATURES::Spawn("C1", nullptr, "defend", {300, 0}, 0, std::nullopt, nullptr, 1);
  MonsterBase* fallen = CREATURES::Spawn("C1", nullptr, "defend", {100, 0}, 0, std::nullopt, nullptr, 1);
  MonsterBase* wanted = CREATURES::Spawn("C1", nullptr, "bunker", {200, 0}, 0, std::nullopt, nullptr, 1);
  CREATURES::Spawn("C1", nullptr, "pen", {50, 0}, 0, std::nullopt, nullptr, 1);  // not a defender
  ASSERT_TRUE(far && fallen && wanted);
  // Its health is gone but die was not called, so it can still be met by the search and has to be
  // skipped for its health.
  fallen->setHealth(0);
  auto hunter = creep("C1", "pen");
  hunter->changeModeHunt();
  EXPECT_EQ(hunter->_targetCreep.get(), wanted);
  EXPECT_TRUE(hunter->_hasTarget);
  EXPECT_TRUE(hunter->_hasPath);
  // The pointers are compared, not the coordinates. The waypoint below is a copy of where the
  // target stood, but the target position moves along with it.
  EXPECT_EQ(hunter->_targetPosition, wanted->_tmpPoint) << "the same point: it follows the hunted monster";
  ASSERT_EQ(hunter->_waypoints.size(), 1u);
  EXPECT_EQ(hunter->_waypoints[0], *wanted->_tmpPoint);
  // The building search runs as well.
  EXPECT_EQ(PATHING::waitingRequests(), 1);

  // With every defender down a new search keeps the monster it had.
  far->setHealth(0);
  wanted->setHealth(0);
  hunter->findHuntingTargets();
  EXPECT_EQ(hunter->_targetCreep.get(), wanted);
}

TEST_F(MonsterSearchTest, TheHealthBarStripFollowsTheHealthLeft) {
  struct Case {
    double health, maximum;
    int strip;
  };
  // The strips fit 11 minus the whole elevenths of health left. At 91 of 1000 that is 1.001
  // elevenths, one whole, so strip 10; at 90 it is 0.99, none whole, so strip 11. Any loss from
  // full health shows at once, as 999 gives strip 1.
  const Case cases[] = {{1000, 1000, 0}, {999, 1000, 1}, {500, 1000, 6}, {91, 1000, 10}, {90, 1000, 11}, {1, 1000, 11}};
  for (const Case& c : cases) EXPECT_EQ(MonsterBase::healthBarStrip(c.health, c.maximum), c.strip) << c.health;
}

TEST_F(MonsterSearchTest, DrawingFacesTheLastStepAndPlacesTheContainerOnWholeUnits) {
  row("C1", {{"health", 100}});
  auto m = creep("C1", "pen", {10.7, -20.2});
  // The picture is turned by the last step, not by the target. The y axis points down, so a step
  // of -1 is upwards and gives 270 degrees.
  m->_xd = 0;
  m->_yd = -1;  // upwards
  m->render();
  // The fraction is cut off towards zero: 10.7 becomes 10 and -20.2 becomes -20, where rounding
  // down would give -21.
  EXPECT_EQ(m->_mc->x(), 10);
  EXPECT_EQ(m->_mc->y(), -20);
  EXPECT_NEAR(m->m_rotation, 270, 1e-6);
  EXPECT_EQ(m->_lastRotation, 22);
  m->_xd = 1;
  m->_yd = 0;
  m->render();
  EXPECT_NEAR(m->m_rotation, 0, 1e-6);
  // Nothing is drawn while the yard catches up, but the container goes where the monster is:
  // shots and blasts aim at it there.
  GLOBAL::_catchup() = true;
  *m->_tmpPoint = {50.5, 50.5};
  // A step downwards would turn the picture if it were drawn, so an angle still at 0 shows that
  // drawing was skipped.
  m->_xd = 0;
  m->_yd = 1;
  m->render();
  EXPECT_EQ(m->_mc->x(), 50);
  EXPECT_EQ(m->_mc->y(), 50);
  EXPECT_NEAR(m->m_rotation, 0, 1e-6) << "not turned";
}

TEST_F(MonsterSearchTest, ABurrowerGoesUnderWhileItMovesAndSurfacesWhenItStops) {
  row("C7", {{"health", 100}}, "burrow");
  auto m = creep("C7", "attack");
  // Any speed above zero counts as moving; no real step is needed, because render looks at the
  // speed.
  m->_speed = 2;
  m->render();
  EXPECT_EQ(m->_phase, 1);
  EXPECT_TRUE(m->invisible());
  // Being underground also sets the invisible bit in the defence flags, so the monster has to be
  // found as an invisible target and not just drawn differently.
  EXPECT_TRUE(m->defenseFlags() & Targeting::k_TARGETS_INVISIBLE);
  EXPECT_FALSE(m->_visible);
  EXPECT_EQ(m->_mc->alpha(), 0);
  EXPECT_FALSE(m->_rasterData->visible());
  // Surfacing has to undo each part again: the phase, the invisibility, the container's alpha and
  // the raster picture.
  m->_speed = 0;
  m->render();
  EXPECT_EQ(m->_phase, 0);
  EXPECT_FALSE(m->invisible());
  EXPECT_TRUE(m->_visible);
  EXPECT_EQ(m->_mc->alpha(), 1);
  EXPECT_TRUE(m->_rasterData->visible());
  // Outside a fight it stays above ground.
  m->_behaviour = "retreat";
  // The same speed that sent it under while attacking, so the difference comes from the behaviour
  // alone.
  m->_speed = 2;
  m->render();
  EXPECT_EQ(m->_phase, 0);
}

}  // namespace
}  // namespace qf
