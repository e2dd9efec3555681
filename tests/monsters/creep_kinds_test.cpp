// The monster kinds against the real creature table: which class each id builds, the
// abilities a kind takes at construction with and without the lab's power-up, and the kinds'
// own ranged attacks, sprites and death.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kinds_fixture.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/CreepClasses.hpp"
#include "monsters/components/abilities/AOEDamageOnAttack.hpp"
#include "monsters/components/abilities/AOEDamageOnAttackOncePerTarget.hpp"
#include "monsters/components/abilities/AOEDamageOnDeath.hpp"
#include "monsters/components/abilities/BanditoAOEDamageSpin.hpp"
#include "monsters/components/abilities/Blink.hpp"
#include "monsters/components/abilities/DIVERockets.hpp"
#include "monsters/components/abilities/DeathSplit.hpp"
#include "monsters/components/abilities/GlavesOnAttack.hpp"
#include "monsters/components/abilities/Invisibility.hpp"
#include "monsters/components/abilities/PoisonOnAttack.hpp"
#include "monsters/components/abilities/RezghulResurrectAttack.hpp"
#include "monsters/creeps/Bandito.hpp"
#include "monsters/creeps/Rezghul.hpp"
#include "monsters/creeps/Zafreeti.hpp"
#include "pathing/Targeting.hpp"
#include "projectiles/FIREBALLS.hpp"
#include "projectiles/Projectilev2.hpp"

namespace qf {
namespace {

// Builds creatures with kind after academy has set the lab's level and power-up for the id, then
// reads components, flags and projectiles off the result. That order matters, because abilities
// are chosen during construction and a later academy call leaves a living monster unchanged.
// Fireballs, missiles and magma land in the shared FIREBALLS state, which the tests empty before
// they count; the Rezghul's shots come back as Projectilev2 and are ticked by hand. The mask below
// joins buildings, ground and defenders, with no flag for fliers, and is compared as a whole with
// the masks of the blasts.
constexpr std::int32_t kBlastAtDefenders =
    Targeting::k_TARGETS_BUILDINGS | Targeting::k_TARGETS_GROUND | Targeting::k_TARGETS_DEFENDERS;

class CreepKindsTest : public test::KindsTest {
 protected:
  // One step of the per-step tickables, from the last registered to the first.
  static void tickFast() {
    // Walks a copy, because a tick may register or remove tickables and would upset iterators into
    // the live list. An entry added during the pass waits for the next one.
    const hub::Tickables now = GLOBAL::fastTickables();
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
      const hub::Tickables& live = GLOBAL::fastTickables();
      // Looked up in the live list just before its turn, since an earlier tick of the same pass
      // may have removed the entry and its pointer may no longer be valid.
      if (std::find(live.begin(), live.end(), *it) != live.end()) (*it)->tick();
    }
  }

