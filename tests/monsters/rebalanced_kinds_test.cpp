// The rebalanced table's own kinds and their six abilities, with the creature locker's switch
// turned on for the test: what each kind carries after construction, its shots, and how the
// abilities act on the monsters, buildings and towers around it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "buildings/BTOWER.hpp"
#include "kinds_fixture.hpp"
#include "monsters/components/abilities/AOEDamageOnDeath.hpp"
#include "monsters/components/abilities/AOEHealOnDeath.hpp"
#include "monsters/components/abilities/AOEZergBonus.hpp"
#include "monsters/components/abilities/AbsorbProjectiles.hpp"
#include "monsters/components/abilities/AcidOnDeath.hpp"
#include "monsters/components/abilities/BlinkOnAttack.hpp"
#include "monsters/components/abilities/TowerTaunt.hpp"
#include "monsters/components/statusEffects/CStatusEffect.hpp"
#include "monsters/creeps/rebalance/DIVEv2.hpp"
#include "monsters/creeps/rebalance/ProjectXv2.hpp"
#include "monsters/creeps/rebalance/ShootingCreep.hpp"
#include "monsters/creeps/rebalance/Zafreetiv2.hpp"
#include "projectiles/PROJECTILE.hpp"
#include "projectiles/PROJECTILES.hpp"
#include "projectiles/Projectilev2.hpp"
#include "projectiles/projectileComponents/GlaiveProjectileComponent.hpp"
#include "projectiles/projectileComponents/SetFireProjectileComponent.hpp"

namespace qf {
namespace {

class RebalancedKindsTest : public test::KindsTest {
 protected:
  // The switch is set before Setup() runs, so the locker is set up with it already on, and both
  // come after the base fixture's own preparation.
  void SetUp() override {
    KindsTest::SetUp();
    CREATURELOCKER::seam().useRebalancedMonsters = true;
    CREATURELOCKER::Setup();
  }

