// The ranged abilities' shots in flight: the plain ability's harmless fireball and its pool
// of two, the Rezghul's resurrecting shot raising the corpses where it lands, and shots that
// outlive their ability.
#include <gtest/gtest.h>

#include <string>

#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/components/abilities/RezghulResurrectAttack.hpp"
#include "monsters/creep_fixture.hpp"
#include "pathing/Targeting.hpp"
#include "projectiles/ProjectileUtils.hpp"
#include "projectiles/Projectilev2.hpp"
#include "projectiles/ResurrectProjectile.hpp"
#include "shell/YardArena.hpp"
#include "shell/events/ProjectileEvent.hpp"

namespace qf {
namespace {

// Keeps the last shot each ability fired, so the test can fly it.
template <class Ability>
class Watched : public Ability {
 public:
  using Ability::Ability;
  // Not owned, null until the first shot and overwritten by each later one. The tests copy it out
  // before they let go of the ability.
  Projectilev2* last = nullptr;

 protected:
  Projectilev2* fireAt(ITargetable* target) override {
    last = Ability::fireAt(target);
    return last;
  }
};
using WatchedRanged = Watched<RangedAttack>;
using WatchedResurrect = Watched<RezghulResurrectAttack>;

// The monsters come from the real registries, CREEPS for attackers and CREATURES for defenders,
// because the shots find their targets through the targeting index and the raised monsters are
// counted in the attackers' list.
class RangedFlightTest : public test::CreepTest {
 protected:
  void SetUp() override {
    CreepTest::SetUp();
    GLOBAL::_catchup() = false;
    for (const char* id : {"C8", "C19"}) row(id, {{"health", 400}, {"damage", 50}, {"speed", 1}});
  }
  MonsterBase& attacker(const std::string& id, Point at) { return *CREEPS::Spawn(id, nullptr, "attack", at, 0); }
  MonsterBase& corpse(Point at) {
    MonsterBase& m = attacker("C8", at);
    // Health goes to 0 first and die() follows. The monster then stands in the dead index, where
    // the resurrecting ability looks for it.
    m.setHealth(0);
    m.die();
    return m;
  }
  // Flies the shot step by step until it has hit; the steps it took.
  static int fly(Projectilev2& shot) {
    int steps = 0;
    // The bound of 2000 steps ends the loop for a shot that never lands, so the test fails on a
    // later check and does not hang.
    while (shot.inFlight() && steps < 2000) {
      shot.tick();
      ++steps;
    }
    return steps;
  }
  // The flags a Rezghul searches with: its own side, not the enemy's, and ground only.
  static std::int32_t ownSideGround(const MonsterBase& m) {
    return Targeting::getFriendlyFlag(m) | Targeting::k_TARGETS_GROUND;
  }
};

TEST_F(RangedFlightTest, ThePlainAbilityFiresAHarmlessFireballFromItsPoolOfTwo) {
  MonsterBase& archer = attacker("C8", {0, 0});
  archer._altitude = 30;
  MonsterBase& target = *CREATURES::Spawn("C8", nullptr, "pen", {60, 30}, 0);
  const double health = target.health();
  // Taken after both monsters are spawned and before the ability is added, so the growth counted
  // below is the ability's shots alone.
  const std::size_t before = YardArena::instance().size();
  auto ability = std::make_shared<WatchedRanged>(200, 1, Targeting::k_TARGETS_DEFENDERS | Targeting::k_TARGETS_GROUND,
                                                 nullptr);
  archer.addComponent(ability);
  EXPECT_EQ(YardArena::instance().size(), before + RangedAttack::k_projectilePoolSize) << "made in advance";
  // No shot is flown between the firings, so none can go back to the pool. Two come from the pool
  // and the third has to be made, which takes the arena from before + 2 to before + 3.
  for (int shot = 0; shot < 3; ++shot) {
    ability->tick();
    ASSERT_NE(ability->last, nullptr);
    EXPECT_EQ(ability->last->speed(), ProjectileUtils::k_fireballSpeed);
    EXPECT_EQ(ability->last->damage(), 0);
    EXPECT_EQ(ability->last->source(), &archer);
    EXPECT_EQ(ability->last->target(), &target);
    // The recharge is 1, so one second more on the clock lets the next tick fire.
    ++GLOBAL::t();
  }
  EXPECT_EQ(YardArena::instance().size(), before + 3) << "a third made when the pool ran dry";
  // Without the clip library in a test the ball has no picture: its corner is its centre.
  const BitmapDataPtr& ball = ability->last->picture();
  // The shot's y is the top corner of its picture, so half the height is added to get the centre.
  // Screen y grows downwards, which is why an altitude of 30 is subtracted from the archer's y.
  const double startY = ability->last->y() + (ball ? ball->height() / 2 : 0);
  EXPECT_DOUBLE_EQ(startY, archer.y() - 30) << "fired from its display height";
  fly(*ability->last);
  EXPECT_EQ(target.health(), health);
}

TEST_F(RangedFlightTest, TheResurrectingShotRaisesBothCorpsesWhereItLands) {
  MonsterBase& rezghul = attacker("C19", {0, 0});
  auto ability = std::make_shared<WatchedResurrect>(300, 7, ownSideGround(rezghul), 50,
                                                    std::make_shared<ResurrectProjectile>(),
                                                    std::make_shared<Zombiefy>(0.75, 1, 1));
  rezghul.addComponent(ability);
  // The two corpses are 20 flat units apart, inside the landing radius of 50, so both rise
  // whichever of them the shot is aimed at.
  corpse({100, 50});
  corpse({120, 60});
  ability->tick();
  ASSERT_NE(ability->last, nullptr);
  EXPECT_NE(dynamic_cast<ResurrectProjectile*>(ability->last), nullptr) << "of the template's class";
  EXPECT_EQ(ability->last->speed(), ResurrectProjectile::k_PROJECTILE_SPEED);
  // Read after the corpses were spawned and before the flight, so only raised monsters add to it.
  // They go on the end of the list, which is why the loop below reads from index before.
  const std::size_t before = CREEPS::m_attackingCreeps().size();
  EXPECT_GT(fly(*ability->last), 40);
  const auto& spawned = CREEPS::m_attackingCreeps();
  ASSERT_EQ(spawned.size(), before + 2);
  for (MonsterBase* raised : {spawned[before], spawned[before + 1]}) {
    EXPECT_EQ(raised->_creatureID, "C8");
    EXPECT_NE(raised->getComponentByType<Zombiefy>(), nullptr);
  }
  TargetsInRange found;
  // The same reach and flags the ability searches with. Both corpses would turn up here if raising
  // them had left them in the index, and they could then rise again.
  Targeting::getDeadCreeps(found, {0, 0}, 300, ownSideGround(rezghul));
  EXPECT_TRUE(found.empty()) << "both corpses left the dead index";
}

TEST_F(RangedFlightTest, AShotLandingAfterItsRezghulDiedRaisesNothing) {
  MonsterBase& rezghul = attacker("C19", {0, 0});
  auto ability = std::make_shared<WatchedResurrect>(300, 7, ownSideGround(rezghul), 50,
                                                    std::make_shared<ResurrectProjectile>(),
                                                    std::make_shared<Zombiefy>(0.75, 1, 1));
  rezghul.addComponent(ability);
  corpse({100, 50});
  ability->tick();
  Projectilev2* shot = ability->last;
  ASSERT_NE(shot, nullptr);
  int hits = 0;
  // Counts landings on the shot itself, apart from the ability. Without it the test would also
  // pass if the shot vanished in flight and never reached the corpse.
  shot->listen<ProjectileEvent>(ProjectileEvent::k_hit, [&](const ProjectileEvent&) { ++hits; });
  // The order matters: the shot is already in the air when its Rezghul dies, and the test's own
  // reference goes last, so the shot has to land without leaning on its ability.
  rezghul.setHealth(0);
  rezghul.die();
  ability.reset();  // the Rezghul's lists let go of it when it died
  const std::size_t before = CREEPS::m_attackingCreeps().size();
  fly(*shot);
  EXPECT_EQ(hits, 1) << "the shot flew on and landed";
  EXPECT_EQ(CREEPS::m_attackingCreeps().size(), before);
}

TEST_F(RangedFlightTest, ARemovedAbilityLetsItsShotsFlyOn) {
  MonsterBase& archer = attacker("C8", {0, 0});
  CREATURES::Spawn("C8", nullptr, "pen", {40, 20}, 0);
  auto ability = std::make_shared<WatchedRanged>(200, 1, Targeting::k_TARGETS_DEFENDERS | Targeting::k_TARGETS_GROUND,
                                                 nullptr);
  archer.addComponent(ability);
  ability->tick();
  Projectilev2* shot = ability->last;
  ASSERT_NE(shot, nullptr);
  // Removal gives up the pool but not the shot already fired. The test's shared pointer keeps the
  // ability alive, so it can still be asked about its pool.
  archer.removeComponent(ability.get());
  EXPECT_FALSE(ability->hasProjectilePool());
  EXPECT_TRUE(shot->inFlight());
  fly(*shot);
  EXPECT_FALSE(shot->inFlight());
}

}  // namespace
}  // namespace qf
