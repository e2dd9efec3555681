// The three champion kinds with powers of their own: the Vodudaz's sheet, abilities and
// lootables-first search; the Vavevi's power gates, stomp clock, quake and flames; the
// Dudad's rage aura and its following of hurt attackers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ai/ATTACK.hpp"
#include "buildings/BRESOURCE.hpp"
#include "buildings/BSTORAGE.hpp"
#include "buildings/BTOWER.hpp"
#include "champion_fixture.hpp"
#include "monsters/champions/Dudad.hpp"
#include "monsters/champions/Vavevi.hpp"
#include "monsters/champions/Vodudaz.hpp"
#include "monsters/components/abilities/AOEEnrage.hpp"
#include "monsters/components/abilities/Enrage.hpp"
#include "monsters/components/abilities/ProximityLootBuff.hpp"
#include "monsters/components/statusEffects/CStatusEffect.hpp"
#include "projectiles/FIREBALLS.hpp"
#include "shell/LOGIN.hpp"
#include "shell/managers/InstanceManager.hpp"

namespace qf {
namespace {

using test::ChampionTest;

// Builds the three champion subclasses with a chosen level, power level and food bonus, then calls
// their searches, strikes and steps directly and reads what changed. The maker puts each champion
// in the fixture's vector, buildings go into a yard list and the registry, and a helper reads the
// candidates of the last search from a scratch list that all champions share, so it must be read
// before another search runs. Components are counted by their dynamic type across a monster's two
// lists. Frame numbers, cooldowns and strike counts are often set by hand, which brings a champion
// to the step of interest without running the ones before it.
template <class T>
int componentsOf(const MonsterBase& m) {
  int n = 0;
  for (const auto* list : {&m._components, &m._attackComponents})
    for (const ComponentPtr& c : *list) n += dynamic_cast<T*>(c.get()) != nullptr;
  return n;
}

class ChampionKindsTest : public ChampionTest {
 protected:
  void SetUp() override {
    ChampionTest::SetUp();
    // A million health lets a creep outlive every quake and strike here, so the damage can be read
    // as an exact loss: a hit of 5000 leaves 995000.
    row("C2", {{"health", 1000000}, {"damage", 10}, {"speed", 1}, {"range", 1}});
  }

  // The kind and the type number are given separately and nothing here checks that they agree, so
  // the caller must pair them. Unlike yardChampion this does not enter the champion as the yard's
  // guardian.
  template <class Kind>
  Kind& make(int type, int level, const char* behaviour, Point at, bool friendly, int powerLevel = 1,
             int foodBonus = 0) {
    ChampionArgs a;
    a.behaviour = behaviour;
    a.position = at;
    a.type = type;
    a.level = level;
    a.friendly = friendly;
    a.health = 20000000;
    a.foodBonus = foodBonus;
    a.powerLevel = powerLevel;
    auto made = std::make_unique<Kind>(a);
    // The reference is taken before the pointer is moved into the vector, as the local pointer is
    // empty afterwards.
    Kind& out = *made;
    champions.push_back(std::move(made));
    moveTo(out, at);
    return out;
  }

  // A building of the kind in the yard's lists and the registry, at a flat distance right of
  // the origin.
  template <class T = BFOUNDATION>
  T& placed(base::BuildingMap& list, const std::string& cls, double flat, int type = 1) {
    T& b = building<T>(list, cls, flatRight({0, 0}, flat), type, 1000);
    InstanceManager::addInstance(b);
    return b;
  }

