// The stronghold's guard tower: each sub-gun's sector and nearest target, 900 a sub-gun once
// a game second, the damaged placement taken at the next second, no jar, the yard's town
// hall; and the outpost defender's light by relationship.
#include <gtest/gtest.h>

#include <vector>

#include "rendering/ImageCache.hpp"
#include "shell/enums/EnumBaseRelationship.hpp"
#include "yard/BASE.hpp"
#include "tower_fixture.hpp"

namespace qf {
namespace {

// Puts the stronghold's guard tower into simulated battle and checks which prey each of its four
// sub-guns holds, where the sub-guns sit and how much they deal. Tests build the tower with
// stronghold(), place prey around it, then advance by battle steps or whole game seconds and read
// the state back. The loaded tower registers itself as the global town hall, so that pointer is
// shared state and is cleared before the base teardown. The outpost defender tests need no tower:
// they go through the global load object and the image cache's list of waiting keys.
class GuardTowerTest : public test::TowerTest {
 protected:
  void TearDown() override {
    GLOBAL::setTownHall(nullptr);
    TowerTest::TearDown();
  }
  // A level-1 guard tower loaded from its record at the yard's origin, its clip at (0, 0).
  GuardTower& stronghold() {
    auto& t = dynamic_cast<GuardTower&>(towerOfType(GuardTower::k_TYPE, 1));
    t.Setup(value::Json{{"t", GuardTower::k_TYPE}, {"id", 3}, {"X", 0}, {"Y", 0}, {"l", 1}});
    // Set after Setup(), so these figures replace whatever health the record gave.
    t.maxHealthProperty->setValue(kTowerHealth);
    t.setHealth(kTowerHealth);
    // Placed once the health is full, so the sub-guns start from the undamaged offsets.
    t.placeTeslas();
    return t;
  }
  // One game second of battle steps.
  void second() {
    // Eighty steps stand for one game second; the clock moves on after them.
    battle(80);
    GLOBAL::t() += 1;
  }
};

TEST_F(GuardTowerTest, EachSubGunTakesTheNearestMonsterOfItsSector) {
  GuardTower& t = stronghold();
  ASSERT_EQ(t.m_teslas.size(), 4u);
  ASSERT_EQ(t._range, 360);
  struct Case {
    const char* what;
    // Screen y grows downwards, so a negative y lies above the tower.
    Point at;  // screen offset from the tower
    std::size_t subGun;
  };
  const Case cases[] = {
      {"straight up", {0, -200}, 0},
      {"to the right", {250, 0}, 1},
      {"straight below", {0, 60}, 2},
      {"straight left: the absolute angle", {-250, 0}, 3},
  };
  std::vector<test::TowerPrey*> placed;
  // All four prey stand there before the first step, so a sub-gun that ignored its sector could
  // pick another's prey.
  for (const Case& c : cases) placed.push_back(&prey(c.at));
  battle(1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(t.m_teslas[cases[i].subGun].m_target.get(), placed[i]);
  }
  EXPECT_TRUE(t.m_isAttacking);
}

TEST_F(GuardTowerTest, ASubGunKeepsItsTargetUntilItFallsThenTakesTheNext) {
  GuardTower& t = stronghold();
  // Both prey lie to the right, in sub-gun 1's sector, so only the distance decides between them.
  test::TowerPrey& nearer = prey({150, -30});
  test::TowerPrey& farther = prey({280, -30});
  battle(1);
  GuardTowerTesla& right = t.m_teslas[1];
  ASSERT_EQ(right.m_target.get(), &nearer);
  // Out of range and sector, it is still the one.
  moveTo(nearer, {-2000, -2000});
  second();
  EXPECT_EQ(right.m_target.get(), &nearer);
  EXPECT_EQ(farther.dealt, 0);
  // Only zero health frees the sub-gun. Within the next second it both names the farther prey and
  // hits it once, hence exactly -900.
  nearer.setHealth(0);
  second();
  EXPECT_EQ(right.m_target.get(), &farther);
  EXPECT_EQ(farther.dealt, -900);
}

TEST_F(GuardTowerTest, EverySubGunDeals900OnceAGameSecond) {
  GuardTower& t = stronghold();
  ASSERT_EQ(t.damage(), 900);
  // Any damage also shifts the sub-guns, so each must still find its own prey from the damaged
  // placement.
  t.setHealth(kTowerHealth / 2);  // not weakened by the tower's health
  std::vector<test::TowerPrey*> sides;
  for (Point at : {Point{0, -200}, Point{250, 0}, Point{0, 60}, Point{-250, 0}}) sides.push_back(&prey(at));
  double total = 0;
  for (int s = 1; s <= 3; ++s) {
    second();
    // Reset each second because dealt is already cumulative: after the third second it is 4 x
    // -2700 = -10800.
    total = 0;
    for (test::TowerPrey* m : sides) {
      EXPECT_EQ(m->dealt, -900.0 * s);
      total += m->dealt;
    }
  }
  EXPECT_EQ(total, -3 * 3600.0);
}

TEST_F(GuardTowerTest, AnyDamageMovesTheSubGunsAtTheNextSecond) {
  GuardTower& t = stronghold();
  const auto at = [&](std::size_t i) { return t.m_teslas[i].position; };
  for (std::size_t i = 0; i < 4; ++i) {
    // The clip is at (0, 0), so a sub-gun's position equals its bare offset.
    EXPECT_DOUBLE_EQ(at(i).x, GuardTower::kTeslas[i].offset.x);
    EXPECT_DOUBLE_EQ(at(i).y, GuardTower::kTeslas[i].offset.y);
  }
  // A single lost point is enough to count as damaged.
  t.setHealth(kTowerHealth - 1);
  EXPECT_DOUBLE_EQ(at(1).y, -37) << "not before the second";
  t.Tick(1);
  // In sub-gun order; number 1, for instance, goes from y -37 to y -26.
  const Point damaged[4] = {{-0.5, -68}, {58, -26}, {-6, -7}, {-67, -53}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(at(i).x, damaged[i].x);
    EXPECT_DOUBLE_EQ(at(i).y, damaged[i].y);
  }
  EXPECT_TRUE(t.m_lastDamagedState);
}

TEST_F(GuardTowerTest, ItIsTheYardsTownHallAndTakesNoJar) {
  GuardTower& t = stronghold();
  EXPECT_EQ(GLOBAL::townHall(), &t);
  t.ApplyJar(1000);
  // Longer than the 80 steps the laser's test allows for a jar's fall, so an accepted jar would
  // have landed by now.
  battle(100);
  EXPECT_FALSE(t.isJard());
  EXPECT_FALSE(t.jarFalling());
  EXPECT_TRUE(t.isTargetable());
  // Cancelling must also release the global pointer, or it would go on naming a tower that is
  // gone.
  t.Cancel();
  EXPECT_EQ(GLOBAL::townHall(), nullptr);
}

TEST(OutpostDefender, TheLightFollowsTheRelationship) {
  struct Case {
    std::int32_t relationship;
    const char* key;
  };
  // An empty key means no light: both NONE and an unlisted value such as -1 give it.
  const Case cases[] = {
      {EnumBaseRelationship::k_RELATIONSHIP_SELF, "buildings/outpostdefender/self.light.png"},
      {EnumBaseRelationship::k_RELATIONSHIP_ENEMY, "buildings/outpostdefender/enemy.light.png"},
      {EnumBaseRelationship::k_RELATIONSHIP_ALLY, "buildings/outpostdefender/ally.light.png"},
      {EnumBaseRelationship::k_RELATIONSHIP_NEUTRAL, "buildings/outpostdefender/neutral.light.png"},
      {EnumBaseRelationship::k_RELATIONSHIP_NONE, ""},
      {-1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(OutpostDefender::lightImage(c.relationship), c.key) << c.relationship;
}

TEST_F(GuardTowerTest, AnOutpostDefenderAsksForTheLightOfTheLoadedRelationshipOnceItsPictureIsThere) {
  struct Case {
    const char* what;
    // Kept as JSON so that a case can hold the wrong type: the string "2" must not pass for the
    // ally's number 2.
    value::Json relationship;
    const char* key;  // "" for none
  };
  const Case cases[] = {
      {"seen by an ally", 2, "buildings/outpostdefender/ally.light.png"},
      {"seen by its owner", 0, "buildings/outpostdefender/self.light.png"},
      {"no relationship", 7, ""},
      {"not a number", "2", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<BFOUNDATION> made = createBuilding(OutpostDefender::k_TYPE);
    auto* defender = dynamic_cast<OutpostDefender*>(made.get());
    ASSERT_NE(defender, nullptr);
    ASSERT_TRUE(defender->animContainer);
    EXPECT_FALSE(defender->animContainer->visible()) << "hidden until the light is set";
    // Set after the building is made, so the relationship has to be read while ticking, not at
    // creation.
    BASE::loadObject() = value::Json{{"relationship", c.relationship}};
    // Counted just before the tick, so keys still waiting from earlier cases don't matter.
    const std::size_t waiting = ImageCache::waitingKeys().size();
    defender->TickFast();
    EXPECT_EQ(ImageCache::waitingKeys().size(), waiting) << "not before its own picture";
    defender->_animLoaded = true;
    defender->TickFast();
    const std::vector<std::string> keys = ImageCache::waitingKeys();
    const bool asked = std::find(keys.begin(), keys.end(), c.key) != keys.end();
    EXPECT_EQ(asked, *c.key != '\0');
    if (!*c.key) EXPECT_EQ(keys.size(), waiting);
    // The key is only waiting and no picture has arrived, so nothing is shown yet.
    EXPECT_FALSE(defender->lightShown());
  }
}

}  // namespace
}  // namespace qf
