// The jars over the towers: what one activation covers, the average jar health the end test
// reads (a jar still falling counts whole), the end when no jar holds, and a jar that never
// takes health once its weapon has ended.
#include <gtest/gtest.h>

#include <vector>

#include "buildings/BTOWER.hpp"
#include "rendering/SpriteSheetAnimation.hpp"
#include "siege/weapons/Jars.hpp"
#include "siege_fixture.hpp"
#include "yard/open_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

class JarsTest : public test::OpenYardTest {
 protected:
  void SetUp() override {
    OpenYardTest::SetUp();
    BASE::_loading() = false;
    GLOBAL::_catchup() = false;
    GLOBAL::setMode("attack");
    SiegeWeapons::importWeapons(Json{{"jars", {{"level", 1}, {"quantity", 1}}}});
  }
  // A sniper tower at a grid spot.
  static BTOWER& tower(int gx, int gy, int type = 21) {
    auto* t = dynamic_cast<BTOWER*>(&place(Json{{"t", type}, {"X", gx}, {"Y", gy}, {"l", 1}}));
    EXPECT_NE(t, nullptr);
    return *t;
  }
  // The jars dropped on the tower's own footprint centre.
  static Jars& dropOn(const BTOWER& t) {
    EXPECT_TRUE(SiegeWeapons::activateWeapon("jars", t.x(), t.y() + t._middle));
    return dynamic_cast<Jars&>(*SiegeWeapons::activeWeapon());
  }
  static void steps(int n) { test::battleSteps(n); }
  static bool active() { return SiegeWeapons::activeWeapon() != nullptr; }
};

TEST_F(JarsTest, ThreeJarsAverageTheirHealthAndTheFirstTestCountsJarsStillFalling) {
  BTOWER& a = tower(0, 0);
  BTOWER& b = tower(40, 0);
  BTOWER& c = tower(0, 40);
  tower(600, 600);  // far out of range
  Jars& jars = dropOn(b);
  ASSERT_EQ(jars.targets(), (std::vector<BTOWER*>{&a, &b, &c}));
  for (BTOWER* t : jars.targets()) {
    EXPECT_FALSE(t->isJard()) << "in the air";
    EXPECT_TRUE(t->jarFalling());
    EXPECT_FALSE(t->isTargetable());
  }
  EXPECT_EQ(jars.activeDurability(), 2000) << "falling jars count whole";

  steps(80);  // the fall ends and the first once-a-second test falls due on the same step
  EXPECT_TRUE(active());
  for (BTOWER* t : jars.targets()) {
    ASSERT_TRUE(t->isJard());
    EXPECT_EQ(t->_jarHealth->Get(), 2000);
  }
  b.damageJar(5000);  // a sniper's shot into its own jar
  EXPECT_FALSE(b.isJard());
  EXPECT_NEAR(jars.activeDurability(), 4000.0 / 3, 1e-9);
  steps(80);
  EXPECT_TRUE(active());
}

TEST_F(JarsTest, ADestroyedTowersJarKeepsTheWeaponUntilTheAttackEndsAndBreaksEveryJar) {
  BTOWER& standing = tower(0, 0, 20);  // a cannon
  BTOWER& ruin = tower(40, 0);
  ruin.health = 0;
  ruin._destroyed = true;
  Jars& jars = dropOn(standing);
  ASSERT_EQ(jars.targets().size(), 2u);
  steps(80);
  standing.damageJar(334);  // a cannon's shot counts 6 times: 2004
  EXPECT_FALSE(standing.isJard());
  steps(800);
  EXPECT_TRUE(active()) << "the ruin's jar is never shot";
  EXPECT_TRUE(ruin.isJard());

  ATTACK::End();
  EXPECT_FALSE(active());
  EXPECT_FALSE(ruin.isJard());
  ASSERT_TRUE(ruin._jarAnimation);
  EXPECT_TRUE(ruin._jarAnimation->isPlaying) << "its break frames play";
  for (int i = 0; i < 30; ++i) ruin.TickAttack();
  EXPECT_FALSE(ruin._jarAnimation);
  EXPECT_TRUE(ruin.isTargetable()) << "the broken jar is gone";
}

TEST_F(JarsTest, NoJarTakesHealthAfterTheWeaponEndedEvenWhenItEndedDuringTheFall) {
  BTOWER& t = tower(0, 0);
  dropOn(t);
  steps(40);
  ATTACK::End();
  steps(200);
  EXPECT_FALSE(t.isJard());
  EXPECT_FALSE(t.jarFalling());

  // Every jar broken: the next once-a-second test ends the weapon.
  SiegeWeapons::importWeapons(Json{{"jars", {{"level", 1}, {"quantity", 1}}}});
  Jars& jars = dropOn(t);
  steps(80);
  ASSERT_TRUE(t.isJard());
  t.damageJar(2000);
  EXPECT_EQ(jars.activeDurability(), 0);
  EXPECT_TRUE(active());
  steps(79);
  EXPECT_TRUE(active());
  steps(1);
  EXPECT_FALSE(active());
}

TEST_F(JarsTest, TheStrongholdsTowerTakesNoJarAndCountsAsBroken) {
  BTOWER& plain = tower(0, 0);
  BTOWER& guard = tower(60, 0, 138);  // the stronghold's guard tower
  Jars& jars = dropOn(plain);
  ASSERT_EQ(jars.targets().size(), 2u);
  EXPECT_FALSE(guard.jarFalling());
  EXPECT_TRUE(guard.isTargetable());
  EXPECT_EQ(jars.activeDurability(), 1000);
}

}  // namespace
}  // namespace qf
