// The decoy: its timeline from the drop (landing and pull, fuse, blast, gone), what its blast
// deals by distance, a release stopping the fuse, a champion hit but never pulled, a bunker
// emptying itself into the pull, and an attack that ends while the decoy still falls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "ai/ATTACK.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/MonsterArena.hpp"
#include "monsters/components/statusEffects/CStatusEffect.hpp"
#include "pathing/PATHING.hpp"
#include "rendering/GRID.hpp"
#include "rendering/SpriteSheetAnimation.hpp"
#include "siege/weapons/Decoy.hpp"
#include "weapon_fixture.hpp"

namespace qf {
namespace {

class DecoyTest : public test::WeaponTest {
 protected:
  static Decoy& drop(Point at, int level = 1) {
    stock("decoy", level);
    EXPECT_TRUE(SiegeWeapons::activateWeapon("decoy", at.x, at.y));
    return dynamic_cast<Decoy&>(*SiegeWeapons::getWeapon("decoy"));
  }
  static bool pulled(const Decoy& d, const MonsterBase& m) {
    return std::any_of(d.attracted.begin(), d.attracted.end(), [&](const MonsterHandle& h) { return h.get() == &m; });
  }
  static bool hearted(const MonsterBase& m) { return m.getComponentByType<DecoyEffect>() != nullptr; }
  static double lost(const IAttackable& t) { return t.maxHealth() - t.health(); }
  static ChampionBase& champion(Point at) {
    auto* g = MonsterArena::instance().adopt(std::make_unique<ChampionBase>(ChampionArgs{}));
    g->maxHealthProperty->setValue(100000);
    g->setHealth(100000);
    moveTo(*g, at);
    CREATURES::_guardian() = g;
    return *g;
  }
};

TEST_F(DecoyTest, ALevelOneDecoyPullsFromItsLandingToItsBlastAndThenLeavesTheMap) {
  CreepBase& near = defender({100, 0});
  CreepBase& far = defender({400, 0});
  Decoy& d = drop({0, 0});
  ASSERT_TRUE(d.container);
  EXPECT_EQ(d.container->y(), -300) << "it starts 300 above its spot";

  steps(47);
  EXPECT_FALSE(d.active) << "still falling";
  EXPECT_FALSE(pulled(d, near));
  steps(1);  // 0.6 s: it lands, and the cadence of that step pulls
  EXPECT_TRUE(d.active);
  EXPECT_EQ(d.container->y(), 0);
  EXPECT_TRUE(pulled(d, near));
  EXPECT_EQ(near._behaviour, Behaviour::Decoy);
  EXPECT_TRUE(hearted(near));
  EXPECT_FALSE(pulled(d, far)) << "400 is beyond the level-1 range of 250";
  EXPECT_EQ(far._behaviour, Behaviour::Defend);

  steps(760 - 48 - 1);
  EXPECT_TRUE(d.fuseStartPending());
  EXPECT_FALSE(d.fuse->isPlaying);
  steps(1);  // duration - 0.5 s
  EXPECT_FALSE(d.fuseStartPending());
  EXPECT_TRUE(d.fuse->isPlaying);

  steps(39);
  EXPECT_EQ(SiegeWeapons::getTimeRemaingOnActiveWeapon(), 1);
  ASSERT_TRUE(SiegeWeapons::activeWeapon());
  steps(1);  // step 800: the tenth timer tick sets it off
  EXPECT_FALSE(SiegeWeapons::activeWeapon());
  EXPECT_FALSE(d.active);
  EXPECT_TRUE(d.attracted.empty());
  EXPECT_FALSE(hearted(near));
  EXPECT_EQ(lost(near), 600) << "1000 x (250 - 100) / 250";
  EXPECT_EQ(lost(far), 0);
  EXPECT_FALSE(d.fuse) << "the fuse is taken off";

  steps(62);
  EXPECT_TRUE(d.container) << "the blast's 33 frames are still showing";
  steps(2);
  EXPECT_FALSE(d.container);
  EXPECT_FALSE(d.handlerAttached());
}

// Level 10: range 480, damage 23500; buildings within 0.65 x 480 = 312, monsters within 480.
TEST_F(DecoyTest, ALevelTenBlastDealsByDistance) {
  struct Case {
    const char* what;
    double distance;
    bool monster;
    double lost;
  };
  const Case cases[] = {
      {"a building 300 away: 23500 x 180 / 480", 300, false, 8812},
      {"a building 320 away: outside 0.65 x range", 320, false, 0},
      {"a building 310 away: just inside", 310, false, 8322},
      {"a monster 470 away: the floor of a fifth, times its multiplier 1.5", 470, true, 7050},
      {"a monster 490 away: out of range", 490, true, 0},
  };
  // Each case far from the others, so no blast reaches another case's target.
  double spot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    spot += 5000;
    const Point at{spot + c.distance, 0};
    IAttackable* target = nullptr;
    if (c.monster) {
      CreepBase& m = defender(at);
      m._damageMult = 1.5;
      target = &m;
    } else {
      target = &yardBuilding<BUILDING8>(at, 8);
    }
    drop({spot, 0}, 10);
    steps(48);
    SiegeWeapons::deactivateWeapon();
    EXPECT_EQ(lost(*target), c.lost);
  }
}

TEST_F(DecoyTest, APulledCreepHeadsForTheLurePointByItsWayOfMoving) {
  row("C9", {{"health", 100000}, {"damage", 10}, {"speed", 0}, {"targetGroup", 1}}, "fly");
  row("C5", {{"health", 100000}, {"damage", 10}, {"speed", 0}, {"targetGroup", 1}}, "burrow");
  Decoy& d = drop({0, 0});
  steps(48);
  const Point lure = d.lurePoint();
  EXPECT_EQ(lure.y, 35) << "the drop point lowered by half the wave's 70";
  CreepBase& near = defender({20, 40}, "defend", "C9");
  CreepBase& flier = defender({200, 35}, "defend", "C9");
  CreepBase& burrower = defender({0, 150}, "defend", "C5");
  CreepBase& walker = defender({-150, 35});
  const int pathsBefore = PATHING::waitingRequests();
  steps(2);
  for (const CreepBase* c : {&near, &flier, &burrower, &walker}) {
    ASSERT_TRUE(pulled(d, *c));
    EXPECT_EQ(c->_behaviour, Behaviour::Decoy);
  }
  // A flier within 50 of the lure point is there already.
  EXPECT_TRUE(near._atTarget);
  EXPECT_EQ(*near._targetPosition, lure);
  // One further out flies to a spot 30 to 40 out (stretched 1.7 across), within 45 degrees of
  // its own side of the lure point.
  ASSERT_EQ(flier._waypoints.size(), 1u);
  const Point w = flier._waypoints.front();
  EXPECT_TRUE(flier._hasPath);
  const double r = std::hypot((w.x - lure.x) / 1.7, w.y - lure.y);
  EXPECT_GE(r, 30);
  EXPECT_LT(r, 40);
  EXPECT_GT(w.x - lure.x, 0.7 * r * 1.7 - 1e-9);
  // A burrower comes up on one of the four sides of the lure point, at most 40 out.
  ASSERT_EQ(burrower._waypoints.size(), 1u);
  const Point from = GRID::FromISO(lure.x, lure.y), to = GRID::FromISO(burrower._waypoints[0].x, burrower._waypoints[0].y);
  EXPECT_LE(std::abs(to.x - from.x), 42);
  EXPECT_LE(std::abs(to.y - from.y), 42);
  EXPECT_GT(std::abs(to.x - from.x) + std::abs(to.y - from.y), 8);
  // A walker asks for a path and aims at the lure point meanwhile.
  EXPECT_EQ(*walker._targetPosition, lure);
  EXPECT_EQ(PATHING::waitingRequests(), pathsBefore + 1);
}

// A defender already fighting an attacker is pulled as one standing idle is: it drops the
// fight and its path, takes the path to the lure and walks there.
TEST_F(DecoyTest, ADefenderAlreadyFightingWalksToTheLureAsAnIdleOneDoes) {
  row("C7", {{"health", 100000}, {"damage", 1}, {"attackDelay", 1}, {"speed", 2}, {"range", 20}, {"targetGroup", 1}});
  // The attacker strikes back once at most: a blow would turn the defender on it again.
  row("C1", {{"health", 10000000}, {"damage", 1}, {"speed", 0}, {"attackDelay", 100000}, {"targetGroup", 1}});
  const auto battleSteps = [](int n) {
    for (int i = 0; i < n; ++i) {
      StepClock::step();
      CREATURES::Tick();
      CREEPS::Tick();
      if (StepClock::steps() % 2 == 0) {
        PATHING::Tick();
        SiegeWeapons::cadence();
      }
    }
  };
  yardBuilding({400, 100}, 8);  // what the attacker stands to take, so it never retreats
  MonsterBase* foe = CREEPS::Spawn("C1", nullptr, "attack", {160, 0}, 0);
  ASSERT_NE(foe, nullptr);
  moveTo(*foe, {160, 0});
  CreepBase& fighting = defender({140, 0}, "defend", "C7");
  CreepBase& idle = defender({-140, 0}, "defend", "C7");
  fighting.findDefenseTargets();  // the defence search finds the attacker beside it
  battleSteps(60);
  ASSERT_EQ(fighting._targetCreep.get(), foe) << "the defender took on the attacker; it is "
                                              << fighting._behaviour.text() << ", the attacker "
                                              << foe->_behaviour.text();
  ASSERT_TRUE(fighting._hasTarget) << "and holds it";

  Decoy& d = drop({0, 0});
  battleSteps(48);
  ASSERT_TRUE(pulled(d, fighting));
  ASSERT_TRUE(pulled(d, idle));
  const Point lure = d.lurePoint();
  const auto away = [&](const CreepBase& c) { return std::hypot(c._tmpPoint->x - lure.x, c._tmpPoint->y - lure.y); };
  const double fightingFrom = away(fighting);
  battleSteps(450);
  EXPECT_EQ(fighting._behaviour, Behaviour::Decoy);
  EXPECT_EQ(fighting._targetCreep.get(), nullptr);
  EXPECT_LT(away(idle), 80);
  EXPECT_LT(away(fighting), 80) << "it stood " << fightingFrom << " from the lure when pulled";
}

TEST_F(DecoyTest, AReleaseBeforeTheFuseStartsKeepsTheFuseStillUntilTheBlast) {
  CreepBase& walker = defender({100, 0});
  Decoy& d = drop({0, 0});
  steps(48);
  ASSERT_TRUE(pulled(d, walker));
  moveTo(walker, {600, 0});  // it leaves the range
  steps(2);
  EXPECT_FALSE(pulled(d, walker));
  EXPECT_FALSE(hearted(walker));
  EXPECT_FALSE(d.fuseStartPending());
  steps(800 - 50 - 1);
  EXPECT_TRUE(SiegeWeapons::activeWeapon());
  EXPECT_FALSE(d.fuse->isPlaying) << "the cancelled start never comes";
  EXPECT_EQ(d.fuse->currentFrame, 0);
  steps(1);
  EXPECT_FALSE(SiegeWeapons::activeWeapon());
}

TEST_F(DecoyTest, AChampionInRangeTakesTheBlastButIsNeverPulled) {
  ChampionBase& g = champion({150, 0});
  Decoy& d = drop({0, 0});
  steps(48);
  ASSERT_EQ(d.monstersInRange().size(), 1u);
  EXPECT_TRUE(d.attracted.empty());
  EXPECT_FALSE(hearted(g));
  EXPECT_TRUE(d.fuseStartPending());
  SiegeWeapons::deactivateWeapon();
  EXPECT_EQ(lost(g), 400) << "1000 x (250 - 150) / 250";
}

TEST_F(DecoyTest, ABunkerInRangeEmptiesOneOfEachKindPerRunIntoThePull) {
  row("C4", {{"health", 100000}, {"damage", 10}, {"speed", 0}, {"targetGroup", 1}});
  auto& bunker = yardBuilding<BUILDING22>({120, 0}, 22, 100000, "special");
  bunker._size = 90;  // what the overlap test measures it by
  bunker._monsters = {{"C2", 3}, {"C4", 1}};
  bunker._monstersDispatched = {{"C2", 1}};  // one is out already
  bunker.door() = BUILDING22::kDoorOpen;
  Decoy& d = drop({0, 0});
  steps(47);
  EXPECT_EQ(CREATURES::_creatures().size(), 0u) << "nothing comes out before the landing";
  steps(1);
  EXPECT_EQ(CREATURES::_creatures().size(), 3u)
      << "the landing lets one of each kind out, the pull of the same step another C2";
  EXPECT_EQ(bunker._monstersDispatched["C2"], 3);
  EXPECT_EQ(bunker._monstersDispatched["C4"], 1);
  EXPECT_EQ(bunker._monstersDispatchedTotal, 3);
  steps(20);
  EXPECT_EQ(CREATURES::_creatures().size(), 3u) << "the bunker is empty";
  for (const auto& [id, m] : CREATURES::_creatures()) {
    EXPECT_TRUE(pulled(d, *m)) << m->_creatureID;
    EXPECT_TRUE(hearted(*m));
    EXPECT_EQ(m->_behaviour, Behaviour::Decoy);
    EXPECT_EQ(m->_homeBunker.get(), &bunker);
    // Out on the side facing the decoy, which lies left of the bunker and not below it.
    EXPECT_DOUBLE_EQ(m->_tmpPoint->x, 120 - 40 / 3.0);
    EXPECT_EQ(m->_tmpPoint->y, 10);
  }
}

TEST_F(DecoyTest, AnAttackEndingDuringTheFallSetsItOffAtOnceAndTheLandingDoesNothing) {
  CreepBase& near = defender({100, 0});
  auto& hut = yardBuilding<BUILDING8>({100, 0}, 8);
  Decoy& d = drop({0, 0});
  steps(20);
  ATTACK::End();
  EXPECT_FALSE(SiegeWeapons::activeWeapon());
  EXPECT_EQ(lost(near), 0) << "no monster is in range of a falling decoy";
  EXPECT_EQ(lost(hut), 600);
  steps(40);  // past the landing
  EXPECT_FALSE(d.active);
  EXPECT_FALSE(pulled(d, near));
  EXPECT_EQ(near._behaviour, Behaviour::Defend);
  steps(80);
  EXPECT_FALSE(d.container) << "the blast shows and goes";

  // The next drop starts afresh.
  Decoy& again = drop({0, 0});
  EXPECT_TRUE(again.attracted.empty());
  EXPECT_TRUE(again.container);
  steps(48);
  EXPECT_TRUE(pulled(again, near));
}

}  // namespace
}  // namespace qf