  // The buildings the last search chose from, nearest first.
  static std::vector<BFOUNDATION*> choices() {
    // Copies the building pointers out of the shared list, so the result stays as it was when a
    // later search refills that list.
    std::vector<BFOUNDATION*> out;
    for (const ChampionBase::BuildingChoice& c : ChampionBase::choiceScratch()) out.push_back(c.building);
    return out;
  }
};

// --- Vodudaz ---

TEST_F(ChampionKindsTest, TheVodudazPowerLevelPicksItsSheetOffsetsAndAbilities) {
  struct Case {
    // The power level asked for and the one the champion ends up with; they differ when 3 is asked
    // for, which is kept as 2.
    int power, kept;
    const char* sheet;
    double offsetX, offsetY;
    int lootBuffs;
  };
  // Powers 0 and 1 look alike and have no loot buff; from 2 on the sheet, both offsets and the
  // buff change together.
  for (const Case c : {Case{0, 0, "G5_1", -64, -50, 0}, Case{1, 1, "G5_1", -64, -50, 0},
                       Case{2, 2, "G5_2", -61, -60, 1}, Case{3, 2, "G5_2", -61, -60, 1}}) {
    Vodudaz& v = make<Vodudaz>(5, 1, "attack", {0, 0}, false, c.power);
    EXPECT_EQ(v._powerLevel.Get(), c.kept) << c.power;
    EXPECT_EQ(v._spriteID, c.sheet) << c.power;
    EXPECT_EQ(v._graphicMC->x(), c.offsetX) << c.power;
    EXPECT_EQ(v._graphicMC->y(), c.offsetY) << c.power;
    EXPECT_EQ(componentsOf<ProximityLootBuff>(v), c.lootBuffs) << c.power;
    EXPECT_DOUBLE_EQ(v._buff, 0.2);
  }
  Vodudaz& v = make<Vodudaz>(5, 1, "attack", {0, 0}, false, 2);
  // Setting a level picks the graphics again, which could fall back to the first sheet; the power
  // level has to be respected here as well.
  v.levelSet(4);
  EXPECT_EQ(v._spriteID, "G5_2") << "a new level keeps the power level's sheet";
  EXPECT_EQ(v._graphicMC->x(), -61);
  auto* aura = v.getComponentByType<ProximityLootBuff>();
  ASSERT_TRUE(aura);
  // The radius is held squared, so 250 is stored as 62500.
  EXPECT_EQ(aura->_radiusSqrd, 250 * 250) << "the radius of the level it was built at";
}

TEST_F(ChampionKindsTest, TheCageBuildsEachKindTheTableNames) {
  ChampionArgs a;
  // Only behaviour and type are filled in, everything else keeps its default, so the class
  // returned depends on the type alone. Types 1 and 2 must be none of the three subclasses.
  a.behaviour = "pen";
  for (int type = 1; type <= 5; ++type) {
    a.type = type;
    std::unique_ptr<ChampionBase> g = CHAMPIONCAGE::getGuardianSpawnClass(type)(a);
    const bool dudad = dynamic_cast<Dudad*>(g.get()) != nullptr;
    const bool vavevi = dynamic_cast<Vavevi*>(g.get()) != nullptr;
    const bool vodudaz = dynamic_cast<Vodudaz*>(g.get()) != nullptr;
    EXPECT_EQ(dudad, type == 3) << type;
    EXPECT_EQ(vavevi, type == 4) << type;
    EXPECT_EQ(vodudaz, type == 5) << type;
    // These champions never join the fixture's vector, so each is cleared here before its pointer
    // goes out of scope at the end of the round.
    g->clear();
  }
}

TEST_F(ChampionKindsTest, TheVodudazGoesForLootablesBeforeNearerTowersAndBunkers) {
  // The storage at 600 is much farther than the tower at 100 and the bunker at 150. It is still
  // the only candidate, so the kinds are tried in turn and a later one is not even listed while an
  // earlier one has a building.
  BSTORAGE& storage = placed<BSTORAGE>(BASE::_buildingsMain(), "special", 600, 6);
  BTOWER& tower = placed<BTOWER>(BASE::_buildingsTowers(), "tower", 100, 21);
  Bunker& bunker = placed<Bunker>(BASE::_buildingsTowers(), "tower", 150, 22);
  // A bunker counts only when it holds monsters or has sent some out, so without this it could not
  // become the last choice below.
  bunker._used = 2;
  Vodudaz& v = make<Vodudaz>(5, 1, "attack", {0, 0}, false);
  v.findTarget();
  EXPECT_EQ(choices(), std::vector<BFOUNDATION*>{&storage});

  storage.setHealth(0);
  v.findTarget();
  EXPECT_EQ(choices(), std::vector<BFOUNDATION*>{&tower}) << "towers alone, before bunkers";
  // Jarring removes the tower without harming it, and the search moves on to the bunker.
  tower._jarred = true;
  v.findTarget();
  EXPECT_EQ(choices(), std::vector<BFOUNDATION*>{&bunker}) << "a jarred tower never counts";
}

TEST_F(ChampionKindsTest, WithoutLootablesOrTowersMannedBunkersAndEmptiedHarvestersCompeteByDistance) {
  BRESOURCE& emptied = placed<BRESOURCE>(BASE::_buildingsMain(), "resource", 200, 1);
  // A looted harvester no longer counts as a lootable, which leaves the first round of the search
  // empty, but it is accepted in this last mixed round.
  emptied._looted = true;
  Bunker& far = placed<Bunker>(BASE::_buildingsTowers(), "tower", 300, 22);
  // This bunker holds nobody now; having sent a monster out is enough to count.
  far._monstersDispatchedTotal = 1;
  Bunker& near = placed<Bunker>(BASE::_buildingsTowers(), "tower", 100, 22);
  near._used = 1;
  placed<Bunker>(BASE::_buildingsTowers(), "tower", 50, 22);  // empty and never sent any
  BTOWER& jarred = placed<BTOWER>(BASE::_buildingsTowers(), "tower", 40, 21);
  jarred._jarred = true;
  Vodudaz& v = make<Vodudaz>(5, 1, "attack", {0, 0}, false);
  v.findTarget();
  // The order is by distance, 100, 200, 300, although the buildings were added as 200, 300, 100.
  // The unused bunker at 50 and the jarred tower at 40 are nearer still and left out.
  EXPECT_EQ(choices(), (std::vector<BFOUNDATION*>{&near, &emptied, &far}));
}

TEST_F(ChampionKindsTest, ThenTheNearestOfTheMainListAndWithNothingItRetreats) {
  BFOUNDATION& hall = placed(BASE::_buildingsMain(), "special", 400, 14);
  placed(BASE::_buildingsMain(), "decoration", 100, 30);
  // The tower is put in the main list on purpose of this round, which reads that list: at 50 it
  // would be the nearest if jarred towers counted.
  BTOWER& jarred = placed<BTOWER>(BASE::_buildingsMain(), "tower", 50, 21);
  jarred._jarred = true;
  Vodudaz& v = make<Vodudaz>(5, 1, "attack", {0, 0}, false);
  v.findTarget();
  EXPECT_EQ(choices(), std::vector<BFOUNDATION*>{&hall});
  hall.setHealth(0);
  v.findTarget();
  EXPECT_EQ(v._behaviour, Behaviour::Retreat);
}

// --- Vavevi ---

TEST_F(ChampionKindsTest, TheVavevisPowersOpenByPowerLevelAndLevel) {
  struct Case {
    int power, level;
    bool fireball, stomp;
    double delay;
  };
  // The fireball needs power 2 and level 4, the stomp power 3 and level 5, and both halves must
  // hold: power 3 at level 4 has only the fireball, power 1 at level 6 has neither. The attack
  // delay follows the level alone, 72 at level 2 and 80 at the others tried.
  for (const Case c : {Case{1, 6, false, false, 80}, Case{2, 3, false, false, 80}, Case{2, 4, true, false, 80},
                       Case{3, 4, true, false, 80}, Case{3, 5, true, true, 80}, Case{3, 2, false, false, 72}}) {
    Vavevi& g = make<Vavevi>(4, c.level, "defend", {0, 0}, true, c.power);
    EXPECT_EQ(g.hasFireballPower(), c.fireball) << c.power << "/" << c.level;
    EXPECT_EQ(g.hasStompPower(), c.stomp) << c.power << "/" << c.level;
    EXPECT_EQ(g.attackDelay(), c.delay) << c.level;
  }
  // Only with the fireball power does its search take fliers.
  attacker("C9", flatRight({0, 0}, 100));
  // The same flier is searched for twice; the two champions differ only in level, 3 and 4, which
  // is the step that opens the fireball.
  Vavevi& blind = make<Vavevi>(4, 3, "defend", {0, 0}, true, 2);
  blind.getTargetCreeps();
  EXPECT_TRUE(blind._targetCreeps.empty());
  Vavevi& sighted = make<Vavevi>(4, 4, "defend", {0, 0}, true, 2);
  sighted.getTargetCreeps();
  EXPECT_EQ(sighted._targetCreeps.size(), 1u);
}

class VaveviStompTest : public ChampionKindsTest {
 protected:
  // A level-5 defender of the stomp power with three strikes behind it, at its target.
  Vavevi& ready(CreepBase& target) {
    Vavevi& g = make<Vavevi>(4, 5, "defend", {0, 0}, true, 3);
    g._targetCreep = &target;
    g._hasTarget = g._atTarget = true;
    // With no cooldown left and a count of 3, the next step is the ready attack that turns into a
    // stomp.
    g.attackCooldown = 0;
    g._attackNum = 3;
    return g;
  }
};

TEST_F(VaveviStompTest, TheStompLandsOneQuakeAtStepFortyEightAndEndsAtSeventyTwo) {
  CreepBase& target = attacker("C2", flatRight({0, 0}, 30));
  Vavevi& g = ready(target);
  // This step only starts the stomp and sets the frame number back to 0, so in the loop below the
  // step number and the frame number run together.
  g.tickState(1);
  ASSERT_TRUE(g._quaking) << "the ready attack is a stomp";
  ASSERT_EQ(g._frameNumber, 0);
  std::vector<int> hits;
  int ended = -1;
  double last = target.health();
  for (int step = 1; step <= 72; ++step) {
    g.tickState(1);
    // Any change of health is noted with its step, so a quake landing twice, or on the wrong step,
    // would show up in the list.
    if (target.health() != last) hits.push_back(step);
    last = target.health();
    if (!g._quaking && ended < 0) ended = step;
  }
  EXPECT_EQ(hits.front(), 48);
  EXPECT_EQ(ended, 72);
  EXPECT_EQ(hits, (std::vector<int>{48, 72})) << "one quake, then the strike at the stomp's end";
  // The count goes from 3 to 0 at step 48 and to 1 with the strike at step 72.
  EXPECT_EQ(g._attackNum, 1) << "the quake reset the count; the strike after it counts";
}

TEST_F(VaveviStompTest, ABehaviourChangeMidStompLandsNoQuakeAndKeepsTheCount) {
  CreepBase& target = attacker("C2", flatRight({0, 0}, 30));
  Vavevi& g = ready(target);
  g.tickState(1);
  for (int step = 1; step <= 20; ++step) g.tickState(1);
  // Twenty steps in, the stomp is still short of its quake at 48, so the change of behaviour comes
  // before any damage.
  g.changeMode();
  EXPECT_FALSE(g._quaking);
  const double before = target.health();
  // These steps run past 48, when the quake would have landed had the stomp only been hidden and
  // not dropped.
  for (int step = 21; step <= 60; ++step) g.tickState(1);
  EXPECT_EQ(target.health(), before) << "no quake";
  // The count goes back to zero when a quake lands, not when a stomp begins, so a stomp cut short
  // costs nothing.
  EXPECT_EQ(g._attackNum, 3);
  // The change of behaviour ended the fight, so the target flags and the cooldown are put back as
  // the helper had set them.
  g._hasTarget = g._atTarget = true;
  g.attackCooldown = 0;
  g.tickState(1);
  EXPECT_TRUE(g._quaking) << "the next ready attack stomps again";
}

TEST_F(ChampionKindsTest, AQuakeHurtsByDistanceOnTheGroundOnly) {
  Vavevi& g = make<Vavevi>(4, 5, "defend", {0, 0}, true, 3);
  // The distances below follow from this range: 1.5 times 65 is 97.5 and 2.5 times 65 is 162.5.
  ASSERT_EQ(g.range(), 65);
  struct Case {
    double flat;
    // Past 97.5 the share is 1 - d / 162.5, so damage drops sharply there and does not slide down
    // from full. At 98 the share is 0.3969, and 5000 times that is 1984.6, cut to 1984; at 130 it
    // is 0.2, which gives 1000; 164 is outside.
    double lost;
  };
  // Full within 97.5, linear beyond, never below a fifth inside 162.5. Even flat distances
  // survive the trip through screen coordinates unchanged.
  const std::vector<Case> cases{{0, 5000}, {96, 5000}, {98, 1984}, {130, 1000}, {164, 0}};
  std::vector<CreepBase*> around;
  for (const Case& c : cases) around.push_back(&attacker("C2", flatRight({0, 0}, c.flat)));
  CreepBase& flier = attacker("C9", flatRight({0, 0}, 20));
  // At 30 the hut is well inside the full-damage ring, so only the side of the champion can
  // explain whether it is hurt.
  BFOUNDATION& hut = building(BASE::_buildingsAll(), "special", flatRight({0, 0}, 30), 14, 100000);
  g.quake(5000);
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(1000000 - around[i]->health(), cases[i].lost) << "at " << cases[i].flat;
  EXPECT_EQ(flier.health(), 1000) << "fliers are never hit";
  EXPECT_EQ(hut.health(), 100000) << "a defender's quake spares buildings";

  // Same place, level and power as the defender, but unfriendly and attacking; the hut is
  // untouched up to this point, so any loss is this quake's.
  Vavevi& raider = make<Vavevi>(4, 5, "attack", {0, 0}, false, 3);
  raider.quake(5000);
  EXPECT_LT(hut.health(), 100000) << "an attacker's quake hits buildings";
}

TEST_F(ChampionKindsTest, StrikesSetMonstersBurningAndARenewedFlameKeepsItsDamage) {
  // Power level 1 has no fireball, so the blow is a direct one and the flame is set at once, with
  // no shot to wait for.
  Vavevi& g = make<Vavevi>(4, 5, "defend", {0, 0}, true, 1);
  CreepBase& fresh = attacker("C2", flatRight({0, 0}, 30));
  g._targetCreep = &fresh;
  g.doDefenseDamage();
  auto* flame = fresh.getComponentByType<FlameEffect>();
  ASSERT_TRUE(flame);
  EXPECT_EQ(flame->dps(), 500) << "a tenth of the damage";
  EXPECT_EQ(g._attackNum, 1);

  CreepBase& burning = attacker("C2", flatRight({0, 0}, 40));
  // The creep already burns at 77, far below the 500 a new flame would bring. After the strike
  // there must still be one flame and still at 77: it is renewed, neither stacked nor replaced.
  burning.addStatusEffect(std::make_shared<FlameEffect>(&burning, 77));
  g._targetCreep = &burning;
  g.doDefenseDamage();
  EXPECT_EQ(componentsOf<FlameEffect>(burning), 1);
  EXPECT_EQ(burning.getComponentByType<FlameEffect>()->dps(), 77);
}

TEST_F(ChampionKindsTest, AFireballAtAFlierCountsNoStrikeAndItsLandingSetsAFlame) {
  Vavevi& g = make<Vavevi>(4, 4, "defend", {0, 0}, true, 2);
  CreepBase& flier = attacker("C9", flatRight({0, 0}, 60));
  flier.setHealth(1000);
  g._targetCreep = &flier;
  g.doDefenseDamage();
  // Only direct blows bring the next stomp nearer; a shot leaves the count alone.
  EXPECT_EQ(g._attackNum, 0);
  // The counter holds the number the next shot will get, so the one just fired is found one below
  // it.
  FIREBALL* shot = FIREBALLS::_fireballs(FIREBALLS::_id() - 1);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->_type, FIREBALL::TYPE_MAGMA);
  EXPECT_EQ(shot->_damage, 950);
  // The flame comes with the landing and not with the shot, so the fireballs are run until it
  // appears, for 300 steps at most.
  for (int i = 0; i < 300 && !flier.getComponentByType<FlameEffect>(); ++i) FIREBALLS::Tick();
  EXPECT_TRUE(flier.getComponentByType<FlameEffect>());
}

// --- Dudad ---

TEST_F(ChampionKindsTest, TheDudadsRageIsFixedWhenItIsBuilt) {
  struct Case {
    int level, bonus;
    double speed;
  };
  // Level 6 alone gives 2.2 and a food bonus of 3 adds 0.3, while level 1 without a bonus gives
  // 1.2. The sums are floating point, hence the tolerance in the check.
  for (const Case c : {Case{6, 3, 2.5}, Case{1, 0, 1.2}, Case{6, 0, 2.2}}) {
    Dudad& d = make<Dudad>(3, c.level, "attack", {0, 0}, false, 1, c.bonus);
    auto* rage = d.getComponentByType<AOEEnrage>();
    ASSERT_TRUE(rage);
    EXPECT_NEAR(rage->m_speedMultiplier, c.speed, 1e-9) << c.level << "+" << c.bonus;
    EXPECT_EQ(rage->m_radius, 250u);
  }
  Dudad& young = make<Dudad>(3, 1, "attack", {0, 0}, false);
  // The aura got its multiplier when the Dudad was built; raising the level later does not touch
  // it, so it stays at 1.2.
  young.levelSet(5);
  EXPECT_NEAR(young.getComponentByType<AOEEnrage>()->m_speedMultiplier, 1.2, 1e-9);
}

TEST_F(ChampionKindsTest, TheRageSpeedsAndQuickensItsNeighboursButNotItself) {
  // A building to attack keeps the Dudad from retreating for want of a target; several tests below
  // place one for the same reason.
  placed(BASE::_buildingsMain(), "special", 900, 14);
  Dudad& d = make<Dudad>(3, 6, "attack", {0, 0}, false, 1, 3);
  CreepBase& buddy = attacker("C2", flatRight({0, 0}, 100));
  // Both values are read before the aura acts, since they are the base for the two ratios below.
  const double speed = buddy.moveSpeed(), delay = buddy.attackDelay();
  // Only the aura is ticked, so no movement or attack of the Dudad disturbs the result. The
  // neighbour at 100 is inside its radius of 250.
  d.getComponentByType<AOEEnrage>()->tick(1);
  EXPECT_NEAR(buddy.moveSpeed(), speed * 2.5, 1e-9);
  EXPECT_NEAR(buddy.attackDelay(), delay / 2.5, 1e-9);
  EXPECT_EQ(componentsOf<Enrage>(d), 0);
}

TEST_F(ChampionKindsTest, WithOnlyHealersAndUnhurtAttackersItKeepsAttackingAndLooksEveryHundredSteps) {
  placed(BASE::_buildingsMain(), "special", 900, 14);
  Dudad& d = make<Dudad>(3, 3, "attack", {0, 0}, false);
  CreepBase& healer = attacker("C2", flatRight({0, 0}, 100));
  // The healer is badly hurt, at 10 of a million, so it is passed over for its behaviour and not
  // for its health.
  healer._behaviour = Behaviour::Heal;
  healer.setHealth(10);
  CreepBase& unhurt = attacker("C2", flatRight({0, 0}, 200));
  d.findBuffTargets();
  EXPECT_EQ(d._behaviour, Behaviour::Attack);
  // One gets hurt: the Dudad takes it up on its next hundredth step, not before.
  unhurt.setHealth(500);
  // Starting from frame 1, the loop runs steps 2 to 99 and the single step after it is the
  // hundredth. The hurt creep must go unnoticed until then.
  d._frameNumber = 1;
  for (int step = 2; step < 100; ++step) {
    d.tickState(1);
    ASSERT_EQ(d._behaviour, Behaviour::Attack) << step;
  }
  d.tickState(1);
  EXPECT_EQ(d._frameNumber, 100);
  EXPECT_EQ(d._behaviour, Behaviour::Buff);
  EXPECT_EQ(d._helpCreep.get(), &unhurt);
}

TEST_F(ChampionKindsTest, AFollowingDudadShootsItsMonstersBuildingOnceInRange) {
  BFOUNDATION& hut = placed(BASE::_buildingsMain(), "special", 100, 14);
  // The Dudad is 500 from the hut, past its range of 180, while the creep it follows stands only
  // 50 from it.
  Dudad& d = make<Dudad>(3, 3, "attack", flatRight({0, 0}, 600), false);  // flies, range 180
  CreepBase& helped = attacker("C2", flatRight({0, 0}, 150));
  helped.setHealth(500);
  // The Dudad shoots at what its monster attacks, so the building is given to the monster and must
  // turn up as the Dudad's own target even before it is in range.
  helped._targetBuilding = &hut;
  d._behaviour = Behaviour::Buff;
  d._helpCreep = &helped;
  d._hasTarget = true;
  d._frameNumber = 1;
  d.attackCooldown = 0;
  // The shot counter rises by one with each fireball, so comparing it tells whether one was fired.
  const std::int32_t shotsBefore = FIREBALLS::_id();
  d.tickBBuff();
  EXPECT_EQ(FIREBALLS::_id(), shotsBefore) << "out of range: no shot";
  EXPECT_EQ(d._targetBuilding.get(), &hut);

  moveTo(d, flatRight({0, 0}, 200));
  // The route taken up in the first call is dropped, so the Dudad acts from its new place, now 100
  // from the hut.
  d._waypoints.clear();
  d._frameNumber = 3;
  d.tickBBuff();
  ASSERT_EQ(FIREBALLS::_id(), shotsBefore + 1);
  FIREBALL* shot = FIREBALLS::_fireballs(FIREBALLS::_id() - 1);
  EXPECT_EQ(shot->_targetBuilding.get(), &hut);
  EXPECT_EQ(shot->_damage, 90);
  EXPECT_TRUE(d._attacking);
}

TEST_F(ChampionKindsTest, AMonsterHealedToFullIsLeftOnTheNextTwentiethStep) {
  placed(BASE::_buildingsMain(), "special", 900, 14);
  Dudad& d = make<Dudad>(3, 3, "attack", {0, 0}, false);
  CreepBase& helped = attacker("C2", flatRight({0, 0}, 100));
  helped.setHealth(500);
  d.findBuffTargets();
  ASSERT_EQ(d._behaviour, Behaviour::Buff);
  ASSERT_EQ(d._helpCreep.get(), &helped);
  helped.setHealth(helped.maxHealth());
  // The frame number is set by hand on each round. None of 21 to 39 is a multiple of 20, so the
  // healed monster is still followed; 40 is the next one.
  for (int step = 21; step < 40; ++step) {
    d._frameNumber = step;
    d.tickBBuff();
    ASSERT_EQ(d._behaviour, Behaviour::Buff) << step;
  }
  d._frameNumber = 40;
  d.tickBBuff();
  EXPECT_EQ(d._behaviour, Behaviour::Attack);
}

TEST_F(ChampionKindsTest, AWalkerDroppedOnShowFollowsAHurtAttackerWhileItLands) {
  placed(BASE::_buildingsMain(), "special", 900, 14);
  // The hurt creep has to exist before the Dudad is made, because the search already runs while it
  // is being built.
  CreepBase& hurt = attacker("C2", flatRight({0, 0}, 100));
  hurt.setHealth(500);
  // Drawing is turned on just for the construction, which is when the drop is set up, and off
  // again before the checks.
  GLOBAL::_render() = true;
  Dudad& walker = make<Dudad>(3, 1, "bounce", {0, 0}, false);
  GLOBAL::_render() = false;
  EXPECT_EQ(walker._behaviour, Behaviour::Buff);
  EXPECT_EQ(walker._helpCreep.get(), &hurt);
  EXPECT_EQ(walker.attackDelay(), 8);
  EXPECT_EQ(walker.attackFlags(), Targeting::getOldStyleTargets(1));
}

TEST_F(ChampionKindsTest, WithNoOrdinaryBuildingStandingTheBuffSearchRetreats) {
  // A decoration is no target, so the yard counts as empty although a building stands in it.
  placed(BASE::_buildingsMain(), "decoration", 100, 30);
  Dudad& d = make<Dudad>(3, 3, "attack", {0, 0}, false);
  d.findBuffTargets();
  EXPECT_EQ(d._behaviour, Behaviour::Retreat);
}

TEST_F(ChampionKindsTest, ABeatenFollowerLogsItsRetreatWithThePlayersNameEscaped) {
  LOGIN::_playerName() = "<b>Eve</b>";
  placed(BASE::_buildingsMain(), "special", 900, 14);
  Dudad& d = make<Dudad>(3, 2, "attack", {0, 0}, false);
  // The behaviour is set by hand so that the defeat is handled by the following step and not by
  // the ordinary attack one; both must write the same kind of line.
  d._behaviour = Behaviour::Buff;
  d.setHealth(0);
  d.tickBBuff();
  EXPECT_EQ(d._behaviour, Behaviour::Retreat);
  EXPECT_NE(ATTACK::LogRead().find("&lt;b&gt;Eve&lt;/b&gt;'s Level 2 Dudad retreated."), std::string::npos)
      << ATTACK::LogRead();
}

}  // namespace
}  // namespace qf
