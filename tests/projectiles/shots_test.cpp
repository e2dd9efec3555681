// Tower shells and homing shots: flight, landing, splash, heals, bounces, the landing event,
// targets that leave, the hose, and the yard load.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/BuildingClasses.hpp"
#include "monsters/creep_fixture.hpp"
#include "monsters/DummyTarget.hpp"
#include "projectiles/FIREBALLS.hpp"
#include "projectiles/PROJECTILES.hpp"
#include "rendering/MAP.hpp"
#include "shell/YardArena.hpp"
#include "shell/events/ProjectileEvent.hpp"
#include "siege/weapons/Vacuum.hpp"

namespace qf {
namespace {

// For monsters a negative amount is damage and a positive one a heal, while a building's damage
// arrives as a positive amount.
struct Hit {
  double amount;
  // Kept to compare identity or null, not to be followed later: the source may be a shot that has
  // since landed.
  const ITargetable* source;
};

// A monster that records every health change it is asked for.
class Target : public MonsterBase {
 public:
  double modifyHealth(double amount, ITargetable* source = nullptr) override {
    // Notes the amount as asked for, before the base class applies it, so a test sees any limit
    // the shot itself put on the figure.
    hits.push_back({amount, source});
    return MonsterBase::modifyHealth(amount, source);
  }
  std::vector<Hit> hits;
};

// A building that records its hits and their sources.
class Hut : public BFOUNDATION {
 public:
  double modifyHealth(double amount, ITargetable* source = nullptr) override {
    hits.push_back({amount, source});
    // The point is copied during the call, while the source surely exists. A null source or one of
    // another type fails the cast and leaves the earlier point; {-1, -1} means no such source
    // came.
    if (const auto* fixed = dynamic_cast<const DummyTarget*>(source)) sourcePoint = {fixed->x(), fixed->y()};
    return BFOUNDATION::modifyHealth(amount, source);
  }
  std::vector<Hit> hits;
  Point sourcePoint{-1, -1};
};

class Hose : public VacuumHose {
 public:
  // Adds up signed amounts and leaves health() at 1000, so the hose cannot die from the shots a
  // test sends at it.
  double modifyHealth(double amount, ITargetable* = nullptr) override {
    taken += amount;
    return amount;
  }
  double maxHealth() const override { return 1000; }
  double health() const override { return 1000; }
  double x() const override { return 300; }
  double y() const override { return 300; }
  std::int32_t defenseFlags() const override { return Targeting::k_TARGETS_FLYING; }
  std::int32_t attackFlags() const override { return 0; }
  std::vector<std::int32_t> attackPriorityFlags() const override { return {}; }
  double taken = 0;
};

class ShotsTest : public test::CreepTest {
 protected:
  // The shot registries are static and would carry flying shots and their ids into the next test.
  // They are emptied here while the monsters still exist, because the fixture's members are
  // destroyed only after TearDown.
  void TearDown() override {
    PROJECTILES::Clear();
    FIREBALLS::Clear();
    YardArena::instance().clear();
    test::CreepTest::TearDown();
  }

  // An attacking ground monster at a screen point (flat distances: screen (d, d / 2) is d away).
  Target& attacker(Point at, double health = 100, const std::string& id = "C1") {
    // The maximum is 100 whatever health is passed, so attacker(at, 90) is a monster with 10
    // missing. The returned reference stays good when the vector grows, since only the owning
    // pointer moves, and ends when the monster is erased.
    auto m = std::make_unique<Target>();
    m->_creatureID = id;
    m->setInitialFriendlyFlags(false);
    m->setDefenseFlags(m->defenseFlags() | Targeting::k_TARGETS_GROUND);
    m->maxHealthProperty->setValue(100);
    m->setHealth(health);
    moveTo(*m, at);
    Target& out = *m;
    monsters.push_back(std::move(m));
    return out;
  }
  Hut& hut(Point at, double health = 1000) {
    Hut& h = building<Hut>(BASE::_buildingsAll(), "resource", at, 1, health);
    InstanceManager::addInstance(h);
    return h;
  }
  // Steps both families until no shot is left or the limit; the steps taken.
  static int stepUntilLanded(int limit = 200) {
    // The counts are read after stepping, so with nothing in flight the answer is 1, not 0. A shot
    // that bounces on is still counted, and -1 tells that something was in the air after the last
    // step.
    for (int step = 1; step <= limit; ++step) {
      PROJECTILES::Tick();
      FIREBALLS::Tick();
      if (PROJECTILES::_projectileCount() == 0 && FIREBALLS::_fireballCount() == 0) return step;
    }
    return -1;
  }
  // Splash and direct hits are summed together with their signs, so damage comes out negative; 0
  // may mean no hits or hits of zero.
  static double dealt(const Target& m) {
    double sum = 0;
    for (const Hit& h : m.hits) sum += h.amount;
    return sum;
  }

