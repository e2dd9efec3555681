// The spurtz cannons: the barrel's turn and the volley along it, the search anew at each
// volley's start, a landed blob's damage radius by its scale, the spurtz let out (and not in
// the catch-up), the cull of old spurtz, the jar, and the instant build of both kinds.
#include <gtest/gtest.h>

#include <vector>

#include "monsters/CREATURES.hpp"
#include "rendering/SPRITES.hpp"
#include "siege/weapons/Jars.hpp"
#include "tower_fixture.hpp"

namespace qf {
namespace {

class SpurtzCannonTest : public test::TowerTest {
 protected:
  void SetUp() override {
    TowerTest::SetUp();
    SPRITES::SetupSprite(Jars::JAR_GRAPHIC);
    row("IC1", {{"health", 500}, {"damage", 10}, {"speed", 0}, {"targetGroup", 1}, {"cStorage", 5}});
  }
  void TearDown() override {
    GLOBAL::_catchup() = false;
    CREATURES::Clear();
    TowerTest::TearDown();
  }
  // Steps of the battle at which a blob was launched, counting from 1.
  std::vector<int> launches(int steps, int* firstAim = nullptr, const SpurtzCannon* cannon = nullptr) {
    std::vector<int> out;
    for (int step = 1; step <= steps; ++step) {
      const std::int32_t before = FIREBALLS::_id();
      battle(1);
      if (FIREBALLS::_id() > before) out.push_back(step);
      if (firstAim && cannon && *firstAim < 0 && cannon->_target.get()) *firstAim = step;
    }
    return out;
  }
  // A blob of the cannon that lands where it starts, at that scale.
  static void land(SpurtzCannon& cannon, Point at, int damage, double scale) {
    // So slow it lands where it starts.
    FIREBALL* blob = FIREBALLS::Spawn2(at, at, nullptr, 0.1, damage, 0, FIREBALL::TYPE_SPURTZ, FIREBALL::k_TARGET_POINT,
                                       &cannon);
    ASSERT_NE(blob, nullptr);
    blob->_landingListener = &cannon;
    blob->_graphic->setScale(scale);
    const std::int32_t id = blob->_id;
    for (int i = 0; i < 5 && FIREBALLS::_fireballs(id); ++i) FIREBALLS::Tick();
    ASSERT_FALSE(FIREBALLS::_fireballs(id)) << "landed";
  }
};

TEST_F(SpurtzCannonTest, ALevelOneCannonTurnsToItsTargetThenSpraysTenBlobsFiveStepsApart) {
  auto& cannon = tower<SpurtzCannon>(1);
  // Straight above the muzzle: 90 degrees from the barrel's start.
  prey({0, -100});
  int aimedAt = -1;
  const std::vector<int> shots = launches(102 + 143, &aimedAt, &cannon);
  ASSERT_EQ(aimedAt, 72 + 30) << "the first search the rate's steps in, the volley 30 later";
  EXPECT_NEAR(cannon._angleToTarget, 90, 0.01);
  ASSERT_EQ(shots.size(), 10u) << "the level's shots, until the next volley starts";
  EXPECT_GE(shots.front() - aimedAt, 68);
  EXPECT_LE(shots.front() - aimedAt, 76);
  for (std::size_t i = 1; i < shots.size(); ++i) EXPECT_EQ(shots[i] - shots[i - 1], 5);
  EXPECT_NEAR(cannon._barrelRotation, 90, 1) << "on target, trembling by a degree";
  EXPECT_TRUE(cannon.isFiring());
}

TEST_F(SpurtzCannonTest, EachVolleySearchesAnewSoItBeginsAimedAtTheLastMonster) {
  auto& cannon = tower<SpurtzCannon>(1);
  test::TowerPrey& near = prey({0, -60});
  test::TowerPrey& far = prey({40, -160});
  // The first search, the rate's steps in, finds both; the volley starts 30 steps later.
  battle(102);
  ASSERT_EQ(cannon._targetCreeps.size(), 2u);
  EXPECT_EQ(cannon._targetCreeps[0].creep.get(), &near);
  EXPECT_EQ(cannon._target.get(), &far);
}

TEST_F(SpurtzCannonTest, ALandedBlobHurtsGroundMonstersWithinItsScaledWidthAndHeight) {
  struct Radius {
    double scale;
    int radius;
  };
  for (const Radius& r : {Radius{0.4, 24}, Radius{0.5, 30}, Radius{0.999, 60}}) EXPECT_EQ(SpurtzCannon::blobRadius(r.scale), r.radius);

  auto& cannon = tower<SpurtzCannon>(1);
  const Point at{2000, 2000};
  const auto flat = [&](double d) { return Point{at.x + d, at.y + d / 2}; };
  struct Case {
    const char* what;
    double distance;
    std::int32_t kind;
    double dealt;
  };
  const Case cases[] = {
      {"10 off: linear", 10, Targeting::k_TARGETS_GROUND, -200},  // 300 / 30 x 20
      {"29 off: the fifth", 29, Targeting::k_TARGETS_GROUND, -60},
      {"31 off: beyond the radius", 31, Targeting::k_TARGETS_GROUND, 0},
      {"flying, on the spot", 0, Targeting::k_TARGETS_FLYING, 0},
  };
  std::vector<test::TowerPrey*> hit;
  for (const Case& c : cases) hit.push_back(&prey(flat(c.distance), 100000, c.kind));
  land(cannon, at, 300, 0.5);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(hit[i]->dealt, cases[i].dealt);
  }
}

TEST_F(SpurtzCannonTest, AboutHalfTheLandingsLetASpurtzOutInTheCatchUpToo) {
  auto& cannon = tower<SpurtzCannon>(1);
  for (int i = 0; i < 200; ++i) land(cannon, {3000.0 + 200 * i, 3000}, 10, 0.7);
  EXPECT_GT(cannon._spurts.size(), 70u);
  EXPECT_LT(cannon._spurts.size(), 130u);
  for (const MonsterHandle& s : cannon._spurts) {
    ASSERT_TRUE(s.get());
    EXPECT_EQ(s->_creatureID, "IC1");
    EXPECT_TRUE(s->isDisposable);
    EXPECT_TRUE(s->_friendly);
  }
  // A raid fought while the player was away meets the same spurtz.
  const std::size_t released = cannon._spurts.size();
  GLOBAL::_catchup() = true;
  for (int i = 0; i < 50; ++i) land(cannon, {3000.0 + 200 * i, 5000}, 10, 0.7);
  GLOBAL::_catchup() = false;
  EXPECT_GT(cannon._spurts.size(), released + 10);
}

TEST_F(SpurtzCannonTest, ASpurtzWithoutATargetDiesOnTheFirstCadenceRunAfter101Steps) {
  auto& cannon = tower<SpurtzCannon>(1);
  MonsterBase* spurtz = CREATURES::Spawn("IC1", nullptr, "defend", {5000, 5000}, 0);
  ASSERT_NE(spurtz, nullptr);
  spurtz->isDisposable = true;
  cannon._spurts.push_back(spurtz);
  MonsterHandle kept(spurtz);
  for (int step = 1; step <= 100; ++step) {
    CREATURES::Tick();
    cannon.CadenceTick();
  }
  ASSERT_TRUE(kept.get());
  EXPECT_GT(kept->health(), 0) << "100 steps old";
  EXPECT_EQ(cannon._spurts.size(), 1u);
  CREATURES::Tick();
  cannon.CadenceTick();
  EXPECT_TRUE(!kept.get() || kept->health() <= 0) << "101 steps old, no target";
  EXPECT_TRUE(cannon._spurts.empty());
}

TEST_F(SpurtzCannonTest, AJarredCannonHitsItsJarOnEveryFiringStepAndLaunchesNothing) {
  auto& cannon = tower<SpurtzCannon>(1);  // damage 280: 70 a firing step into the jar
  cannon.ApplyJar(100000);
  battle(80);
  ASSERT_TRUE(cannon.isJard());
  prey({0, -100});
  const std::int32_t before = FIREBALLS::_id();
  battle(250);
  EXPECT_EQ(FIREBALLS::_id(), before);
  const long long taken = 100000 - cannon._jarHealth->Get();
  EXPECT_GT(taken, 70 * 3);
  EXPECT_EQ(taken % 70, 0);
  EXPECT_EQ(cannon._shotsFired, 0u);
}

TEST_F(SpurtzCannonTest, BothKindsAreBuiltAtOnceForNoRadud) {
  struct Case {
    int type;
    int damage;
  };
  for (const Case& c : {Case{136, 280}, Case{137, 330}}) {
    SCOPED_TRACE(c.type);
    BTOWER& t = towerOfType(c.type, 1);
    auto* cannon = dynamic_cast<SpurtzCannon*>(&t);
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(t._type, c.type);
    EXPECT_EQ(t.damage(), c.damage);
    EXPECT_TRUE(t._buildInstant);
    EXPECT_EQ(t.InstantBuildCost(), 0);
    EXPECT_EQ(t._maxTargets, 10);
  }
}

}  // namespace
}  // namespace qf
