// What a landing resurrecting shot raises: every qualifying corpse within 50 of it, on the
// Rezghul's side, disposable and carrying the zombie copy, rising out of the ground before
// it looks for a target; the corpse leaves the dead index so it rises once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/MonsterArena.hpp"
#include "monsters/components/abilities/RezghulResurrectAttack.hpp"
#include "monsters/creep_fixture.hpp"
#include "pathing/Targeting.hpp"

namespace qf {
namespace {

// Makes onProjectileHit callable, so a test can land a shot at a chosen point with no projectile
// and no flight. The zombie copy's 1.2 raises the 400 health of the fixture's rows to 480.
class LandingResurrect : public RezghulResurrectAttack {
 public:
  explicit LandingResurrect(std::int32_t flags)
      : RezghulResurrectAttack(300, 7, flags, 50, nullptr, std::make_shared<Zombiefy>(0.75, 1.2, 1.2)) {}
  using RezghulResurrectAttack::onProjectileHit;
};

class ResurrectRaiseTest : public test::CreepTest {
 protected:
  void SetUp() override {
    CreepTest::SetUp();
    for (const char* id : {"C8", "C16", "C19"}) row(id, {{"health", 400}, {"damage", 50}, {"speed", 1}});
  }
  // A monster of the registry of its side, killed where it stands.
  MonsterBase& corpse(const std::string& id, Point at, bool friendly = false) {
    // The side decides the registry, and the registry owns the monster. The test only holds a
    // reference to it.
    MonsterBase* m = friendly ? CREATURES::Spawn(id, nullptr, "pen", at, 0) : CREEPS::Spawn(id, nullptr, "attack", at, 0);
    m->setHealth(0);
    m->die();
    return *m;
  }
  // A Rezghul of the side carrying the ability.
  std::shared_ptr<LandingResurrect> rezghulOf(bool friendly) {
    // Stands 400 px from the landing point, beyond its own range of 300, so what rises depends on
    // where the shot lands and not on where the Rezghul stands.
    MonsterBase* r = friendly ? CREATURES::Spawn("C19", nullptr, "pen", {400, 0}, 0)
                              : CREEPS::Spawn("C19", nullptr, "attack", {400, 0}, 0);
    auto ability =
        std::make_shared<LandingResurrect>(Targeting::getFriendlyFlag(*r) | Targeting::k_TARGETS_GROUND);
    r->addComponent(ability);
    // Remembered so that a test can kill the Rezghul while it still holds the ability.
    rezghul = r;
    return ability;
  }
  // Looks by address in the dead cell of the monster's own node. No cell there means that nothing
  // dead is indexed at that place.
  static bool inDeadIndex(const MonsterBase& m) {
    const Targeting::Cell* cell = Targeting::cellAt(m.node, true);
    if (!cell) return false;
    for (const Targeting::Entry& e : *cell)
      if (e.monster == &m) return true;
    return false;
  }
  MonsterBase* rezghul = nullptr;
};

TEST_F(ResurrectRaiseTest, TwoCorpsesWithinFiftyRiseAsDisposableZombiesOfTheAttackers) {
  auto ability = rezghulOf(false);
  MonsterBase& near = corpse("C8", {20, 10});
  MonsterBase& alsoNear = corpse("C8", {-30, 0});
  // At 200 flat units this corpse is far outside the radius of 50. It must neither rise nor leave
  // the index.
  MonsterBase& far = corpse("C8", {200, 100});
  const std::size_t before = CREEPS::m_attackingCreeps().size();
  ability->onProjectileHit({0, 0});
  const auto& spawned = CREEPS::m_attackingCreeps();
  ASSERT_EQ(spawned.size(), before + 2);
  for (MonsterBase* raised : {spawned[before], spawned[before + 1]}) {
    EXPECT_EQ(raised->_creatureID, "C8");
    EXPECT_TRUE(raised->isDisposable);
    EXPECT_FALSE(raised->_friendly);
    EXPECT_NE(raised->getComponentByType<Zombiefy>(), nullptr);
    // 400 * 1.2 = 480, and the zombie starts with its health full at the new maximum.
    EXPECT_DOUBLE_EQ(raised->maxHealth(), 480);
    EXPECT_DOUBLE_EQ(raised->health(), 480);
  }
  EXPECT_EQ(spawned[before]->_mc->x(), near.x());
  EXPECT_EQ(spawned[before + 1]->_mc->x(), alsoNear.x());
  EXPECT_FALSE(inDeadIndex(near));
  EXPECT_FALSE(inDeadIndex(alsoNear));
  EXPECT_TRUE(inDeadIndex(far));
  // A second landing on the same point: the near corpses are gone from the index and the far one
  // is still out of reach, so the count stays where it was.
  ability->onProjectileHit({0, 0});
  EXPECT_EQ(spawned.size(), before + 2) << "a corpse rises once";
}

TEST_F(ResurrectRaiseTest, TheRaisedPictureClimbsTwentyPixelsOverPointEightSecondsThenSeeksATarget) {
  auto ability = rezghulOf(false);
  corpse("C8", {0, 0});
  ability->onProjectileHit({0, 0});
  MonsterBase* raised = CREEPS::m_attackingCreeps().back();
  ASSERT_TRUE(raised->_graphicMC);
  // Just after the raise the picture sits k_RISE_DEPTH below its resting place. Screen y grows
  // downwards, so subtracting the depth gives the height where the climb has to end.
  const double rest = raised->_graphicMC->y() - RezghulResurrectAttack::k_RISE_DEPTH;
  raised->_hasTarget = false;
  // After 63 steps the picture is still below its rest and after 65 it is exactly on it, so the
  // climb ends on step 64 or 65. The exact comparison below means it must not overshoot or drift.
  for (int i = 0; i < 63; ++i) StepClock::step();
  EXPECT_GT(raised->_graphicMC->y(), rest) << "still rising";
  for (int i = 0; i < 2; ++i) StepClock::step();
  EXPECT_DOUBLE_EQ(raised->_graphicMC->y(), rest);
}

TEST_F(ResurrectRaiseTest, ADefendingRezghulRaisesDefendersThroughTheOwnRegistry) {
  auto ability = rezghulOf(true);
  corpse("C8", {10, 0}, true);
  corpse("C8", {0, 10}, false);  // an attacker's corpse is not its side's
  // Both corpses lie within 50 of the landing, so a rise of one, not two, shows that the
  // attacker's was passed over.
  const int before = CREATURES::_creatureCount();
  ability->onProjectileHit({0, 0});
  EXPECT_EQ(CREATURES::_creatureCount(), before + 1);
}

TEST_F(ResurrectRaiseTest, AShotLandingAfterItsRezghulDiedRaisesNothing) {
  auto ability = rezghulOf(false);
  corpse("C8", {0, 0});
  rezghul->setHealth(0);
  rezghul->die();
  // Death clears the owner, though the test's shared pointer keeps the ability itself alive. A
  // landing therefore has to cope with a null owner, even with a corpse that could rise right
  // under it.
  ASSERT_EQ(ability->owner, nullptr);
  const std::size_t before = CREEPS::m_attackingCreeps().size();
  ability->onProjectileHit({0, 0});
  EXPECT_EQ(CREEPS::m_attackingCreeps().size(), before);
}

TEST_F(ResurrectRaiseTest, VorgsAndRezghulsNeverRise) {
  auto ability = rezghulOf(false);
  // Both corpses are in reach and on the Rezghul's side, and the Rezghul is alive, so only their
  // kinds can be what keeps them down.
  corpse("C16", {0, 0});
  corpse("C19", {10, 0});
  const std::size_t before = CREEPS::m_attackingCreeps().size();
  ability->onProjectileHit({0, 0});
  EXPECT_EQ(CREEPS::m_attackingCreeps().size(), before);
}

}  // namespace
}  // namespace qf