  std::vector<std::unique_ptr<Target>> monsters;
};

// Launched this close, a shot lands on its first step right where it started.
constexpr double kCrawl = 0.0001;

// The shell covers 5 a step, half its top speed. After step 17 it is at 85 with 15 to go and still
// flies; step 18 would bring it to 90, and there it lands.
TEST_F(ShotsTest, AShellAtTopSpeedTenLandsOnTheEighteenthStepFromAHundredAway) {
  Target& t = attacker({100, 0});
  PROJECTILE* shell = PROJECTILES::Spawn({0, 0}, {100, 0}, &t, 10, 30);
  EXPECT_EQ(shell->_id, 0);
  // The counter holds the id the next shell will get, one past the id just given out.
  EXPECT_EQ(PROJECTILES::_id(), 1);
  for (int step = 1; step < 18; ++step) {
    PROJECTILES::Tick();
    ASSERT_EQ(PROJECTILES::get(0), shell) << "still flying at step " << step;
    EXPECT_DOUBLE_EQ(shell->_tmpX, 5.0 * step);
  }
  EXPECT_TRUE(t.hits.empty());
  PROJECTILES::Tick();
  EXPECT_EQ(PROJECTILES::get(0), nullptr);
  EXPECT_EQ(PROJECTILES::_projectileCount(), 0);
  ASSERT_EQ(t.hits.size(), 1u);
  EXPECT_EQ(t.hits[0].amount, -30);
  EXPECT_EQ(t.hits[0].source, shell) << "the shell itself is the source";
  EXPECT_EQ(t.health(), 70);
}

// One tick is enough to tell vanishing from landing: the shell has hardly left its start when it
// is gone. The first shell carries a splash of 30 with a bystander right beside the target, so a
// landing there would show.
TEST_F(ShotsTest, AShellWhoseTargetDiedOrLeftTheYardVanishesWithoutEffect) {
  Target& dies = attacker({100, 0});
  Target& bystander = attacker({100, 2});
  PROJECTILES::Spawn({0, 0}, {100, 0}, &dies, 10, 30, false, 30, Targeting::getOldStyleTargets(0));
  dies.setHealth(0);
  PROJECTILES::Tick();
  EXPECT_EQ(PROJECTILES::_projectileCount(), 0);
  EXPECT_TRUE(bystander.hits.empty()) << "no splash either";

  Target& leaves = attacker({100, 0});
  PROJECTILES::Spawn({0, 0}, {100, 0}, &leaves, 10, 30);
  // The cell entry goes first because its _id and node are read from the monster, which pop_back
  // then frees. It is the last one added, and the reference is dead from here on.
  Targeting::CreepCellDelete(leaves._id, leaves.node);
  monsters.pop_back();  // gone from the yard: the shell's handle reads none
  PROJECTILES::Tick();
  EXPECT_EQ(PROJECTILES::_projectileCount(), 0);
}

// By flat distance the monsters stand 0, 20, 28 and 80 from the landing, against a radius of 30. A
// fifth of 50 is 10, the least a splashed monster loses; the exact share is left open.
TEST_F(ShotsTest, ACannonShellSplashesEveryoneInRangeAndGivesItsTargetAHitOfZero) {
  Target& t = attacker({0, 0});
  Target& near = attacker({20, 10});
  Target& edge = attacker({28, 14});
  Target& outside = attacker({80, 40});
  PROJECTILE* shell = PROJECTILES::Spawn({0, 0}, {0, 0}, &t, kCrawl, 50, false, 30, Targeting::getOldStyleTargets(0));
  ASSERT_EQ(stepUntilLanded(), 1);
  for (Target* m : {&near, &edge}) {
    ASSERT_FALSE(m->hits.empty());
    EXPECT_LE(dealt(*m), -10) << "at least a fifth";
  }
  EXPECT_TRUE(outside.hits.empty());
  // The target is reached twice: first by the splash like its neighbours, then by the direct hit,
  // which carries 0 because the splash has done the damage.
  ASSERT_GE(t.hits.size(), 2u);
  EXPECT_LE(t.hits.front().amount, -10);
  EXPECT_EQ(t.hits.back().amount, 0);
  EXPECT_EQ(t.hits.back().source, shell);
}

// Negative damage is a heal. For the champion -50 shrinks to -5, taking its health from 50 to 55,
// and the reduced figure is written back into the shot.
TEST_F(ShotsTest, AFireballHealsAChampionATenthAndKeepsTheReducedFigure) {
  Target& champion = attacker({0, 0}, 50, "G2");
  FIREBALL* shot = FIREBALLS::Spawn2({0, 0}, {0, 0}, &champion, kCrawl, -50, 0, "fireball", 1, &champion);
  EXPECT_EQ(shot->_graphic->currentFrame(), FIREBALL::k_FRAME_HEAL);
  FIREBALLS::Tick();
  EXPECT_EQ(champion.health(), 55);
  // A landed shot goes back to the pool and can still be read, but only until the next launch,
  // which may lend out the same object.
  EXPECT_EQ(shot->_damage, -5);

  // An ordinary monster is healed at most up to its maximum.
  Target& hurt = attacker({0, 0}, 90);
  FIREBALLS::Spawn2({0, 0}, {0, 0}, &hurt, kCrawl, -50, 0, "fireball", 1, &hurt);
  FIREBALLS::Tick();
  ASSERT_EQ(hurt.hits.size(), 1u);
  // At 90 of 100 only 10 is missing, and the heal of 50 is already cut to that when it reaches
  // modifyHealth.
  EXPECT_EQ(hurt.hits[0].amount, 10);
}

// With damage 80 and radius 40, distance 0 takes 80, distance 20 takes 30 and distance 40 takes
// nothing. The fall is not a straight line, which would give 40 halfway, and a monster on the
// radius is not called at all, not even with 0.
TEST_F(ShotsTest, AMagmaSplashHitsItsTargetWholeAndFallsOffToNothingAtTheRadius) {
  Target& t = attacker({0, 0}, 100);
  t._damageMult = 2;  // the splash ignores the multiplier
  Target& twenty = attacker({20, 10});
  Target& forty = attacker({40, 20});
  FIREBALLS::Spawn2({0, 0}, {0, 0}, &t, kCrawl, 80, 40, "magma", 1, &t);
  FIREBALLS::Tick();
  EXPECT_EQ(dealt(t), -80);
  EXPECT_EQ(dealt(twenty), -30) << "three eighths of 80";
  EXPECT_TRUE(forty.hits.empty());
  EXPECT_EQ(FIREBALLS::_fireballCount(), 0);
}

TEST_F(ShotsTest, AShotAtAFlierDropsItsSplashAndHitsWithTheMultiplier) {
  Target& flier = attacker({0, 0});
  // Must be set before the launch: the splash is dropped in Spawn2, as the check right after it
  // shows, not on landing.
  flier._movement = Movement::Fly;
  flier._damageMult = 1.5;
  Target& below = attacker({2, 1});
  FIREBALL* shot = FIREBALLS::Spawn2({0, 0}, {0, 0}, &flier, kCrawl, 20, 40, "magma", 1, &flier);
  EXPECT_EQ(shot->_splash, 0);
  FIREBALLS::Tick();
  // The direct hit uses the multiplier: 20 * 1.5 = 30.
  EXPECT_EQ(dealt(flier), -30);
  EXPECT_TRUE(below.hits.empty());
}

// Three ways to have no target: freed in flight, dead in flight, and none at launch. The first
// shot keeps its splash of 30 and reaches the monster 20 away; the second has no splash, so its
// landing does nothing.
TEST_F(ShotsTest, AHomingShotAtAGoneMonsterFliesToItsLastPointAndOnlyASplashActsThere) {
  Target& gone = attacker({0, 0});
  Target& beside = attacker({20, 10});
  FIREBALLS::Spawn2({0, 0}, {0, 0}, &gone, kCrawl, 40, 30, "magma", 1, &gone);
  Targeting::CreepCellDelete(gone._id, gone.node);
  monsters.erase(monsters.begin());
  FIREBALLS::Tick();
  EXPECT_LT(dealt(beside), 0) << "the splash still lands";

  Target& dead = attacker({0, 0});
  FIREBALLS::Spawn2({0, 0}, {0, 0}, &dead, kCrawl, 40, 0, "fireball", 1, &dead);
  dead.setHealth(0);
  FIREBALLS::Tick();
  EXPECT_TRUE(dead.hits.empty());
  EXPECT_EQ(FIREBALLS::_fireballCount(), 0);

  FIREBALLS::Spawn2({0, 0}, {0, 0}, nullptr, 10, 40);
  FIREBALLS::Tick();
  EXPECT_EQ(FIREBALLS::_fireballCount(), 0) << "no monster at launch: gone at the first step";
}

// Two bounces make three hits of 100, 50 and 25. The wall at 10 is nearer to the first building
// than the one at 60, yet it is passed over.
TEST_F(ShotsTest, ABuildingHitIsSourcedFromTheLaunchPointAndBouncesHalveNeverGoingBack) {
  Hut& first = hut({0, 0});
  Hut& second = hut({60, 0});
  Hut& third = hut({110, 0});
  Hut& wall = hut({10, 0});
  wall._class = "wall";
  FIREBALL* shot = FIREBALLS::Spawn({7, 3}, {0, 0}, &first, 10, 100, 0, 2, "magma", nullptr);
  // Both the flying position and the start point are moved, as the hit's source is placed at the
  // start point: {0, 20} is expected below, not the {7, 3} passed to Spawn.
  shot->_tmpX = shot->_startPoint.x = 0;  // launched on the building's aim point: lands at once
  shot->_tmpY = shot->_startPoint.y = 20;
  ASSERT_NE(stepUntilLanded(), -1);
  ASSERT_EQ(first.hits.size(), 1u) << "never back to the building hit just before";
  EXPECT_EQ(first.hits[0].amount, 100);
  EXPECT_EQ(first.sourcePoint, (Point{0, 20}));
  ASSERT_EQ(second.hits.size(), 1u);
  EXPECT_EQ(second.hits[0].amount, 50);
  ASSERT_EQ(third.hits.size(), 1u);
  EXPECT_EQ(third.hits[0].amount, 25);
  EXPECT_TRUE(wall.hits.empty()) << "walls only when nothing else is near";
}

// The listener reads 100 and the health is 60 afterwards, so the event precedes the 40 damage.
// Exactly one entry also shows that it fires once.
TEST_F(ShotsTest, TheLandingIsAnnouncedBeforeAnyDamageAndOnlyToThatFlightsListeners) {
  Target& t = attacker({0, 0});
  FIREBALL* shot = FIREBALLS::Spawn2({0, 0}, {0, 0}, &t, kCrawl, 40, 0, "fireball", 1, &t);
  std::vector<double> healthSeen;
  shot->listen<ProjectileEvent>(FIREBALL::COLLIDED, [&](const ProjectileEvent& e) {
    EXPECT_EQ(e.m_targetCreep, &t);
    healthSeen.push_back(t.health());
  });
  FIREBALLS::Tick();
  EXPECT_EQ(healthSeen, (std::vector<double>{100}));
  EXPECT_EQ(t.health(), 60);

  // The same shot, lent again from the pool, does not call the earlier shooter.
  FIREBALL* again = FIREBALLS::Spawn2({0, 0}, {0, 0}, &t, kCrawl, 10, 0, "fireball", 1, &t);
  // The pool returns the same object under a new id, so a kept pointer alone does not identify a
  // flight. The listeners have to go between flights, or healthSeen would grow to two.
  EXPECT_EQ(again, shot);
  EXPECT_EQ(again->_id, 1);
  FIREBALLS::Tick();
  EXPECT_EQ(healthSeen.size(), 1u);
  EXPECT_EQ(t.health(), 50);
}

TEST_F(ShotsTest, ShotsAtTheActiveHoseLandOnTheLaunchPointGivenAndDamageIt) {
  Hose hose;
  hose._vacuum = std::make_shared<Sprite>();
  // Set before the launches, because a shot settles its target type in Spawn2. The splash of 40 is
  // dropped there too, as for a flier.
  Vacuum::state().hose = &hose;
  FIREBALL* atHose = FIREBALLS::Spawn2({0, 0}, {300, 300}, &hose, 10, 25, 40, "magma", 1, nullptr);
  EXPECT_EQ(atHose->_targetType, FIREBALL::k_TARGET_HOSE);
  EXPECT_EQ(atHose->_splash, 0);
  PROJECTILES::Spawn({0, 0}, {300, 300}, &hose, 10, 15);
  Target& t = attacker({0, 0});
  FIREBALLS::Spawn2({0, 0}, {0, 0}, &t, kCrawl, 5, 0, "magma", 1, &t);
  ASSERT_NE(stepUntilLanded(), -1);
  // The two shots at the hose add up to 25 + 15 = 40, taken as negative amounts as with monsters.
  EXPECT_EQ(hose.taken, -40);
  EXPECT_EQ(t.health(), 95) << "a shot at a monster while the hose is out still hits the monster";

  // Once the hose is taken away, shots at it act as for a dead target.
  PROJECTILES::Spawn({0, 0}, {300, 300}, &hose, 10, 15);
  // The state outlives this test and the hose does not, so the pointer must not be left behind.
  // The shell is still far from {300, 300}, so its one tick removes it without a landing.
  Vacuum::state().hose = nullptr;
  PROJECTILES::Tick();
  EXPECT_EQ(PROJECTILES::_projectileCount(), 0);
  EXPECT_EQ(hose.taken, -40);
}

// No step runs between the launches and the cleanup, so three shells and three homing shots are
// all on the layer.
TEST_F(ShotsTest, NothingOfAYardSurvivesTheNextYardLoad) {
  GLOBAL::_layerMap() = std::make_shared<Sprite>();
  MAP::Build("grass");
  Target& t = attacker({500, 0});
  Hut& h = hut({0, 500});
  for (int i = 0; i < 3; ++i) {
    PROJECTILES::Spawn({0, 0}, {500, 0}, &t, 10, 1);
    FIREBALLS::Spawn({0, 0}, {0, 500}, &h, 10, 1, 0, 0, "missile", &t);
  }
  // Holding the layer keeps it alive through the cleanup, so its children can still be counted
  // afterwards.
  const SpritePtr layer = MAP::_PROJECTILES();
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->numChildren(), 6);
  EXPECT_EQ(FIREBALLS::_fireballs(FIREBALLS::_id() - 1)->_type, "missile");
  BASE::Cleanup();
  EXPECT_EQ(layer->numChildren(), 0);
  EXPECT_EQ(PROJECTILES::_projectileCount(), 0);
  EXPECT_EQ(FIREBALLS::_fireballCount(), 0);
  EXPECT_EQ(PROJECTILES::_id(), 0);
  EXPECT_EQ(FIREBALLS::_id(), 0);
  EXPECT_EQ(YardArena::instance().size(), 0u) << "every shot of the yard was freed";
  // Stepping the emptied registries must work and ends at once with 1.
  EXPECT_EQ(stepUntilLanded(), 1);
  MAP::Clear();
}

}  // namespace
}  // namespace qf
