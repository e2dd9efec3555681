// The golden battle once with each siege weapon, each end state pinned by its own MD5, the
// same at 2 and at 8 steps a frame, drawn or not, and with the clock running on during the
// path finder's work:
// - the jars dropped over the towers nearest the yard's first tower (their health at the end
//   included): the jarred towers shoot them down, and once the attack has ended no jar holds,
//   and none lands or takes health after;
// - a level-1 decoy dropped on open ground by the first bunker, with two monsters still inside
//   it: it pulls from step 48 to step 800 and the bunker empties itself into the pull;
// - a level-1 vacuum on the town hall of a yard filled so no kind runs dry: the hose takes
//   250000 over its first 800 steps.
//
// Rewritten with the plain golden (README, "The golden battle").
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ai/ATTACK.hpp"
#include "battle_scene/battle_scene.hpp"
#include "golden_files.hpp"
#include "buildings/BTOWER.hpp"
#include "buildings/BuildingHandle.hpp"
#include "buildings/BuildingClasses.hpp"
#include "monsters/CREATURES.hpp"
#include "pathing/PATHING.hpp"
#include "rendering/GRID.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "siege/SiegeWeapons.hpp"
#include "siege/weapons/Decoy.hpp"
#include "siege/weapons/Jars.hpp"
#include "siege/weapons/Vacuum.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

constexpr std::int64_t kJarsBattleSteps = 6400;
constexpr std::int64_t kSiegeBattleSteps = 6400;
struct Fight {
  std::string state;
  std::size_t jarred = 0;        // towers the drop covered
  int holdingAfterEnd = 0;       // jars that held or fell after the attack ended
  bool activeThroughout = true;  // the weapon stayed on to the end
};

class GoldenBattleWithJars : public ::testing::Test {
 protected:
  Fight fight(const test::BattleRun& run = {}) {
    Fight f;
    test::BattleScene scene(server, run.stepsPerFrame);
    EXPECT_TRUE(test::openFor(scene, run)) << scene.failure();
    scene.spawn(test::goldenAttackers());
    SiegeWeapons::importWeapons(value::Json{{"jars", {{"level", 1}, {"quantity", 1}}}});
    std::vector<BTOWER*> towers;
    for (BTOWER* t : InstanceManager::getInstancesByClass<BTOWER>())
      if (t) towers.push_back(t);
    std::stable_sort(towers.begin(), towers.end(), [](auto* a, auto* b) { return a->_id < b->_id; });
    EXPECT_FALSE(towers.empty());
    if (towers.empty()) return f;
    const BTOWER& first = *towers.front();
    EXPECT_TRUE(SiegeWeapons::activateWeapon("jars", first.x(), first.y() + first._middle));
    const auto* jars = dynamic_cast<const Jars*>(SiegeWeapons::activeWeapon());
    EXPECT_NE(jars, nullptr);
    if (!jars) return f;
    const std::vector<BTOWER*> targets = jars->targets();
    f.jarred = targets.size();
    while (scene.steps() < kJarsBattleSteps) {
      scene.frame();
      f.activeThroughout = f.activeThroughout && SiegeWeapons::activeWeapon();
    }
    std::ostringstream jarLines;
    for (const BTOWER* t : targets)
      jarLines << "jar " << t->_id << " " << (t->_jarHealth ? std::to_string(t->_jarHealth->Get()) : "none") << "\n";
    f.state = scene.endState() + jarLines.str();

    // The end may take the player home, which clears the attacked yard: the towers are
    // reached through handles from here on.
    std::vector<BuildingHandle> jarred(targets.begin(), targets.end());
    ATTACK::End();
    for (int i = 0; i < 40; ++i) {
      scene.frame();
      for (const BuildingHandle& h : jarred)
        if (const auto* t = dynamic_cast<const BTOWER*>(h.get())) f.holdingAfterEnd += t->isJard() || t->jarFalling();
    }
    return f;
  }

  test::DevServer server;
};