  static std::vector<FIREBALL*> shots() {
    std::vector<FIREBALL*> out;
    // The pointers are borrowed from the shared state, so callers fetch the list again after
    // FIREBALLS::Clear instead of keeping an old one.
    FIREBALLS::state().pass([&](FIREBALL& shot) { out.push_back(&shot); });
    return out;
  }
};

TEST_F(CreepKindsTest, EveryIdBuildsItsOwnClassOrAPlainCreep) {
  const std::map<std::string, std::string> classes{
      {"C1", "CreepBase"},  {"C2", "CreepBase"},     {"C3", "Bolt"},         {"C4", "Fink"},
      {"C5", "Eyera"},      {"C6", "CreepBase"},     {"C7", "Bandito"},      {"C8", "Fang"},
      {"C9", "Brain"},      {"C10", "CreepBase"},    {"C11", "ProjectX"},    {"C12", "DIVE"},
      {"C13", "Wormzer"},   {"C14", "Teratorn"},     {"C15", "Zafreeti"},    {"C16", "Vorg"},
      {"C17", "Slimeattikus"}, {"C18", "CreepBase"}, {"C19", "Rezghul"},     {"IC1", "Spurtz"},
      {"IC2", "CreepBase"}, {"IC3", "CreepBase"},    {"IC4", "CreepBase"},   {"IC5", "Balthazar"},
      {"IC6", "CreepBase"}, {"IC7", "Sabnox"},       {"IC8", "KingWormzer"}, {"C200", "CreepBase"},
  };
  for (const auto& [id, cls] : classes) {
    // The base pointer is enough, as the name comes from the object that was built. Ids that stay
    // a plain CreepBase are listed as well, so giving one of them its own class means changing the
    // map above.
    auto m = kind(id);
    ASSERT_TRUE(m) << id;
    EXPECT_STREQ(m->registryClass().name, cls.c_str()) << id;
  }
}

// What a kind carries after construction, by its power-up level.
struct AbilityCase {
  const char* id;
  int powerup;
  // Runs twice on the same monster, before and after the lab's power-up changes, so it takes a
  // const reference and judges by the monster alone.
  std::function<bool(const MonsterBase&)> holds;
  const char* what;
};

template <class T>
const T* find(const MonsterBase& m) {
  // Gives null when the monster carries no such component, which is what the cases expecting an
  // absent ability test for.
  return m.getComponentByType<T>();
}

TEST_F(CreepKindsTest, AbilitiesAreChosenAtConstructionByThePowerUp) {
  // C1 is the measure of a creep without abilities of its own. Comparing the number of components,
  // instead of naming them, lets the C18 case notice any extra one.
  const std::size_t plain = kind("C1")->_components.size();
  const std::vector<AbilityCase> cases{
      {"C3", 0, [](const MonsterBase& m) { return !find<Blink>(m); }, "no blink"},
      {"C3", 1, [](const MonsterBase& m) { return find<Blink>(m) && find<Blink>(m)->m_maxBlinkPoints == 10; },
       "a blink of 10 points"},
      {"C4", 0, [](const MonsterBase& m) { return !find<AOEDamageOnAttack>(m); }, "no blast"},
      {"C4", 1,
       [](const MonsterBase& m) {
         // The cap on targets follows the power-up: 1 here at level 1, and 3 in the next case at
         // level 3.
         const auto* a = find<AOEDamageOnAttack>(m);
         return a && a->m_radius == 60 && a->m_maxTargets == 1 && a->m_targetFlags == kBlastAtDefenders;
       },
       "a 60 px blast at one target"},
      {"C4", 3, [](const MonsterBase& m) { return find<AOEDamageOnAttack>(m)->m_maxTargets == 3; }, "three targets"},
      {"C5", 0, [](const MonsterBase& m) { return m.targetMode == 0; }, "target mode 0"},
      {"C5", 1, [](const MonsterBase& m) { return m.targetMode == 1; }, "target mode 1"},
      {"IC5", 1, [](const MonsterBase& m) { return m.targetMode == 1; }, "target mode 1"},
      {"C7", 0, [](const MonsterBase& m) { return !find<BanditoAOEDamageSpin>(m); }, "no spin"},
      {"C7", 1, [](const MonsterBase& m) { return find<BanditoAOEDamageSpin>(m) != nullptr; }, "the spin"},
      {"C8", 1, [](const MonsterBase& m) { return find<PoisonOnAttack>(m) != nullptr; }, "poison"},
      {"C9", 2,
       [](const MonsterBase& m) { return find<Invisibility>(m) && find<Invisibility>(m)->m_cooldownDuration == 2; },
       "two seconds unseen"},
      {"C11", 0, [](const MonsterBase& m) { return !find<AOEDamageOnDeath>(m); }, "no death blast"},
      {"C11", 1,
       [](const MonsterBase& m) {
         // This blast goes off at death and not on a hit, but it has the same 60 px radius and the
         // same mask as the one C4 gets for its attacks.
         const auto* a = find<AOEDamageOnDeath>(m);
         return a && a->m_radius == 60 && a->m_targetFlags == kBlastAtDefenders;
       },
       "a 60 px death blast"},
      {"C12", 0,
       [](const MonsterBase& m) { return !find<DIVERockets>(m) && m.range() == 1 && !m.isRanged() && m.targetMode == 0; },
       "melee"},
      {"C12", 1,
       [](const MonsterBase& m) { return find<DIVERockets>(m) && m.range() == 140 && m.targetMode == 1; },
       "rockets, range 140"},
      {"C13", 2,
       [](const MonsterBase& m) {
         // The multiplier is 2 at power-up 2. IC8 further down has the same component and radius,
         // but reaches 4 with no power-up at all.
         const auto* a = find<AOEDamageOnAttackOncePerTarget>(m);
         return a && a->m_radius == 100 && a->m_damageMultiplier == 2 && a->m_targetFlags == kBlastAtDefenders;
       },
       "a 100 px blast once per target, times 2"},
      {"C14", 0, [](const MonsterBase& m) { return !find<GlavesOnAttack>(m); }, "no bounces"},
      {"C14", 3, [](const MonsterBase& m) { return find<GlavesOnAttack>(m)->m_amountOfGlaves == 3; }, "3 bounces"},
      {"C17", 0, [](const MonsterBase& m) { return find<DeathSplit>(m) && find<DeathSplit>(m)->_splitType == "C18"; },
       "a split into C18"},
      {"C18", 1,
       [plain](const MonsterBase& m) { return m._components.size() == plain && m._attackComponents.empty(); },
       "what a plain creep carries and nothing else"},
      {"C19", 0, [](const MonsterBase& m) { return find<RezghulResurrectAttack>(m) != nullptr; }, "resurrection"},
      {"IC8", 0,
       [](const MonsterBase& m) {
         const auto* a = find<AOEDamageOnAttackOncePerTarget>(m);
         return a && a->m_radius == 100 && a->m_damageMultiplier == 4;
       },
       "a 100 px blast once per target, times 4"},
  };
  for (const AbilityCase& c : cases) {
    academy(c.id, 1, c.powerup);
    auto m = kind(c.id);
    ASSERT_TRUE(m) << c.id;
    EXPECT_TRUE(c.holds(*m)) << c.id << " at power-up " << c.powerup << ": " << c.what;
    // Fixed at construction: the lab's later change leaves the monster as it is.
    academy(c.id, 1, c.powerup == 0 ? 2 : 0);
    // A monster that looked the level up again would fail here: a C4 built at 1 keeps its blast
    // after the level drops to 0, and a C3 built at 0 gains no blink when it rises to 2.
    EXPECT_TRUE(c.holds(*m)) << c.id << " after the power-up changed";
  }
}

TEST_F(CreepKindsTest, ABanditoBuiltForAnotherIdNeverSpins) {
  // C4 gets power-up 3, so the missing spin cannot be put down to a level of 0 for the id the
  // Bandito is built with. The class alone does not bring the ability.
  academy("C4", 1, 3);
  Bandito other(args("C4"));
  EXPECT_EQ(other.getComponentByType<BanditoAOEDamageSpin>(), nullptr);
}

TEST_F(CreepKindsTest, APoweredLevelOneDiveFiresTwoMissilesOfHalfItsDamageFromNearItself) {
  academy("C12", 1, 1);
  auto dive = kind("C12", false, {300, 200});
  // A fixed 1500 makes the half an exact 750 and frees the test from the damage in the creature
  // table.
  dive->damageProperty->setValue(1500);
  BFOUNDATION& hall = building(BASE::_buildingsMain(), "townhall", {500, 300});
  auto enemy = kind("C1", true, {350, 220});

  for (ITargetable* target : std::vector<ITargetable*>{&hall, enemy.get()}) {
    // Without this the second target's pass would count the first pair as well and find four shots
    // instead of two.
    FIREBALLS::Clear();
    ITargetable* returned = dive->rangedAttack(target);
    const std::vector<FIREBALL*> fired = shots();
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(returned, fired.back()) << "the second missile is the one returned";
    for (const FIREBALL* shot : fired) {
      EXPECT_EQ(shot->_damage, 750);
      EXPECT_EQ(shot->_type, "missile");
      EXPECT_EQ(shot->_maxSpeed, 10);
      // A shot carries type 2 when it flies at a building and type 1 when it flies at a monster.
      EXPECT_EQ(shot->_targetType, target == &hall ? 2 : 1);
      // Up to 10 px on either axis from the creature's own point (300, 200) is accepted, so the
      // exact offset of a missile is left open.
      EXPECT_LE(std::abs(shot->_tmpX - 300), 10);
      EXPECT_LE(std::abs(shot->_tmpY - 200), 10);
    }
    EXPECT_NE(fired[0]->_tmpX, fired[1]->_tmpX) << "each missile from its own point";
  }
}

TEST_F(CreepKindsTest, APoweredLevelOneFinkBlastsOnlyTheNearestTarget) {
  academy("C4", 1, 1);
  auto fink = kind("C4", false, {0, 0});
  // Flat distances 7 and 42: both within the radius.
  auto near = kind("C1", true, {10, 0});
  // At 42 this one is well inside the 60 px radius, so what spares it is the cap of one target at
  // power-up 1 and not its distance.
  auto far = kind("C1", true, {0, 30});
  const double nearHealth = near->health(), farHealth = far->health();
  GLOBAL::t() = 2000;
  // The blast is tied to attacked and not to the creep's tick, so one direct call sets it off.
  static_cast<CreepBase&>(*fink).attacked(near.get(), -300);
  EXPECT_LT(near->health(), nearHealth);
  EXPECT_EQ(far->health(), farHealth);
}

// A friendly defender with a flier and a walker of the attackers nearby, the flier nearer.
TEST_F(CreepKindsTest, PoweredEyeraBalthazarAndDiveDefendAgainstFliersToo) {
  for (const char* id : {"C5", "IC5", "C12"})
    for (int powerup : {0, 1}) {
      academy(id, 1, powerup);
      auto defender = kind(id, true, {0, 0}, "defend");
      // Screen (30, 0) is flat (15, -15), about 21 units away, against about 170 for the walker at
      // (0, 120). The flier wins by distance for a defender that may aim at it, so picking the
      // walker shows that fliers were left out.
      auto flier = kind("C16", false, {30, 0});
      auto walker = kind("C1", false, {0, 120});
      static_cast<CreepBase&>(*defender).findDefenseTargets();
      EXPECT_EQ(defender->_targetCreep.get(), powerup ? flier.get() : walker.get()) << id << " power-up " << powerup;
      defender->clear();
      flier->clear();
      walker->clear();
    }
}

TEST_F(CreepKindsTest, TheFlyingHealersShootOnlyAtTheirTargetMonster) {
  BFOUNDATION& hall = building(BASE::_buildingsMain(), "townhall", {500, 300});
  for (const char* id : {"C15", "C16"}) {
    FIREBALLS::Clear();
    auto healer = kind(id, false, {100, 100});
    EXPECT_EQ(healer->attackFlags(), Targeting::getOldStyleTargets(1)) << id;
    EXPECT_EQ(healer->rangedAttack(&hall), nullptr) << id << ": no target monster, no shot";
    EXPECT_TRUE(shots().empty()) << id;

    auto friendFar = kind("C1", false, {160, 100});
    // The friend is on the healer's own side. The hall is handed over once more, so the shot has a
    // wrong target it could follow.
    healer->_targetCreep = friendFar.get();
    ITargetable* shot = healer->rangedAttack(&hall);
    ASSERT_EQ(shots().size(), 1u) << id;
    const FIREBALL* fired = shots().front();
    EXPECT_EQ(shot, fired);
    EXPECT_EQ(fired->_targetCreep.monster(), friendFar.get()) << id << ": at its target monster, not at what it was handed";
    EXPECT_EQ(fired->_targetType, 1);
    EXPECT_EQ(fired->_maxSpeed, 25);
    EXPECT_EQ(fired->_type, "fireball");
    EXPECT_EQ(fired->_damage, healer->damage()) << id << ": its negative damage heals";
    // The sign has to survive the trip from monster to shot: a positive figure would hurt the
    // friend it is meant to heal.
    EXPECT_LT(fired->_damage, 0);
    // Screen y grows downwards, so a start in the air is the ground point less the altitude.
    EXPECT_EQ(fired->_tmpY, healer->y() - healer->_altitude) << id << ": from the air";
  }
  auto big = kind("C15");
  EXPECT_EQ(big->_graphic->width(), Zafreeti::kCanvasWidth);
  EXPECT_EQ(big->_graphic->height(), Zafreeti::kCanvasHeight);
}

// The magma throwers: where the shot starts and how fast it flies, by target.
TEST_F(CreepKindsTest, TheTeratornAndTheSabnoxHurlMagmaFromTheirOwnPoints) {
  struct Case {
    const char* id;
    bool atBuilding;
    bool fromTheAir;
    double speed;
  };
  BFOUNDATION& hall = building(BASE::_buildingsMain(), "townhall", {500, 300});
  auto enemy = kind("C1", true, {150, 100});
  for (const Case& c : {Case{"C14", true, true, 6}, Case{"C14", false, false, 10}, Case{"IC7", true, false, 10},
                        Case{"IC7", false, false, 10}}) {
    FIREBALLS::Clear();
    auto thrower = kind(c.id, false, {100, 100});
    // One height for both kinds makes the start point tell: 100 - 80 = 20 for a shot from the air,
    // 100 for one from the ground point. The Sabnox stays at 100 although it is lifted too.
    thrower->_altitude = 80;
    // The two arms have different pointer types, so one is cast to the common base for the
    // conditional to compile.
    ITargetable* target = c.atBuilding ? static_cast<ITargetable*>(&hall) : enemy.get();
    ITargetable* shot = thrower->rangedAttack(target);
    ASSERT_EQ(shots().size(), 1u) << c.id;
    const FIREBALL* fired = shots().front();
    EXPECT_EQ(shot, fired);
    EXPECT_EQ(fired->_type, "magma");
    // The teratorn firing at a building is the one slow case, 6 against 10, and also the one that
    // starts in the air.
    EXPECT_EQ(fired->_maxSpeed, c.speed) << c.id << (c.atBuilding ? " at a building" : " at a monster");
    EXPECT_EQ(fired->_tmpY, c.fromTheAir ? 20 : 100) << c.id << (c.atBuilding ? " at a building" : " at a monster");
    EXPECT_EQ(fired->_damage, thrower->damage());
  }
  // A powered-up teratorn's magma at a building hops on to as many buildings as its level.
  academy("C14", 1, 2);
  FIREBALLS::Clear();
  auto teratorn = kind("C14", false, {100, 100});
  ITargetable* shot = teratorn->rangedAttack(&hall);
  // The shot is passed on to attacked before the count is read, since the bounces belong to an
  // ability that acts on attacks. A power-up of 2 gives 2 hops.
  static_cast<CreepBase&>(*teratorn).attacked(&hall, 0, shot);
  EXPECT_EQ(shots().front()->_glaves, 2);
}

TEST_F(CreepKindsTest, AnUnpoweredRezghulStillRaisesACorpseOfItsSide) {
  academy("C19", 1, 0);
  academy("C1", 1, 0);
  // Stands on the attackers' side, like the Rezghul spawned below, and is killed before that spawn
  // so that a corpse is already waiting.
  auto fallen = kind("C1", false, {280, 0});
  fallen->setHealth(0);
  fallen->die();
  ASSERT_TRUE(fallen->dead());
  auto* rezghul = CREEPS::Spawn("C19", nullptr, "attack", {0, 0}, 0);
  ASSERT_NE(rezghul, nullptr);
  // Taken after the spawn, so the Rezghul is already in the count and growth by one means the
  // raised corpse.
  const std::size_t before = CREEPS::_creeps().size();
  // Stops at the first new creep and gives up after 400 steps, so a Rezghul that raises nothing
  // fails the test instead of hanging it. The fast tickables are stepped by hand along with it, as
  // no frame clock runs here.
  for (int step = 0; step < 400 && CREEPS::_creeps().size() == before; ++step) {
    rezghul->tick(1);
    tickFast();
  }
  ASSERT_EQ(CREEPS::_creeps().size(), before + 1) << "the corpse rose";
  // The container is ordered by key, so its last entry has the highest key, here that of the
  // newcomer.
  MonsterBase* zombie = CREEPS::_creeps().rbegin()->second;
  EXPECT_EQ(zombie->_creatureID, "C1");
  EXPECT_TRUE(zombie->isDisposable);
}

TEST_F(CreepKindsTest, TheRezghulsShotHurtsAMonsterAfterArmourAndDamagesABuilding) {
  academy("C19", 1, 0);
  auto rezghul = kind("C19", false, {0, 0});
  const double damage = rezghul->damage();
  auto armoured = kind("C10", true, {30, 0});
  // The large pool keeps the shot from killing, so its whole effect can be read from the health
  // that is left.
  armoured->maxHealthProperty->setValue(10000);
  armoured->setHealth(10000);
  ASSERT_TRUE(armoured->armorProperty);
  armoured->armorProperty->setValue(0.5);
  BFOUNDATION& hall = building(BASE::_buildingsMain(), "townhall", {0, 30}, 14, 100000);

  // A fatal assertion inside a lambda leaves the lambda and not the test, so the health checks
  // after the call still run. The limit of 200 ticks ends the loop for a shot that never lands.
  const auto flyHome = [](ITargetable* shot) {
    auto* projectile = dynamic_cast<Projectilev2*>(shot);
    ASSERT_NE(projectile, nullptr);
    for (int step = 0; step < 200 && projectile->inFlight(); ++step) projectile->tick(1);
    EXPECT_FALSE(projectile->inFlight());
  };
  flyHome(rezghul->rangedAttack(armoured.get()));
  // Armour of 0.5 lets half the damage through: a shot of 80 would take 40 and leave 9960. The
  // hall below loses the full amount.
  EXPECT_EQ(armoured->health(), 10000 - damage * 0.5);
  flyHome(rezghul->rangedAttack(&hall));
  EXPECT_EQ(hall.health(), 100000 - damage);
}

TEST_F(CreepKindsTest, TheRezghulWalksWithItsShadowAndLetsItsPoolGoWhenItDies) {
  academy("C19", 1, 0);
  auto rezghul = kind("C19", false, {0, 0});
  auto* r = dynamic_cast<Rezghul*>(rezghul.get());
  ASSERT_NE(r, nullptr);
  ASSERT_TRUE(r->_shadow);
  EXPECT_EQ(r->_shadow->width(), 52);
  EXPECT_EQ(r->_shadow->height(), 50);
  // The flag is set by hand and nothing is ticked in between, so the change of sprite action comes
  // from _atTarget alone.
  r->_atTarget = false;
  r->getNextSprite();
  EXPECT_EQ(r->spriteAction, "moving");
  r->_atTarget = true;
  r->getNextSprite();
  EXPECT_EQ(r->spriteAction, "idle");

  auto enemy = kind("C1", true, {200, 0});
  // Fired before the death and held by a plain pointer, so the ticks below depend on something
  // else keeping the shot alive.
  auto* inFlight = dynamic_cast<Projectilev2*>(r->rangedAttack(enemy.get()));
  ASSERT_NE(inFlight, nullptr);
  r->setHealth(0);
  r->die();
  // Death empties the monster's pool pointer while a shot is still out. If the flying shot were
  // destroyed along with it, the tick that follows would run on a dead object.
  EXPECT_EQ(r->m_projectilePool, nullptr);
  inFlight->tick(1);
  EXPECT_TRUE(inFlight->inFlight()) << "a shot already fired flies on";
}

}  // namespace
}  // namespace qf