  // The cast is unchecked, so pass only monsters that really are creeps.
  static CreepBase& creepOf(const std::unique_ptr<MonsterBase>& m) { return static_cast<CreepBase&>(*m); }
  template <class T>
  static T* find(const std::unique_ptr<MonsterBase>& m) {
    // Gives null when the monster has no such component. The pointer does not own anything, and a
    // dying monster lets its components go, so tests that look at a component after the death take
    // a shared pointer first.
    return m->getComponentByType<T>();
  }
  // A monster with its own health, so blows are easy to read.
  static std::unique_ptr<MonsterBase> sturdy(const std::string& id, bool friendly, Point at, double health = 10000) {
    auto m = kind(id, friendly, at);
    // The maximum is raised before the health, so the new health fits under it.
    m->maxHealthProperty->setValue(health);
    m->setHealth(health);
    return m;
  }
  // Setting the health to 0 is only the first half; the effects at death that the tests look for
  // follow from die().
  static void kill(MonsterBase& m) {
    m.setHealth(0);
    m.die();
  }
  // One game second: the clock moves on and the per-second tickables run.
  static void oneSecond() {
    GLOBAL::t() += 1;
    // The list is copied because a tick may change it, as the acid pool does when it dries up and
    // leaves. Anything that joins during the pass waits for the next second.
    const hub::Tickables now = GLOBAL::tickables();
    for (ITickable* t : now) {
      const hub::Tickables& live = GLOBAL::tickables();
      // An earlier tick in the same pass may have removed this entry, and its object may be gone,
      // so it is looked up in the live list before it is called.
      if (std::find(live.begin(), live.end(), t) != live.end()) t->tick();
    }
  }
  // Collects plain pointers to the shells that pass() visits; they own nothing, so use them before
  // the shells are cleared.
  static std::vector<PROJECTILE*> shells() {
    std::vector<PROJECTILE*> out;
    PROJECTILES::state().pass([&](PROJECTILE& shell) { out.push_back(&shell); });
    return out;
  }
};

// Each row names an id, a power-up and the class expected for them, with a predicate for the
// abilities. Rows at power-up 0 and above it for one id show which abilities depend on the
// power-up.
TEST_F(RebalancedKindsTest, EachRebalancedRowBuildsItsKindAndItsAbilitiesByThePowerUp) {
  struct Case {
    const char* id;
    int powerup;
    const char* cls;
    std::function<bool(MonsterBase&)> holds;
    const char* what;
  };
  // The reference cast throws for a monster that is no ShootingCreep, so a row using it also
  // checks the base class. The pool may be null, as it is for the unpowered C12.
  const auto pool = [](MonsterBase& m) { return dynamic_cast<ShootingCreep&>(m).m_projectilePool.get(); };
  const auto poolOf = [pool](std::size_t n) {
    // The returned predicate outlives this call, so it holds copies of pool and n. It tests the
    // pool for null before asking how many shots are ready.
    return [pool, n](MonsterBase& m) { return pool(m) && pool(m)->ready() == n; };
  };
  const std::int32_t healerFlags = Targeting::getOldStyleTargets(1);
  const std::vector<Case> cases{
      {"C1", 0, "Pokeyv2", [](MonsterBase& m) { return !m.getComponentByType<AOEZergBonus>(); }, "no bonus"},
      {"C1", 1, "Pokeyv2",
       [](MonsterBase& m) {
         const auto* z = m.getComponentByType<AOEZergBonus>();
         return z && z->m_creatureID == "C1" && z->m_radius == 200 && z->m_mostCounted == 10;
       },
       "a bonus for its own id"},
      {"C2", 0, "Octooozev2", [](MonsterBase& m) { return !m.getComponentByType<AbsorbProjectiles>(); }, "no soak"},
      {"C2", 1, "Octooozev2", [](MonsterBase& m) { return m.getComponentByType<AbsorbProjectiles>(); }, "soaks"},
      {"C3", 0, "Boltv2",
       [](MonsterBase& m) {
         const auto* b = m.getComponentByType<BlinkOnAttack>();
         return b && b->m_attacksPerBlink == 3 && b->m_searchRadius == 200 && b->m_maxBlinkSteps == 10;
       },
       "blinks unpowered too"},
      {"C6", 0, "Ichiv2", [](MonsterBase& m) { return !m.getComponentByType<TowerTaunt>(); }, "no taunt"},
      {"C6", 1, "Ichiv2", [](MonsterBase& m) { return m.getComponentByType<TowerTaunt>()->m_radius == 500; }, "taunts"},
      {"C7", 1, "Banditov2",
       [](MonsterBase& m) { return m._attackComponents.empty() && !m.getComponentByType<AOEDamageOnDeath>(); },
       "nothing of its own"},
      {"C11", 0, "ProjectXv2",
       [](MonsterBase& m) {
         const auto* blast = m.getComponentByType<AOEDamageOnDeath>();
         const auto* acid = m.getComponentByType<AcidOnDeath>();
         return blast && blast->m_radius == 60 &&
                blast->m_targetFlags == (Targeting::k_TARGETS_BUILDINGS | Targeting::k_TARGETS_GROUND |
                                         Targeting::k_TARGETS_DEFENDERS) &&
                acid && acid->m_radius == 60 && acid->damage() == 100 && acid->m_durationSeconds == 10;
       },
       "a 60 px death blast and an acid pool, unpowered too"},
      {"C12", 0, "DIVEv2",
       [pool](MonsterBase& m) { return !pool(m) && m.range() == 1 && m.targetMode == 0; }, "melee, no pool"},
      {"C12", 2, "DIVEv2",
       [poolOf](MonsterBase& m) { return poolOf(4)(m) && m.range() == 180 && m.targetMode == 1; },
       "rockets: range 180, target mode 1, four shots ready"},
      {"C14", 0, "Teratornv2", poolOf(5), "five shots ready"},
      {"C15", 0, "Zafreetiv2",
       [poolOf, healerFlags](MonsterBase& m) {
         return poolOf(3)(m) && m.attackFlags() == healerFlags && !m.getComponentByType<AOEHealOnDeath>() &&
                m._graphic->width() == Zafreetiv2::kCanvasWidth && m._graphic->height() == Zafreetiv2::kCanvasHeight;
       },
       "a healer on a 56 x 70 canvas"},
      {"C15", 1, "Zafreetiv2",
       [](MonsterBase& m) {
         const auto* h = m.getComponentByType<AOEHealOnDeath>();
         return h && h->m_radius == 200 && h->m_amount == 100 && h->m_targetFlags == Targeting::k_TARGETS_ALL &&
                h->m_maxTargets == AOEDamage::kNoTargetLimit;
       },
       "the parting burst"},
      {"C16", 0, "Vorgv2",
       [poolOf, healerFlags](MonsterBase& m) { return poolOf(3)(m) && m.attackFlags() == healerFlags; }, "a healer"},
      {"IC7", 0, "Sabnoxv2", poolOf(3), "three shots ready"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " at power-up " + std::to_string(c.powerup));
    // The power-up must be in place before the monster is built, because the abilities are
    // expected right after construction.
    academy(c.id, 1, c.powerup);
    auto m = kind(c.id);
    ASSERT_TRUE(m);
    // Compares the text of the class name, not the pointers.
    EXPECT_STREQ(m->registryClass().name, c.cls);
    EXPECT_TRUE(c.holds(*m)) << c.what;
  }
}

TEST_F(RebalancedKindsTest, ShotsCarryTheDamageWithItsSignReversed) {
  struct Case {
    const char* id;
    int powerup;
    double speed;
    std::size_t shots;
  };
  BFOUNDATION& hall = building(BASE::_buildingsAll(), "townhall", {500, 300});
  // The last number is how many shots one attack borrows from the pool: one for each kind but C12,
  // which fires a pair.
  for (const Case& c : {Case{"C15", 0, 25, 1}, Case{"C16", 0, 25, 1}, Case{"IC7", 0, 10, 1}, Case{"C14", 0, 6, 1},
                        Case{"C12", 1, 8, 2}}) {
    SCOPED_TRACE(c.id);
    academy(c.id, 1, c.powerup);
    auto m = kind(c.id, false, {100, 100});
    auto& shooter = dynamic_cast<ShootingCreep&>(*m);
    // Read before the attack, so that the difference afterwards is what this attack borrowed.
    const std::size_t ready = shooter.m_projectilePool->ready();
    auto* shot = dynamic_cast<Projectilev2*>(m->rangedAttack(&hall));
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->speed(), c.speed);
    // The pair of rockets shares the damage, so each carries half of it. The id is wrapped in a
    // string because comparing two char pointers would compare addresses.
    const double expected = c.id == std::string("C12") ? -m->damage() / 2 : -m->damage();
    EXPECT_EQ(shot->damage(), expected);
    EXPECT_EQ(shot->source(), m.get());
    EXPECT_EQ(shooter.m_projectilePool->ready(), ready - c.shots) << "each shot borrows one";
  }
  // The healers' negative damage becomes a healing shot.
  academy("C15", 1, 0);
  // A healer's damage() is negative, so reversing the sign gives its shot a positive amount, while
  // the shots of harmful kinds carry a negative one.
  EXPECT_GT(dynamic_cast<Projectilev2*>(kind("C15")->rangedAttack(&hall))->damage(), 0);
  // The DIVE's rockets leave from its logical position, a little apart.
  academy("C12", 1, 1);
  // _tmpPoint is moved 40 px away from where the monster was built. A rocket leaving from the old
  // spot would miss the 10 px tolerance below, so the checks tell the two positions apart.
  auto dive = kind("C12", false, {100, 100});
  *dive->_tmpPoint = {140, 100};
  auto* rocket = dynamic_cast<Projectilev2*>(dive->rangedAttack(&hall));
  ASSERT_NE(rocket, nullptr);
  // The shot's x and y are the corner of its picture, so half the size is added to get the centre.
  // Without a picture the position itself is compared.
  const double halfWidth = rocket->picture() ? rocket->picture()->width() / 2.0 : 0;
  const double halfHeight = rocket->picture() ? rocket->picture()->height() / 2.0 : 0;
  EXPECT_LE(std::abs(rocket->x() + halfWidth - 140), 10);
  EXPECT_LE(std::abs(rocket->y() + halfHeight - 100), 10);
  // Out of rocket mode the DIVE never shoots.
  academy("C12", 1, 0);
  // Here the attack returns null, so callers of rangedAttack() must be ready to get no shot.
  EXPECT_EQ(kind("C12")->rangedAttack(&hall), nullptr);
}

TEST_F(RebalancedKindsTest, TheTeratornsFireballSetsAlightAndPoweredUpBouncesAmongBuildings) {
  BFOUNDATION& hall = building(BASE::_buildingsAll(), "townhall", {500, 300});
  // The same attack is made without and with the power-up: the fire is there both times, and the
  // bounce joins it only when powered.
  for (int powerup : {0, 2}) {
    SCOPED_TRACE(powerup);
    academy("C14", 1, powerup);
    auto teratorn = kind("C14", false, {100, 100});
    auto* shot = dynamic_cast<Projectilev2*>(teratorn->rangedAttack(&hall));
    ASSERT_NE(shot, nullptr);
    const auto& parts = shot->components();
    // One part unpowered, two powered. The order counts: the bounce is at the front and the fire
    // at the back, which is why the fire is read with back() in both cases.
    ASSERT_EQ(parts.size(), powerup ? 2u : 1u);
    if (powerup) {
      const auto* glaive = dynamic_cast<GlaiveProjectileComponent*>(parts.front().get());
      ASSERT_NE(glaive, nullptr) << "the bounce comes first";
      EXPECT_EQ(glaive->targetsLeft(), 3u);
    }
    const auto* fire = dynamic_cast<SetFireProjectileComponent*>(parts.back().get());
    ASSERT_NE(fire, nullptr);
    // A tenth of the damage, with the fraction cut off rather than rounded: a damage of 57 would
    // burn for 5.
    EXPECT_EQ(fire->damageOverTime(), static_cast<std::uint32_t>(std::trunc(teratorn->damage() / 10)));
  }
}

TEST_F(RebalancedKindsTest, APoolIsLetGoOnceAtDeathAndShotsInFlightFlyOn) {
  academy("IC7", 1, 0);
  auto sabnox = kind("IC7", false, {0, 0});
  auto enemy = sturdy("C1", true, {300, 0});
  // This shot is borrowed before the death and must not depend on the shooter's pool afterwards.
  auto* inFlight = dynamic_cast<Projectilev2*>(sabnox->rangedAttack(enemy.get()));
  ASSERT_NE(inFlight, nullptr);
  kill(*sabnox);
  EXPECT_EQ(dynamic_cast<ShootingCreep&>(*sabnox).m_projectilePool, nullptr);
  // The pool pointer is already null here, so a second death report must not try to release it
  // again.
  sabnox->die();  // reported twice: nothing more to let go
  inFlight->tick(1);
  EXPECT_TRUE(inFlight->inFlight());
  // A DIVE out of rocket mode has no pool to let go.
  academy("C12", 1, 0);
  auto dive = kind("C12");
  // The pool was null from the start, so the death has to get past the release without one.
  kill(*dive);
  EXPECT_TRUE(dive->dead());
}

// Damage multiple by the C1s within 200 of a powered pokey, either side, powered or not.
TEST_F(RebalancedKindsTest, APokeysDamageGrowsWithThePokeysAroundIt) {
  academy("C1", 1, 1);
  const struct {
    int others;
    double multiple;
  } cases[] = {{0, 0.5}, {1, 1}, {10, 5}, {12, 5}};
  // The multiple is half of the pokeys counted, the owner included, with at most ten counted:
  // alone 0.5 * 1 = 0.5, one other 0.5 * 2 = 1, ten others make eleven but count as ten, giving 5,
  // and twelve give 5 as well.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.others) + " others");
    // Each case starts with fresh targeting, so the crowd of the case before is not counted again;
    // the clear() calls at the end serve the same purpose.
    Targeting::init();
    auto pokey = kind("C1", false, {0, 0});
    // Taken before the first tick, since the tick is what puts the bonus on the damage.
    const double base = pokey->damage();
    std::vector<std::unique_ptr<MonsterBase>> crowd;
    // The sides alternate, because pokeys of both count. The last of twelve stands at x = 110,
    // still within the radius of 200.
    for (int i = 0; i < c.others; ++i) crowd.push_back(kind("C1", i % 2 == 0, {10.0 * i, 5}));
    auto stranger = kind("C2", false, {20, 0});        // another id never counts
    auto far = kind("C1", false, {0, 400});            // nor one beyond the radius
    building(BASE::_buildingsAll(), "townhall", {5, 5});  // nor a building
    find<AOEZergBonus>(pokey)->tick(1);
    EXPECT_DOUBLE_EQ(pokey->damage(), base * c.multiple);
    const auto* bonus = find<AOEZergBonus>(pokey);
    ASSERT_NE(bonus->armorModifier(), nullptr);
    // The armour takes the same multiple but stops at 1: a pokey alone has 0.5, while five times
    // the damage still means armour of 1.
    EXPECT_EQ(bonus->armorModifier()->multiple, std::min(c.multiple, 1.0));
    for (auto& m : crowd) m->clear();
    stranger->clear();
    far->clear();
    pokey->clear();
  }
}

