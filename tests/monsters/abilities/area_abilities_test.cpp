// The abilities that blast, enrage, buff loot, poison, bounce shots and split: their blasts'
// fall-off and recharge, the rage and its aura, the timed wrapper, the loot aura's cadence,
// stacking venom and the split on death.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/MonsterArena.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "monsters/components/abilities/AOEDamageOnAttack.hpp"
#include "monsters/components/abilities/AOEDamageOnAttackOncePerTarget.hpp"
#include "monsters/components/abilities/AOEDamageOnDeath.hpp"
#include "monsters/components/abilities/AOEEnrage.hpp"
#include "monsters/components/abilities/BanditoAOEDamageSpin.hpp"
#include "monsters/components/abilities/DeathSplit.hpp"
#include "monsters/components/abilities/Enrage.hpp"
#include "monsters/components/abilities/GlavesOnAttack.hpp"
#include "monsters/components/abilities/LootingMultiplier.hpp"
#include "monsters/components/abilities/PoisonOnAttack.hpp"
#include "monsters/components/abilities/ProximityLootBuff.hpp"
#include "monsters/components/abilities/TemporaryComponent.hpp"
#include "monsters/components/modifiers/MonsterOverdrives.hpp"
#include "monsters/components/statusEffects/CStatusEffect.hpp"
#include "monsters/creep_fixture.hpp"
#include "platform/core/random.hpp"
#include "projectiles/FIREBALL.hpp"
#include "projectiles/PROJECTILE.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/debug/Console.hpp"

namespace qf {
namespace {

// Builds monsters at measured distances, attaches one ability to one of them, drives it by a
// strike, a tick or a death, and compares the outcome with worked numbers. The tests share global
// state: the targeting set-up, the game clock, the players' upgrade records and the creep and
// creature registries. Loops that run several cases therefore initialise targeting again before
// making their monsters. Abilities are mostly called directly through the pointer kept from
// attaching them, so no walking or aiming is involved.
constexpr std::int32_t kDefenders = Targeting::k_TARGETS_DEFENDERS;
constexpr std::int32_t kAttackers = Targeting::k_TARGETS_ATTACKERS;
constexpr std::int32_t kGround = Targeting::k_TARGETS_GROUND;
constexpr std::int32_t kBuildings = Targeting::k_TARGETS_BUILDINGS;
// What the blasting kinds hand an attacker's ability.
constexpr std::int32_t kBlastFlags = kBuildings | kGround | kDefenders;

class AreaAbilitiesTest : public test::CreepTest {
 protected:
  // The screen point of a flat yard point, unrounded: targeting measures monsters in flat
  // units.
  static Point flat(double x, double y = 0) { return {x - y, (x + y) / 2}; }

  // A monster of the side at a flat point, with plenty of health.
  std::unique_ptr<MonsterBase> standing(double flatX, bool friendly, double flatY = 0) {
    // With 10000 health a target outlives the largest blast here, 2400, so the loss read back is
    // the full damage and not cut short by a death.
    return monster(10000, 10000, friendly, flat(flatX, flatY));
  }
  // Counts everything lost since the monster was at full health, so a test with several strikes
  // takes a reading before each one and subtracts it.
  static double lost(const MonsterBase& m) { return m.maxHealth() - m.health(); }

  // An attacking monster of the id whose academy record holds the power level.
  std::unique_ptr<MonsterBase> powered(const std::string& id, int level, double damage) {
    // The level lives in the attacking player's record for the id, not in the monster. It is
    // written before the monster is made, so an ability that reads it when attached finds it
    // there.
    GLOBAL::attackingPlayer()->m_upgrades[id].powerup = level;
    auto m = standing(0, false);
    m->_creatureID = id;
    m->damageProperty->setValue(damage);
    return m;
  }

