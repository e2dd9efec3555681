// Champions in the golden battle's yard, 4000 steps on the fixed seed: the yard's own Vedar
// going out from its pen against a crowd of attackers, and an attacker's Vedar dropped in
// among them. Each ends on its stored hash at 2 and at 8 steps a frame, drawn with the
// generated pictures or not, and with the clock running on during the path finder's work:
// champions take every number that decides a fight from the simulation stream, count their
// animations in simulation steps and read picture sizes from the sheets' records.
//
// When a rule changes on purpose, rewrite the goldens:
//   QF_REWRITE_GOLDEN=1 build/release/tests/qf_battle_tests --gtest_filter='ChampionBattle*.*StoredHash*'
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battle_scene/battle_scene.hpp"
#include "golden_files.hpp"
#include "monsters/champions/Vavevi.hpp"

namespace qf {
namespace {

constexpr std::int64_t kSteps = 4000;
// The defence takes a larger crowd, so that some of it comes near the pen past the towers.
constexpr int kAttackers = 24, kDefenceAttackers = 32;

class ChampionBattle : public ::testing::Test {
 protected:
  std::string fight(bool defending, const test::BattleRun& run = {}) {
    test::BattleScene scene(server, run.stepsPerFrame);
    EXPECT_TRUE(test::openFor(scene, run)) << scene.failure();
    scene.spawn(test::attackersOf(defending ? kDefenceAttackers : kAttackers));
    scene.spawnChampions(defending, !defending);
    const MonsterHandle champion = scene.spawned().back().monster;
    while (scene.steps() < kSteps) {
      scene.frame();
      if (const MonsterBase* g = champion.get()) {
        seen.insert(std::string(g->_behaviour.text()));
        struck = struck || g->_attacking;
      }
    }
    return scene.endState();
  }
  test::DevServer server;
  std::set<std::string> seen;  // the champion's behaviours along the way
  bool struck = false;
};

TEST_F(ChampionBattle, ADefenceEndsOnItsStoredHashHoweverItIsRunAndDrawn) {
  test::expectGolden("champion_defence", fight(true));
  EXPECT_TRUE(seen.count("defend")) << "it went out to defend";
  EXPECT_TRUE(struck);
  for (const test::BattleRun& run : test::otherRuns()) {
    SCOPED_TRACE(run.text());
    test::expectGolden("champion_defence", fight(true, run));
  }
}

TEST_F(ChampionBattle, AnAttackEndsOnItsStoredHashHoweverItIsRunAndDrawn) {
  test::expectGolden("champion_attack", fight(false));
  EXPECT_TRUE(seen.count("attack"));
  EXPECT_TRUE(struck);
  for (const test::BattleRun& run : test::otherRuns()) {
    SCOPED_TRACE(run.text());
    test::expectGolden("champion_attack", fight(false, run));
  }
}

// The three kinds with powers of their own flung together: a Vodudaz of power level 2 with
// its loot aura, a Vavevi of the stomp power and a flying Dudad with its rage.
class ChampionKindsBattle : public ::testing::Test {
 protected:
  std::string fight(const test::BattleRun& run = {}) {
    bool stompedHere = false, followedHere = false;
    test::BattleScene scene(server, run.stepsPerFrame);
    EXPECT_TRUE(test::openFor(scene, run)) << scene.failure();
    scene.spawn(test::attackersOf(24));
    const MonsterHandle vodudaz = scene.flingChampion(5, 3, 2);
    const MonsterHandle vavevi = scene.flingChampion(4, 5, 3, 40);
    const MonsterHandle dudad = scene.flingChampion(3, 4, 1, 80);
    while (scene.steps() < kSteps) {
      scene.frame();
      if (const auto* g = dynamic_cast<const Vavevi*>(vavevi.get())) stompedHere = stompedHere || g->_quaking;
      if (const MonsterBase* g = dudad.get()) followedHere = followedHere || g->_behaviour == Behaviour::Buff;
      if (const MonsterBase* g = vodudaz.get()) struck = struck || g->_attacking;
    }
    stomped = stompedHere;
    followed = followedHere;
    return scene.endState();
  }
  test::DevServer server;
  bool stomped = false, followed = false, struck = false;
};

TEST_F(ChampionKindsBattle, ThreeKindsEndOnTheirStoredHashHoweverTheyAreRunAndDrawn) {
  test::expectGolden("champion_kinds", fight());
  EXPECT_TRUE(stomped) << "the Vavevi stomped";
  EXPECT_TRUE(followed) << "the Dudad followed a hurt attacker";
  EXPECT_TRUE(struck) << "the Vodudaz struck";
  for (const test::BattleRun& run : test::otherRuns()) {
    SCOPED_TRACE(run.text());
    test::expectGolden("champion_kinds", fight(run));
    EXPECT_TRUE(stomped);
    EXPECT_TRUE(followed);
  }
}

}  // namespace
}  // namespace qf