TEST_F(RebalancedKindsTest, ThePokeysArmourStopsHarmButNeverHeals) {
  academy("C1", 1, 1);
  auto pokey = sturdy("C1", false, {0, 0}, 1000);
  auto friendPokey = kind("C1", false, {10, 0});
  auto thirdPokey = kind("C1", true, {0, 10});
  // Half of the maximum leaves room above, so harm turned into healing would show as more than
  // 500.
  pokey->setHealth(500);
  auto* bonus = find<AOEZergBonus>(pokey);
  bonus->tick(1);
  // Three pokeys make 0.5 * 3 = 1.5, held at 1 for the armour, so the blow of 200 loses all of its
  // force. With 1.5 left as it is, the health would have gone up.
  pokey->modifyHealth(-200);
  EXPECT_EQ(pokey->health(), 500) << "three pokeys: all harm taken away, none turned into healing";
  // Alone again: half the harm.
  friendPokey->clear();
  thirdPokey->clear();
  // The count is renewed by the tick, not by the others leaving, so without this call the old
  // armour would still apply. Alone the multiple is 0.5, and 200 * 0.5 = 100 is lost.
  bonus->tick(1);
  pokey->modifyHealth(-200);
  EXPECT_EQ(pokey->health(), 400);
}

TEST_F(RebalancedKindsTest, TheBoltBlinksOnlyToAnotherBuildingAndTriesAgainUntilOneIsThere) {
  auto bolt = kind("C3", false, {0, 0});
  auto* blink = find<BlinkOnAttack>(bolt);
  BFOUNDATION& fought = building(BASE::_buildingsAll(), "townhall", {50, 0});
  bolt->_targetBuilding = &fought;
  // A blink is due after three attacks, but the building being fought is the only one near. The
  // third and the fourth attack both fail to find a goal, and the count runs on to 4.
  for (int attack = 1; attack <= 4; ++attack) creepOf(bolt).attacked(&fought, -10);
  EXPECT_FALSE(blink->isBlinking()) << "only its own target near";
  EXPECT_EQ(blink->m_attackCount, 4u) << "the count stays for the next try";

  // The two silos at 120 are within the search radius of 200 and the one at 900 is not, so the
  // choice is between two buildings besides the one being fought.
  BFOUNDATION& first = building(BASE::_buildingsAll(), "silo", {0, 120});
  building(BASE::_buildingsAll(), "silo", {0, -120});
  building(BASE::_buildingsAll(), "silo", {0, 900});  // beyond the search
  // The fifth attack finds a goal at once because the count was kept. Starting the blink sets the
  // count back to 0, fixes the leap at the 120 to the chosen silo, and makes the bolt faint and
  // untargetable.
  creepOf(bolt).attacked(&fought, -10);
  ASSERT_TRUE(blink->isBlinking());
  EXPECT_EQ(blink->m_blinkTarget.get(), &first) << "of two, never the last";
  EXPECT_EQ(blink->m_blinkDistance, 120);
  EXPECT_EQ(blink->m_attackCount, 0u);
  EXPECT_FALSE(bolt->isTargetable());
  EXPECT_EQ(bolt->_graphicMC->alpha(), BlinkOnAttack::k_BLINK_OPACITY);

  // Each step leaps the blink distance toward the path's end, for ten steps at most.
  bolt->_hasPath = true;
  // The path's end is 5000 away. Ten leaps of 120 cover at most 1200 of it, so it is the limit on
  // steps that ends this blink.
  bolt->_waypoints = {{0, 5000}};
  // Cleared here so that the check after the loop shows the blink itself setting it.
  bolt->_atTarget = false;
  for (int step = 1; step <= 10; ++step) {
    blink->tick(1);
    // The leap is measured from the bolt's own y, not from the previous _tmpPoint, so the same
    // difference of 120 holds at each step.
    EXPECT_DOUBLE_EQ(bolt->_tmpPoint->y, bolt->y() + 120) << "step " << step;
  }
  EXPECT_FALSE(blink->isBlinking());
  EXPECT_TRUE(bolt->isTargetable());
  EXPECT_TRUE(bolt->_atTarget);
  EXPECT_EQ(bolt->_graphicMC->alpha(), 1);
}