TEST_F(GoldenBattleWithJars, EndsOnItsStoredHashAndNoJarHoldsAfterTheAttack) {
  const Fight f = fight();
  EXPECT_GE(f.jarred, 2u) << "the drop covers the first tower and its neighbours";
  EXPECT_FALSE(f.activeThroughout) << "the jarred towers shoot their jars down, which ends the weapon";
  EXPECT_EQ(f.holdingAfterEnd, 0);
  test::expectGolden("battle_jars", f.state);
}

TEST_F(GoldenBattleWithJars, EndsOnItsStoredHashHoweverItIsRunAndDrawn) {
  for (const test::BattleRun& run : test::otherRuns()) {
    SCOPED_TRACE(run.text());
    const Fight f = fight(run);
    test::expectGolden("battle_jars", f.state);
    EXPECT_EQ(f.holdingAfterEnd, 0);
  }
}

// --- the decoy by a bunker ---

struct DecoyFight {
  std::string state;
  std::int64_t landedAt = -1, endedAt = -1;  // frame ends: the first active, the first after
  std::size_t mostPulled = 0;
  std::int32_t stillInside = 0;  // monsters the bunker held that were not out at the drop
  std::int32_t outAtEnd = 0, heldAtEnd = 0;
  int ejectedPulled = 0;  // monsters that came out of the bunker and were pulled
};

class GoldenBattleWithDecoy : public ::testing::Test {
 protected:
  // The first spot below the bunker, on open ground as the drop ring asks, whose ring takes
  // the bunker in.
  static std::optional<Point> dropBy(const BUILDING22& bunker, double range) {
    const Point base = GRID::FromISO(bunker.x(), bunker.y());
    for (double dy = 100; dy <= 300; dy += 20)
      for (double dx = -60; dx <= 160; dx += 20) {
        const Point at = PATHING::ToISO({base.x + dx, base.y + dy});
        std::vector<BFOUNDATION*> ring;
        BASE::GetBuildingOverlap(at.x, at.y, range, ring);
        if (!BASE::BuildingOverlap(at, 30, true, true, true) &&
            std::find(ring.begin(), ring.end(), &bunker) != ring.end())
          return at;
      }
    return std::nullopt;
  }
  DecoyFight fight(const test::BattleRun& run = {}) {
    DecoyFight f;
    test::BattleScene scene(server, run.stepsPerFrame);
    EXPECT_TRUE(test::openFor(scene, run)) << scene.failure();
    scene.spawn(test::goldenAttackers());
    std::vector<BUILDING22*> bunkers;
    for (BUILDING22* b : InstanceManager::getInstancesByClass<BUILDING22>())
      if (b) bunkers.push_back(b);
    std::stable_sort(bunkers.begin(), bunkers.end(), [](auto* a, auto* b) { return a->_id < b->_id; });
    EXPECT_FALSE(bunkers.empty());
    if (bunkers.empty()) return f;
    // The last bunker holds only the scene's defenders; its door stands open from the start.
    BUILDING22& bunker = *bunkers.back();
    bunker.door() = BUILDING22::kDoorOpen;
    bunker._monsters[test::BattleScene::kDefenderId] += 2;  // two still inside
    for (const auto& [id, held] : bunker._monsters) f.stillInside += held - bunker._monstersDispatched[id];
    SiegeWeapons::importWeapons(value::Json{{"decoy", {{"level", 1}, {"quantity", 1}}}});
    const std::optional<Point> spot = dropBy(bunker, SiegeWeapons::getWeapon("decoy")->range());
    EXPECT_TRUE(spot) << "no open ground by the bunker";
    if (!spot) return f;
    const Point at = *spot;
    EXPECT_TRUE(SiegeWeapons::activateWeapon("decoy", at.x, at.y));
    const auto& decoy = dynamic_cast<const Decoy&>(*SiegeWeapons::getWeapon("decoy"));
    std::set<const MonsterBase*> ejectedPulled;
    while (scene.steps() < kSiegeBattleSteps) {
      scene.frame();
      if (decoy.active && f.landedAt < 0) f.landedAt = scene.steps();
      if (!decoy.active && f.landedAt >= 0 && f.endedAt < 0) f.endedAt = scene.steps();
      f.mostPulled = std::max(f.mostPulled, decoy.attracted.size());
      for (const MonsterHandle& h : decoy.attracted)
        if (const MonsterBase* m = h.get(); m && m->_homeBunker.get() == &bunker)
          for (const MonsterHandle& j : scene.joined())
            if (j.get() == m) ejectedPulled.insert(m);
    }
    f.ejectedPulled = static_cast<int>(ejectedPulled.size());
    for (const auto& [id, held] : bunker._monsters) {
      f.heldAtEnd += held;
      f.outAtEnd += bunker._monstersDispatched[id];
    }
    std::ostringstream lines;
    lines << "decoy landed " << f.landedAt << " ended " << f.endedAt << " most pulled " << f.mostPulled << "\n";
    f.state = scene.endState() + lines.str();
    return f;
  }
  test::DevServer server;
};

