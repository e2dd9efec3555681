// Champions in the golden battle's yard, 4000 steps on the fixed seed: the yard's own Vedar
// going out from its pen against a crowd of attackers, and an attacker's Vedar dropped in
// among them. Each ends on its stored hash, the same at 2 and at 8 steps a frame, and the
// same drawn with the generated pictures: champions take every number that decides a fight
// from the simulation stream and count their animations in simulation steps.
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

class ChampionBattle : public ::testing::Test {
 protected:
  std::string fight(bool defending, int stepsPerFrame, bool drawn = false) {
    test::BattleScene scene(server, stepsPerFrame);
    if (drawn) scene.showPictures();
    EXPECT_TRUE(scene.open()) << scene.failure();
    scene.spawn(test::attackersOf(24));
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

TEST_F(ChampionBattle, ADefenceEndsOnItsStoredHashAtTwoAndEightStepsAFrameDrawnOrNot) {
  const std::string two = fight(true, 2);
  test::expectGolden("champion_defence", two);
  EXPECT_TRUE(seen.count("defend")) << "it went out to defend";
  EXPECT_TRUE(struck);
  test::expectSameEnd("champion_defence", two, fight(true, 8));
  test::expectSameEnd("champion_defence_drawn", two, fight(true, 2, true));
}

TEST_F(ChampionBattle, AnAttackEndsOnItsStoredHashAtTwoAndEightStepsAFrameDrawnOrNot) {
  const std::string two = fight(false, 2);
  test::expectGolden("champion_attack", two);
  EXPECT_TRUE(seen.count("attack"));
  EXPECT_TRUE(struck);
  test::expectSameEnd("champion_attack", two, fight(false, 8));
  test::expectSameEnd("champion_attack_drawn", two, fight(false, 2, true));
}

// The three kinds with powers of their own flung together: a Vodudaz of power level 2 with
// its loot aura, a Vavevi of the stomp power and a flying Dudad with its rage.
class ChampionKindsBattle : public ::testing::Test {
 protected:
  std::string fight(int stepsPerFrame, bool drawn = false) {
    test::BattleScene scene(server, stepsPerFrame);
    if (drawn) scene.showPictures();
    EXPECT_TRUE(scene.open()) << scene.failure();
    scene.spawn(test::attackersOf(24));
    const MonsterHandle vodudaz = scene.flingChampion(5, 3, 2);
    const MonsterHandle vavevi = scene.flingChampion(4, 5, 3, 40);
    const MonsterHandle dudad = scene.flingChampion(3, 4, 1, 80);
    while (scene.steps() < kSteps) {
      scene.frame();
      if (const auto* g = dynamic_cast<const Vavevi*>(vavevi.get())) stomped = stomped || g->_quaking;
      if (const MonsterBase* g = dudad.get()) followed = followed || g->_behaviour == Behaviour::Buff;
      if (const MonsterBase* g = vodudaz.get()) struck = struck || g->_attacking;
    }
    return scene.endState();
  }
  test::DevServer server;
  bool stomped = false, followed = false, struck = false;
};

// Drawn, the Vodudaz's paths come out otherwise from the first building it leaves (as in the
// plain golden battle drawn), so the drawn battle keeps a golden of its own.
TEST_F(ChampionKindsBattle, ThreeKindsEndOnTheirStoredHashAtTwoAndEightStepsAFrame) {
  const std::string two = fight(2);
  test::expectGolden("champion_kinds", two);
  EXPECT_TRUE(stomped) << "the Vavevi stomped";
  EXPECT_TRUE(followed) << "the Dudad followed a hurt attacker";
  EXPECT_TRUE(struck) << "the Vodudaz struck";
  test::expectSameEnd("champion_kinds", two, fight(8));
}

TEST_F(ChampionKindsBattle, DrawnTheyEndOnTheirOwnStoredHash) {
  test::expectGolden("champion_kinds_drawn", fight(2, true));
  EXPECT_TRUE(stomped);
  EXPECT_TRUE(followed);
}

}  // namespace
}  // namespace qf