TEST_F(RebalancedKindsTest, ABlinkEndsAtOnceWithoutAPathOrOnThePathsEnd) {
  for (bool onTheEnd : {false, true}) {
    SCOPED_TRACE(onTheEnd ? "on the end" : "no path");
    auto bolt = kind("C3", false, {0, 0});
    auto* blink = find<BlinkOnAttack>(bolt);
    building(BASE::_buildingsAll(), "silo", {0, 120});
    // Three attacks are enough here: with no target given, no building is ruled out and the lone
    // silo can be the goal.
    for (int attack = 0; attack < 3; ++attack) creepOf(bolt).attacked(nullptr, -10);
    ASSERT_TRUE(blink->isBlinking());
    bolt->_hasPath = onTheEnd;
    bolt->_waypoints.clear();
    // The only waypoint is the bolt's own position, so the distance left is zero and there is no
    // direction to leap in.
    if (onTheEnd) bolt->_waypoints = {{bolt->x(), bolt->y()}};
    // A copy, since the tick could move the point itself.
    const Point before = *bolt->_tmpPoint;
    blink->tick(1);
    EXPECT_FALSE(blink->isBlinking());
    EXPECT_EQ(bolt->_tmpPoint->x, before.x);
    EXPECT_EQ(bolt->_tmpPoint->y, before.y);
    EXPECT_TRUE(bolt->isTargetable());
    // Without this the second pass would find two silos instead of one.
    BASE::_buildingsAll().clear();
  }
}