TEST_F(GoldenBattleWithDecoy, EndsOnItsStoredHashPullingFromStep48To800AndEmptyingTheBunker) {
  const DecoyFight f = fight();
  EXPECT_EQ(f.landedAt, 48) << "0.6 s of fall";
  EXPECT_EQ(f.endedAt, 800) << "a level-1 decoy's 10 s";
  EXPECT_GT(f.mostPulled, 0u);
  EXPECT_EQ(f.stillInside, 2);
  EXPECT_EQ(f.ejectedPulled, 2) << "both monsters inside came out into the pull";
  test::expectGolden("battle_decoy", f.state);
}

TEST_F(GoldenBattleWithDecoy, EndsOnItsStoredHashHoweverItIsRunAndDrawn) {
  for (const test::BattleRun& run : test::otherRuns()) {
    SCOPED_TRACE(run.text());
    const DecoyFight f = fight(run);
    test::expectGolden("battle_decoy", f.state);
    EXPECT_EQ(f.landedAt, 48);
    EXPECT_EQ(f.endedAt, 800);
  }
}

// --- the vacuum on the town hall ---

struct VacuumFight {
  std::string state;
  std::int64_t lootedBy800 = -1;
  bool outThroughout = true;  // the hose stayed out through its first 800 steps
};

class GoldenBattleWithVacuum : public ::testing::Test {
 protected:
  VacuumFight fight(const test::BattleRun& run = {}) {
    VacuumFight f;
    test::BattleScene scene(server, run.stepsPerFrame);
    EXPECT_TRUE(test::openFor(scene, run)) << scene.failure();
    scene.spawn(test::goldenAttackers());
    // Enough of each kind that none runs dry under the hose and the raiders together.
    for (int r = 1; r <= 4; ++r) BASE::_resources().amount(r).Set(1000000);
    SiegeWeapons::importWeapons(value::Json{{"vacuum", {{"level", 1}, {"quantity", 1}}}});
    EXPECT_TRUE(SiegeWeapons::activateWeapon("vacuum"));
    const VacuumHose* hose = Vacuum::getHose();
    EXPECT_NE(hose, nullptr);
    if (!hose) return f;
    while (scene.steps() < kSiegeBattleSteps) {
      scene.frame();
      if (scene.steps() <= 800) f.outThroughout = f.outThroughout && Vacuum::getHose() == hose;
      if (scene.steps() == 800 && Vacuum::getHose()) f.lootedBy800 = Vacuum::getHose()->_amountLooted;
    }
    std::ostringstream lines;
    lines << "hose looted by step 800 " << f.lootedBy800 << "\n";
    f.state = scene.endState() + lines.str();
    return f;
  }
  test::DevServer server;
};

TEST_F(GoldenBattleWithVacuum, EndsOnItsStoredHashWithTheLevelOneHoseTaking250000Over800Steps) {
  const VacuumFight f = fight();
  EXPECT_TRUE(f.outThroughout);
  EXPECT_EQ(f.lootedBy800, 250000);
  test::expectGolden("battle_vacuum", f.state);
}

TEST_F(GoldenBattleWithVacuum, EndsOnItsStoredHashHoweverItIsRunAndDrawn) {
  for (const test::BattleRun& run : test::otherRuns()) {
    SCOPED_TRACE(run.text());
    const VacuumFight f = fight(run);
    test::expectGolden("battle_vacuum", f.state);
    EXPECT_EQ(f.lootedBy800, 250000);
  }
}

}  // namespace
}  // namespace qf