  // The ability is shared between the monster and the test. The returned pointer lets a test call
  // it directly, take it off, and still hold it after the monster has let it go.
  template <class T, class... Args>
  static std::shared_ptr<T> attach(MonsterBase& m, Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    m.addComponent(c);
    return c;
  }
};

// --- blasts ---

struct BlastCase {
  const char* strike;
  double amount;  // what the struck target's health change answered
  double expected[4];  // lost at flat distances 0, 30, 55 and 61
};

TEST_F(AreaAbilitiesTest, AStrikeBlastsItsMagnitudeFallingOffToAFifthWithinTheRadius) {
  // The share falls in a line from the full amount at the centre and is held at a fifth near the
  // edge. With radius 60 and 300 dealt, distance 30 gives 1 - 30/60 = 0.5, or 150. Distance 55
  // would give 0.08, so the floor of 0.2 makes it 60. Distance 61 is outside and loses nothing.
  const BlastCase cases[] = {
      {"a melee blow taking 300 from a monster", -300, {300, 150, 60, 0}},
      {"a blow dealing 300 to a building", 300, {300, 150, 60, 0}},
      {"a strike that launched a shot", 0, {0, 0, 0, 0}},
  };
  for (const BlastCase& c : cases) {
    Targeting::init();
    auto owner = standing(0, false);
    auto blast = attach<AOEDamageOnAttack>(*owner, 60, kBlastFlags);
    std::vector<std::unique_ptr<MonsterBase>> targets;
    for (double d : {0.0, 30.0, 55.0, 61.0}) targets.push_back(standing(d, true));
    // Monsters report damage as a negative change and buildings as a positive one, so the blast
    // must use the size of the amount and ignore its sign. An amount of 0 blasts nobody.
    blast->onAttack(targets.front().get(), c.amount);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lost(*targets[i]), c.expected[i]) << c.strike << ", target " << i;
    EXPECT_EQ(lost(*owner), 0) << "its own side is never blasted";
  }
}

TEST_F(AreaAbilitiesTest, ABlastKeepsTheNearestTargetsAndNeedsASideOrTheBuildingBit) {
  struct Case {
    std::int32_t flags;
    std::uint32_t maxTargets;
    double expected[3];  // lost at flat distances 10, 20 and 40
  };
  // Radius 100 and 500 dealt: distance 10 leaves 0.9, or 450, distance 20 leaves 400 and distance
  // 40 leaves 300.
  const Case cases[] = {
      {kBlastFlags, 1, {450, 0, 0}},  // a powered-up Fink at level 1: the nearest only
      {kBlastFlags, 2, {450, 400, 0}},
      {kBlastFlags, AOEDamage::kNoTargetLimit, {450, 400, 300}},
      {kGround, AOEDamage::kNoTargetLimit, {0, 0, 0}},  // neither a side bit nor buildings
  };
  for (const Case& c : cases) {
    Targeting::init();
    auto owner = standing(0, false);
    auto blast = attach<AOEDamageOnAttack>(*owner, 100, c.flags, c.maxTargets);
    std::vector<std::unique_ptr<MonsterBase>> targets;
    // The farthest is made first, so a limit that kept targets in order of creation would pick the
    // wrong one. The order here is why the checks below read indices 1, 2 and 0.
    for (double d : {40.0, 10.0, 20.0}) targets.push_back(standing(d, true));
    // No struck target is given, so the distances can be measured from the owner alone.
    blast->onAttack(nullptr, -500);
    EXPECT_EQ(lost(*targets[1]), c.expected[0]) << c.maxTargets << " targets, flags " << c.flags;
    EXPECT_EQ(lost(*targets[2]), c.expected[1]) << c.maxTargets << " targets, flags " << c.flags;
    EXPECT_EQ(lost(*targets[0]), c.expected[2]) << c.maxTargets << " targets, flags " << c.flags;
  }
}

TEST_F(AreaAbilitiesTest, TheRechargeNeedsTheClockStrictlyPastIt) {
  struct Case {
    std::int32_t recharge;
    std::vector<std::int64_t> strikes;  // game-clock seconds
    std::vector<bool> blasts;
  };
  // The time since the last blast must be greater than the recharge. With 3 and a blast at 1000,
  // the strike at 1003 is refused and the one at 1004 goes through. The refused strikes do not
  // restart the wait. With 0 a second strike within the same second is still refused.
  const Case cases[] = {
      {0, {1000, 1000, 1001, 1001, 1002}, {true, false, true, false, true}},
      {3, {1000, 1002, 1003, 1004, 1004}, {true, false, false, true, false}},
  };
  for (const Case& c : cases) {
    Targeting::init();
    auto owner = standing(0, false);
    auto blast = attach<AOEDamageOnAttack>(*owner, 60, kBlastFlags, AOEDamage::kNoTargetLimit, c.recharge);
    auto target = standing(0, true);
    for (std::size_t i = 0; i < c.strikes.size(); ++i) {
      GLOBAL::t() = c.strikes[i];
      const double before = lost(*target);
      // The target stands on the owner, so a blast that goes off takes the full 10.
      blast->onAttack(target.get(), -10);
      EXPECT_EQ(lost(*target) - before, c.blasts[i] ? 10 : 0)
          << "recharge " << c.recharge << ", strike " << i << " at " << c.strikes[i];
    }
  }
}

TEST_F(AreaAbilitiesTest, TheBurrowersBlastHitsEachTargetOnceUntilItMovesOn) {
  auto owner = standing(0, false);
  auto blast = attach<AOEDamageOnAttackOncePerTarget>(*owner, 100, kBlastFlags, 2.0);
  // The witness stands at the centre and shows whether a blast went off. The buildings are far
  // outside the radius and matter only as the target being struck.
  auto witness = standing(0, true);
  BFOUNDATION& first = building(BASE::_buildingsAll(), "resource", {500, 500}, 1, 100000);
  BFOUNDATION& second = building(BASE::_buildingsAll(), "resource", {600, 500}, 1, 100000);
  const auto strike = [&](BFOUNDATION& b) {
    GLOBAL::t() += 1;  // never held back by the recharge
    const double before = lost(*witness);
    blast->onAttack(&b, 40);
    return lost(*witness) - before;
  };
  // 40 times 2.0 at distance 0.
  EXPECT_EQ(strike(first), 80) << "the strike's magnitude times the multiplier";
  // The clock moves on before each of these strikes, so the recharge cannot be what holds them
  // back: the repeated target is.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(strike(first), 0) << "strike " << i + 2 << " on the first building";
  EXPECT_EQ(strike(second), 80);
  EXPECT_EQ(strike(second), 0);
  // Just the latest target is remembered, not every one already hit, so striking the second
  // building frees the first.
  EXPECT_EQ(strike(first), 80) << "a return to the first blasts again";
}

TEST_F(AreaAbilitiesTest, TheDeathBlastTakesThePowerLevelAtTheMomentOfDeath) {
  for (int level : {0, 2}) {
    Targeting::init();
    // Built at level 0 in both rounds, so a level copied at construction would give 1200 each time
    // instead of 2400 for level 2.
    auto owner = powered("C11", 0, 1200);
    attach<AOEDamageOnDeath>(*owner, 60, kBlastFlags);
    auto near = standing(0, true);
    EXPECT_EQ(lost(*near), 0);
    GLOBAL::attackingPlayer()->m_upgrades["C11"].powerup = level;  // raised after it was built
    owner->setHealth(0);
    owner->die();
    EXPECT_EQ(lost(*near), 1200 * (1 + level * 0.5)) << "power level " << level;
    // Dying also takes every component off the monster, the blast included, and it must have gone
    // off before that.
    EXPECT_TRUE(owner->_components.empty());
  }
}

TEST_F(AreaAbilitiesTest, ADeathBlastTakenOffBeforeTheDeathDoesNothing) {
  auto owner = powered("C11", 0, 1200);
  auto blast = attach<AOEDamageOnDeath>(*owner, 60, kBlastFlags);
  auto near = standing(0, true);
  // The test still holds the blast, so it is not destroyed here. Its silence at the death has to
  // come from the removal itself.
  owner->removeComponent(blast.get());
  owner->setHealth(0);
  owner->die();
  EXPECT_EQ(lost(*near), 0);
}

TEST_F(AreaAbilitiesTest, TheSpinHitsMonstersButNeverBuildings) {
  auto owner = standing(0, false);
  auto spin = attach<BanditoAOEDamageSpin>(*owner, 60, kBlastFlags);
  // The building bit was passed in and must be gone once the spin is attached.
  EXPECT_EQ(spin->m_targetFlags, kGround | kDefenders);
  auto near = standing(10, true);
  // Well inside the radius of 60 and also the struck target, so nothing but the missing building
  // bit spares it.
  BFOUNDATION& b = building(BASE::_buildingsAll(), "resource", {5, 0}, 1, 1000);
  spin->onAttack(&b, 100);
  EXPECT_GT(lost(*near), 0);
  EXPECT_EQ(b.health(), 1000);
}

TEST_F(AreaAbilitiesTest, TheSpinDividesTheRawAttackDelayOnce) {
  // Raw 60 under the speed overdrive reads 40. A powered-up Bandito at level 2 strikes
  // twice as fast: raw 30 reading 20, not the overdrive's divisor applied twice (13.3).
  for (int level : {0, 2}) {
    auto owner = powered("C7", level, 100);
    owner->attackDelayProperty->setValue(60);
    // The overdrive goes on before the spin is attached, so the spin meets a delay that already
    // reads 40. It must divide the raw 60: dividing the reading would store 20, which the
    // overdrive would then cut to 13.3.
    owner->attackDelayProperty->addModifier(HyperSpeed::k_attackSpeedModifier());
    attach<BanditoAOEDamageSpin>(*owner, 60, kBlastFlags);
    EXPECT_DOUBLE_EQ(owner->attackDelayProperty->rawValue(), 60 / (1 + level * 0.5)) << "level " << level;
    EXPECT_DOUBLE_EQ(owner->attackDelay(), 40 / (1 + level * 0.5)) << "level " << level;
  }
}

// --- rage ---

TEST_F(AreaAbilitiesTest, ARageChangesSpeedDelayAndArmourAndGoesWithoutTrace) {
  struct Case {
    double speed, armour;
    double movesAt, strikesEvery, armourReads;
  };
  // The speed multiplier of 2 doubles the move speed from 2 to 4 and halves the delay from 60 to
  // 30. The monster starts with no armour, so the 0.5 is read back as it stands.
  const Case cases[] = {
      {2, 0.5, 4, 30, 0.5},
      // A raid's rage: an armour multiplier of 0 is invalid and leaves armour alone, where
      // its stand-in multiple of 1 would make an unarmoured monster unkillable.
      {2, 0, 4, 30, 0},
  };
  for (const Case& c : cases) {
    auto m = standing(0, false);
    m->moveSpeedProperty->setValue(2);
    m->attackDelayProperty->setValue(60);
    auto rage = attach<Enrage>(*m, c.speed, c.armour);
    EXPECT_DOUBLE_EQ(m->moveSpeed(), c.movesAt);
    EXPECT_DOUBLE_EQ(m->attackDelay(), c.strikesEvery);
    EXPECT_DOUBLE_EQ(m->armor(), c.armourReads) << "armour multiplier " << c.armour;
    // The rage adds one colour filter, which has to go with it when it is removed.
    ASSERT_EQ(m->m_filters.size(), 1u);
    EXPECT_EQ(m->m_filters.front()->color, 0xFF32FFu);
    m->removeComponent(rage.get());
    EXPECT_DOUBLE_EQ(m->moveSpeed(), 2);
    EXPECT_DOUBLE_EQ(m->attackDelay(), 60);
    EXPECT_DOUBLE_EQ(m->armor(), 0);
    EXPECT_TRUE(m->m_filters.empty());
  }
}

TEST_F(AreaAbilitiesTest, AnAuraEnragesItsOwnSideInRangeOnlyWhileItsOwnerFights) {
  // A test owner in the champion's place: an attacker in a battle behaviour.
  auto owner = standing(0, false);
  owner->_behaviour = Behaviour::Attack;
  auto aura = attach<AOEEnrage>(*owner, 250, 2.0, 0.5);
  auto mate = standing(100, false);
  auto enemy = standing(100, true);
  // Looks the rage up by type, whatever name it is filed under.
  const auto enraged = [](const MonsterBase& m) { return m.getComponentByType<Enrage>() != nullptr; };

  // The aura works from its owner's tick. Moves and changes of behaviour below show on others at
  // the next tick, not at once.
  owner->tick();
  EXPECT_TRUE(enraged(*mate));
  EXPECT_EQ(mate->getComponentByName(aura->name), mate->getComponentByType<Enrage>()) << "filed under the aura's name";
  EXPECT_FALSE(enraged(*enemy));
  EXPECT_FALSE(enraged(*owner));
  owner->tick();
  // The rage is included in the 4; a second one from the second tick would make it 5.
  EXPECT_EQ(mate->_components.size(), 4u) << "one rage, however many steps";

  // 260 is just past the radius of 250.
  moveTo(*mate, flat(260));
  owner->tick();
  EXPECT_FALSE(enraged(*mate)) << "it left the radius";
  moveTo(*mate, flat(100));
  owner->tick();
  EXPECT_TRUE(enraged(*mate));

  owner->_behaviour = Behaviour::Retreat;
  owner->tick();
  EXPECT_FALSE(enraged(*mate)) << "the owner stopped fighting";
  owner->_behaviour = Behaviour::Attack;
  owner->tick();
  EXPECT_TRUE(enraged(*mate));
  owner->removeComponent(aura.get());
  // No tick comes between the removal and this check, so the removal itself must strip the rage.
  EXPECT_FALSE(enraged(*mate)) << "the aura strips what it gave when it goes";
}

TEST_F(AreaAbilitiesTest, UnnamedAurasShareOneRageWhichTheAuraThatGaveItTakesBack) {
  auto left = standing(0, false);
  auto right = standing(400, false);
  left->_behaviour = right->_behaviour = Behaviour::Attack;
  auto leftAura = attach<AOEEnrage>(*left, 250, 2.0, 0.5);
  auto rightAura = attach<AOEEnrage>(*right, 250, 2.0, 0.5);
  // A rage is filed under the name of the aura that gave it. With equal names, the second aura
  // finds one already there and adds none.
  ASSERT_EQ(leftAura->name, rightAura->name);
  auto mate = standing(200, false);  // within both radii
  // The left aura ticks first and so becomes the giver, which the second half of the test depends
  // on.
  left->tick();
  right->tick();
  int rages = 0;
  // Counted by hand, because a lookup by type answers with a single component and could not show a
  // second.
  for (const ComponentPtr& c : mate->_components) rages += dynamic_cast<Enrage*>(c.get()) != nullptr;
  EXPECT_EQ(rages, 1);
  // Nearer the right one, out of the left one's radius: the left aura gave the rage and
  // takes it; the right one gives a new rage on its next step.
  moveTo(*mate, flat(300));
  left->tick();
  EXPECT_EQ(mate->getComponentByType<Enrage>(), nullptr);
  right->tick();
  EXPECT_NE(mate->getComponentByType<Enrage>(), nullptr);
}

TEST_F(AreaAbilitiesTest, ATimedRageEndsOnTheFirstStepTheClockReachesItsEnd) {
  // Set before the wrapper is made, so its 30 seconds run out at 1030: still raging at 1029, over
  // at 1030.
  GLOBAL::t() = 1000;
  auto m = standing(0, false);
  auto rage = std::make_shared<Enrage>(2, 0.5);
  auto timed = attach<TemporaryComponent>(*m, rage, 30.0);
  // Just the wrapper was added to the monster; it must pass the monster on to the rage it carries.
  EXPECT_EQ(rage->owner, m.get());
  for (std::int64_t t : {1000, 1015, 1029}) {
    GLOBAL::t() = t;
    m->tick();
    EXPECT_EQ(m->getComponentByType<Enrage>(), rage.get()) << "at " << t;
  }
  GLOBAL::t() = 1030;
  m->tick();
  EXPECT_EQ(m->getComponentByType<Enrage>(), nullptr);
  // The wrapper leaves together with what it wrapped.
  EXPECT_EQ(m->getComponentByType<TemporaryComponent>(), nullptr);
  EXPECT_DOUBLE_EQ(m->armor(), 0);
}

TEST_F(AreaAbilitiesTest, AWrapperOfASecondOrLessWarnsAndStillWorks) {
  GLOBAL::_aiDesignMode() = true;
  for (double seconds : {2.0, 1.0}) {
    // The console keeps its lines across the rounds, so a line counts as this round's only if the
    // total grew. That also guards the call to back() against an empty list.
    const std::size_t linesBefore = Console::lines().size();
    auto m = standing(0, false);
    auto timed = attach<TemporaryComponent>(*m, std::make_shared<Enrage>(2, 0.5), seconds);
    const bool warned = Console::lines().size() > linesBefore &&
                        Console::lines().back().text.find("that will be instatly removed... why would you do that?") !=
                            std::string::npos;
    // Exactly one second still warns, two seconds do not.
    EXPECT_EQ(warned, seconds <= 1) << seconds << " s";
    EXPECT_NE(m->getComponentByType<Enrage>(), nullptr);
  }
}

// --- loot ---

class LootAuraTest : public AreaAbilitiesTest {
 protected:
  // The champion's buff and radius are set before the ability is attached, because the squared
  // radius is worked out by then, ahead of any step.
  void SetUp() override {
    AreaAbilitiesTest::SetUp();
    ChampionArgs args;
    args.type = 5;
    args.behaviour = "attack";
    champion = std::make_unique<ChampionBase>(args);
    champion->_buff = 0.5;
    champion->_buffRadius = 100.4;  // squared and rounded: 10080
    buff = attach<ProximityLootBuff>(*champion);
    // The high key stays clear of the small ones handed out to the attackers.
    CREEPS::_creeps()[1000] = champion.get();
  }
  // The registry holds plain pointers, so it is emptied before the monsters it points at are
  // destroyed, and all of this comes before the base fixture is torn down.
  void TearDown() override {
    CREEPS::_creeps().clear();
    kept.clear();
    champion.reset();
    AreaAbilitiesTest::TearDown();
  }
  // An attacker in the registry at a distance from the champion.
  MonsterBase* attackerAt(double distance) {
    // This aura measures between screen points, so the distance is used as it is and not turned by
    // the flat helper.
    auto m = monster(100, 100, false, {distance, 0});
    MonsterBase* raw = m.get();
    // The champion already fills one place, so the first attacker gets key 2 and the next 3.
    CREEPS::_creeps()[static_cast<int>(CREEPS::_creeps().size()) + 1] = raw;
    kept.push_back(std::move(m));
    return raw;
  }
  // Sets the frame by hand and ticks the ability alone, so the test chooses which steps fall on
  // the cadence of 50.
  void stepAt(int frame) {
    champion->_frameNumber = frame;
    buff->tick();
  }
  std::unique_ptr<ChampionBase> champion;
  std::shared_ptr<ProximityLootBuff> buff;
  std::vector<std::unique_ptr<MonsterBase>> kept;
};

TEST_F(LootAuraTest, TheLootAuraBuffsEveryFiftiethStepWhileTheChampionAttacksOrBounces) {
  EXPECT_EQ(buff->_radiusSqrd, 10080);
  // 100 squared is 10000, within 10080; 101 squared is 10201, outside it.
  MonsterBase* near = attackerAt(100);
  MonsterBase* far = attackerAt(101);
  stepAt(49);
  EXPECT_DOUBLE_EQ(near->lootingMultiplier(), 0.5) << "off the cadence";
  champion->_behaviour = Behaviour::Defend;
  stepAt(50);
  EXPECT_DOUBLE_EQ(near->lootingMultiplier(), 0.5) << "not while it defends";
  champion->_behaviour = Behaviour::Bounce;
  stepAt(50);
  EXPECT_DOUBLE_EQ(near->lootingMultiplier(), 2) << "0.5 + (1 + buff)";
  EXPECT_EQ(near->m_filters.front()->color, 0x55FF21u);
  EXPECT_DOUBLE_EQ(far->lootingMultiplier(), 0.5);
  EXPECT_DOUBLE_EQ(champion->lootingMultiplier(), 2) << "never the champion itself: its own 2 only";
  // A step on the cadence with the bonus already there: adding it again would read 3.5.
  stepAt(100);
  EXPECT_DOUBLE_EQ(near->lootingMultiplier(), 2) << "never a second bonus";

  moveTo(*near, {150, 0});
  stepAt(120);
  EXPECT_DOUBLE_EQ(near->lootingMultiplier(), 2) << "out of range, but off the cadence";
  // The first step on the cadence since the move, so the bonus and its filter come off here.
  stepAt(150);
  EXPECT_DOUBLE_EQ(near->lootingMultiplier(), 0.5);
  EXPECT_TRUE(near->m_filters.empty());
}

TEST_F(LootAuraTest, ABonusFromElsewhereIsNeitherDoubledNorTakenAndLeavingKeepsTheNear) {
  MonsterBase* other = attackerAt(10);
  // Given before the aura's first step, so the aura finds a bonus that is not its own: 0.5 + 3 =
  // 3.5, with nothing added.
  auto elsewhere = attach<LootingMultiplier>(*other, 3.0);
  MonsterBase* near = attackerAt(20);
  MonsterBase* going = attackerAt(30);
  // Frame 0 counts as on the cadence.
  stepAt(0);
  EXPECT_DOUBLE_EQ(other->lootingMultiplier(), 3.5);
  EXPECT_DOUBLE_EQ(near->lootingMultiplier(), 2);
  // The two are the near and the going one. The monster with the foreign bonus is not listed, so
  // the aura will not take that bonus away later.
  EXPECT_EQ(buff->m_buddiesInRange.size(), 2u);
  // No step follows the move, so the distance has to be measured again when the ability is
  // removed.
  moveTo(*going, {500, 0});
  champion->removeComponent(buff.get());
  EXPECT_DOUBLE_EQ(going->lootingMultiplier(), 0.5) << "out of range when the champion left";
  EXPECT_DOUBLE_EQ(near->lootingMultiplier(), 2) << "still near: kept until it dies";
  EXPECT_EQ(buff->_championOwner, nullptr);
}

TEST_F(AreaAbilitiesTest, ALootBonusOnAMonsterWithoutALootPropertyChangesNothing) {
  auto m = standing(0, false);
  // Without the property there is nothing to multiply, so the bonus must not leave its filter
  // either, and taking it off must cope with having added nothing.
  m->removeComponent(m->getComponentByName(MonsterBase::k_LOOT_PROPERTY));
  auto bonus = attach<LootingMultiplier>(*m, 2.0);
  EXPECT_TRUE(m->m_filters.empty());
  m->removeComponent(bonus.get());
  EXPECT_TRUE(m->m_filters.empty());
}

// --- strikes ---

TEST_F(AreaAbilitiesTest, ThreePoisoningStrikesGiveOneVenomOfThreeStacks) {
  auto fang = powered("C8", 2, 100);
  auto poison = attach<PoisonOnAttack>(*fang);
  // Attaching also enters the ability among the monster's strike components.
  EXPECT_EQ(fang->_attackComponents.size(), 1u);
  auto victim = standing(10, true);
  for (int i = 0; i < 3; ++i) poison->onAttack(victim.get(), -100);
  auto* venom = victim->getComponentByType<DOTEffect>();
  ASSERT_NE(venom, nullptr);
  EXPECT_EQ(venom->stacks(), 3);
  // Each strike adds a stack of 20 to the same venom instead of a venom of its own.
  EXPECT_DOUBLE_EQ(venom->dps(), 60) << "three times 100 x 2 x 0.1";
  const double before = victim->health();
  // Forty ticks take 60, one second's worth of the venom's damage.
  for (int i = 0; i < 40; ++i) victim->tick();
  EXPECT_EQ(before - victim->health(), 60);

  BFOUNDATION& b = building(BASE::_buildingsAll(), "resource", {500, 500}, 1, 1000);
  EXPECT_EQ(poison->onAttack(&b, 100), 0) << "a building is not poisoned, and nothing breaks";
}

TEST_F(AreaAbilitiesTest, GlaivesSetTheBounceCountOfAHomingShotOnly) {
  auto teratorn = standing(0, false);
  auto glaives = attach<GlavesOnAttack>(*teratorn, 3u);
  BFOUNDATION& b = building(BASE::_buildingsAll(), "resource", {500, 500}, 1, 1000);
  FIREBALL fireball;
  PROJECTILE shell;
  // The homing shot takes the count of 3, while the plain projectile struck with next keeps its 0.
  glaives->onAttack(&b, 0, &fireball);
  glaives->onAttack(&b, 0, &shell);
  glaives->onAttack(&b, 100, nullptr);  // a melee blow launches nothing
  EXPECT_EQ(fireball._glaves, 3);
  EXPECT_EQ(shell._glaves, 0);
}

// --- the split ---

class SplitTest : public AreaAbilitiesTest {
 protected:
  void SetUp() override {
    AreaAbilitiesTest::SetUp();
    CreatureRow parent;
    parent.id = "C17";
    // One entry for each level, starting at level 1: level 1 leaves two children and level 6
    // leaves five.
    parent.props = {{"health", {100}}, {"splits", {2, 2, 3, 3, 4, 5}}};
    CREATURELOCKER::_mainCreatures().put("C17", parent);
    CreatureRow child;
    child.id = "C18";
    child.props = {{"health", {50}}, {"speed", {2}}};
    CREATURELOCKER::_mainCreatures().put("C18", child);
    // A set seed makes the children's random places the same in every run, so the checks on them
    // cannot pass or fail by chance.
    resetRandomStreams(7);
  }
  // A splitting monster that dies where it stands.
  std::unique_ptr<MonsterBase> splitter(bool friendly, const std::string& behaviour, Point at) {
    auto m = monster(100, 100, friendly, at);
    m->_creatureID = "C17";
    m->_behaviour = behaviour;
    // The split is given the monster when it is constructed as well as being added to it, since it
    // listens for the death from construction on.
    m->addComponent(std::make_shared<DeathSplit>(m.get(), "C18"));
    return m;
  }
  static void kill(MonsterBase& m) {
    m.setHealth(0);
    m.die();
  }
};

TEST_F(SplitTest, ADefenderAtLevelSixLeavesFiveDisposableDefendersAroundWhereItDied) {
  // A defender's level is read from the home player's record; the attacker's case below sets the
  // attacking player's.
  GLOBAL::player()->m_upgrades["C17"].level = 6;
  const Point at{300, 200};
  auto parent = splitter(true, "defend", at);
  kill(*parent);
  // The children of a defender go into the creature registry and those of an attacker into the
  // creep registry, so each test also checks that the other one stays empty.
  ASSERT_EQ(CREATURES::_creatures().size(), 5u);
  for (const auto& [id, child] : CREATURES::_creatures()) {
    EXPECT_EQ(child->_creatureID, "C18");
    EXPECT_TRUE(child->isDisposable);
    EXPECT_TRUE(child->_friendly);
    EXPECT_EQ(child->_behaviour, Behaviour::Defend);
    // The scatter is bounded on each axis separately, up to 60 either way from the place of death.
    EXPECT_LE(std::abs(child->x() - at.x), 60) << "child " << id;
    EXPECT_LE(std::abs(child->y() - at.y), 60) << "child " << id;
  }
  EXPECT_TRUE(CREEPS::_creeps().empty());
}

TEST_F(SplitTest, AnAttackerLeavesDisposableAttackersThatBounceIn) {
  GLOBAL::attackingPlayer()->m_upgrades["C17"].level = 1;
  auto parent = splitter(false, "attack", {0, 0});
  kill(*parent);
  ASSERT_EQ(CREEPS::_creeps().size(), 2u);
  std::vector<Point> places;
  for (const auto& [id, child] : CREEPS::_creeps()) {
    EXPECT_TRUE(child->isDisposable);
    EXPECT_FALSE(child->_friendly);
    EXPECT_EQ(child->_creatureID, "C18");
    places.push_back({child->x(), child->y()});
  }
  // One random place shared by both children would make these equal.
  EXPECT_FALSE(places[0].x == places[1].x && places[0].y == places[1].y) << "each child drawn afresh";
  EXPECT_TRUE(CREATURES::_creatures().empty());
}

TEST_F(SplitTest, ItListensFromConstructionAndNoLongerOnceItIsGone) {
  GLOBAL::attackingPlayer()->m_upgrades["C17"].level = 1;
  // Never registered: the split still follows the monster's death.
  auto loose = monster(100, 100, false, {0, 0});
  loose->_creatureID = "C17";
  // Held by this pointer alone and not added to the monster, so its own subscription is what
  // brings the two children.
  auto split = std::make_shared<DeathSplit>(loose.get(), "C18");
  kill(*loose);
  EXPECT_EQ(CREEPS::_creeps().size(), 2u);

  // Dropped before the death: nothing splits, nothing dangles.
  auto other = monster(100, 100, false, {0, 0});
  other->_creatureID = "C17";
  std::make_shared<DeathSplit>(other.get(), "C18").reset();
  kill(*other);
  // Still the two from the first death. A listener left behind by the dropped split would have
  // raised this to four, or called into a destroyed object.
  EXPECT_EQ(CREEPS::_creeps().size(), 2u);
}

}  // namespace
}  // namespace qf