TEST_F(RebalancedKindsTest, ProjectXGrowsWithEveryBlowAndItsDeathBlastToo) {
  auto projectX = kind("C11", false, {0, 0});
  auto& x = dynamic_cast<ProjectXv2&>(*projectX);
  const double base = x.damage();
  auto victim = sturdy("C1", true, {0, 0});
  // attacked() only tells the attacker about its blow and takes nothing from the victim, as the
  // final health shows. Each call adds 1 to the damage, so fifty calls add 50.
  for (int attack = 0; attack < 50; ++attack) x.attacked(victim.get(), -base);
  EXPECT_EQ(x.damage(), base + 50);
  EXPECT_EQ(x.damageGrowth(), 50);
  kill(x);
  // The blast uses the damage at the time of death, not the one at construction. The acid pool
  // takes no part, because no second has passed yet.
  EXPECT_EQ(victim->health(), 10000 - (base + 50)) << "the blast at its own spot: the grown damage in full";
  ASSERT_TRUE(find<AcidOnDeath>(projectX) == nullptr) << "the components leave the dead owner";
}

TEST_F(RebalancedKindsTest, TheAcidPoolBurnsTheGroundForTenSecondsAndMarksOnce) {
  auto projectX = kind("C11", false, {0, 0});
  // The dead owner lets its components go, while the pool goes on working after the death. This
  // shared pointer keeps the component alive for the ticks and for the last check against its
  // address.
  std::shared_ptr<Component> acidKept = projectX->getComponentByType<AcidOnDeath>()->shared_from_this();
  auto* acid = static_cast<AcidOnDeath*>(acidKept.get());
  auto walker = sturdy("C1", true, {20, 0});
  auto flier = sturdy("C16", true, {0, 20});
  auto marked = sturdy("C2", true, {10, 10});
  // A mark with a dps of 7, unlike any the acid would set itself, so a replaced mark would be
  // noticed.
  auto mark = std::make_shared<AcidStatusEffect>(marked.get(), 7);
  marked->addStatusEffect(mark);
  BFOUNDATION& wall = building(BASE::_buildingsAll(), "wall", {0, 30}, 1, 5000);
  ASSERT_TRUE(find<AOEDamageOnDeath>(projectX));
  find<AOEDamageOnDeath>(projectX)->m_radius = 1;  // only the acid here
  kill(*projectX);
  ASSERT_TRUE(acid->pool());
  // Taken after the death, so that any loss from the blast is left out of the acid's account.
  const double walkerAfterBlast = walker->health(), flierHealth = flier->health();

  // The first pulse takes 100 from the ground monster and from the wall, 5000 to 4900, and gives
  // the walker its mark.
  oneSecond();
  EXPECT_EQ(walker->health(), walkerAfterBlast - 100);
  EXPECT_EQ(flier->health(), flierHealth) << "fliers stand above the acid";
  EXPECT_EQ(wall.health(), 4900);
  EXPECT_NE(walker->getComponentByType<AcidStatusEffect>(), nullptr);
  EXPECT_EQ(flier->getComponentByType<AcidStatusEffect>(), nullptr);
  EXPECT_EQ(marked->getComponentByType<AcidStatusEffect>(), mark.get()) << "no second mark";
  EXPECT_EQ(marked->getComponentByType<AcidStatusEffect>()->dps(), 7);

  moveTo(*walker, {500, 500});  // leaves the pool, keeps its mark
  // Eleven more seconds make twelve in all, two more than the pool lasts, so the wall's total
  // shows that the pulses stop at ten: 5000 - 1000 = 4000.
  for (int s = 2; s <= 12; ++s) oneSecond();
  EXPECT_EQ(walker->health(), walkerAfterBlast - 100);
  EXPECT_NE(walker->getComponentByType<AcidStatusEffect>(), nullptr);
  EXPECT_EQ(wall.health(), 5000 - 10 * 100) << "ten pulses";
  EXPECT_FALSE(acid->pool()) << "dried up";
  // The dried-up pool must leave the list, since the list holds plain pointers and would otherwise
  // keep one to a component that can be destroyed.
  EXPECT_TRUE(std::find(GLOBAL::tickables().begin(), GLOBAL::tickables().end(), acid) == GLOBAL::tickables().end());
}

TEST_F(RebalancedKindsTest, TheZafreetisPartingBurstHurtsItsOwnSideToo) {
  auto owner = sturdy("C1", false, {0, 0});
  // The ability is put on a C1 directly, so the burst is tested without a Zafreetiv2 and its own
  // behaviour.
  owner->addComponent(std::make_shared<AOEHealOnDeath>());
  auto ownSide = sturdy("C1", false, {0, 0});
  auto enemy = sturdy("C1", true, {20, 0});
  // At 400 it is outside the radius of 200 and must keep its full health.
  auto beyond = sturdy("C1", false, {0, 400});
  BFOUNDATION& hall = building(BASE::_buildingsAll(), "townhall", {0, 0}, 14, 1000);
  kill(*owner);
  EXPECT_EQ(ownSide->health(), 10000 - 100) << "a monster of its own side loses health like any other";
  // At distance 20 only a range is checked, some loss but no more than 100, whereas the monster
  // and the hall on the burst's own spot lose the full 100.
  EXPECT_LT(enemy->health(), 10000);
  EXPECT_GE(enemy->health(), 10000 - 100);
  EXPECT_EQ(beyond->health(), 10000);
  EXPECT_EQ(hall.health(), 900);
}

TEST_F(RebalancedKindsTest, TheOctooozeSwellsWithTheShellsItTakesAndFiresThemBackAtItsDeath) {
  academy("C2", 1, 1);
  auto octo = sturdy("C2", false, {0, 0}, 1000);
  ASSERT_NE(find<AbsorbProjectiles>(octo), nullptr);
  // Kept past the death, when the owner lets its components go.
  const auto soak = std::static_pointer_cast<AbsorbProjectiles>(find<AbsorbProjectiles>(octo)->shared_from_this());
  // Speed 12, damage 500, splash 40 and splash flags 7 are all different, so a mix-up in the shell
  // fired back would show in the checks at the end.
  PROJECTILE* shell = PROJECTILES::Spawn({300, 0}, {0, 0}, octo.get(), 12, 500, false, 40, 7);
  ASSERT_NE(shell, nullptr);
  // The shell is passed along with the blow, and that is how the ability knows what to absorb. The
  // blow counts in full as well: 1000 - 500 = 500.
  octo->modifyHealth(-500, shell);
  EXPECT_EQ(octo->health(), 500) << "the shell still strikes";
  EXPECT_EQ(soak->damageAbsorbed(), 500);
  // With 500 absorbed against a maximum health of 1000, the picture stands at one and a half times
  // its size in both directions.
  EXPECT_DOUBLE_EQ(octo->_graphicMC->scaleX(), 1.5);
  EXPECT_DOUBLE_EQ(octo->_graphicMC->scaleY(), 1.5);
  octo->modifyHealth(-10, nullptr);  // another blow is no shell
  ASSERT_EQ(soak->absorbed()->size(), 1u);

  // The original shell is removed before the death, so whatever is found afterwards was fired by
  // the ability from its own record of the shell.
  PROJECTILES::Clear();
  auto defender = sturdy("C1", true, {100, 0});
  const auto clip = octo->_graphicMC;  // the dead owner drops its picture
  kill(*octo);
  EXPECT_DOUBLE_EQ(clip->scaleX(), 1);
  const std::vector<PROJECTILE*> fired = shells();
  // One shell absorbed, one fired: it repeats the recorded values but aims at the enemy nearby
  // instead of at the octoooze.
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0]->_maxSpeed, 12);
  EXPECT_EQ(fired[0]->_damage, 500);
  EXPECT_EQ(fired[0]->_splash, 40);
  EXPECT_EQ(fired[0]->_splashTargetFlags, 7);
  EXPECT_EQ(fired[0]->_target.get(), defender.get());
  EXPECT_FALSE(soak->absorbed()) << "absorbs no more";
}

TEST_F(RebalancedKindsTest, AnOctooozeWithNoTargetNearDropsItsShells) {
  academy("C2", 1, 1);
  auto octo = sturdy("C2", false, {0, 0}, 1000);
  octo->modifyHealth(-100, PROJECTILES::Spawn({300, 0}, {0, 0}, octo.get(), 12, 100));
  // As above, the shell that was absorbed must not be taken for one fired back.
  PROJECTILES::Clear();
  // The only enemy stands 800 away, too far to be chosen, so the death leaves no shell in flight.
  auto farDefender = sturdy("C1", true, {0, 800});
  kill(*octo);
  EXPECT_TRUE(shells().empty());
}

TEST_F(RebalancedKindsTest, APoweredIchiTauntsTheTowersWithin500Only) {
  academy("C6", 1, 1);
  auto ichi = kind("C6", false, {0, 0});
  // The building is asked for as a BTOWER because the check needs its _target. This one is 300
  // away, inside the taunt's 500, and the next is 700 away, outside it.
  BTOWER& near = building<BTOWER>(BASE::_buildingsAll(), "tower", {300, 0});
  BTOWER& far = building<BTOWER>(BASE::_buildingsAll(), "tower", {0, 700});
  BFOUNDATION& hall = building(BASE::_buildingsAll(), "townhall", {100, 0});
  (void)hall;  // not a tower: nothing to call
  // The towers are turned by the tick, so a tower gets its new target only when the ability next
  // runs.
  find<TowerTaunt>(ichi)->tick(1);
  EXPECT_EQ(near._target.get(), ichi.get());
  EXPECT_EQ(far._target.get(), nullptr);
  // Unpowered, it taunts nothing.
  academy("C6", 1, 0);
  EXPECT_EQ(find<TowerTaunt>(kind("C6", false, {300, 10})), nullptr);
}

}  // namespace
}  // namespace qf
