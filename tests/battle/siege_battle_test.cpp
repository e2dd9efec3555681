// The golden battle with the jars dropped over the towers nearest the yard's first tower: its
// end state, the jars' health at the end of the fight included, is pinned by its own MD5 and
// is the same at 2 and at 8 steps a frame; once the attack has ended no jar holds, and none
// lands or takes health afterwards.
//
// Rewritten with the plain golden (README, "The golden battle").
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ai/ATTACK.hpp"
#include "battle_scene/battle_scene.hpp"
#include "buildings/BTOWER.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "siege/SiegeWeapons.hpp"
#include "siege/weapons/Jars.hpp"

namespace qf {
namespace {

constexpr std::int64_t kJarsBattleSteps = 6400;
const std::string kGolden = std::string(QF_SOURCE_DIR) + "/tests/battle/golden/battle_jars";

std::string readGolden(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
void writeGolden(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
}

struct Fight {
  std::string state;
  std::size_t jarred = 0;        // towers the drop covered
  int holdingAfterEnd = 0;       // jars that held or fell after the attack ended
  bool activeThroughout = true;  // no jar broke: the weapon stayed on
};

class GoldenBattleWithJars : public ::testing::Test {
 protected:
  Fight fight(int stepsPerFrame) {
    Fight f;
    test::BattleScene scene(server, stepsPerFrame);
    EXPECT_TRUE(scene.open()) << scene.failure();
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

    ATTACK::End();
    for (int i = 0; i < 40; ++i) {
      scene.frame();
      for (const BTOWER* t : targets) f.holdingAfterEnd += t->isJard() || t->jarFalling();
    }
    return f;
  }

  test::DevServer server;
};

TEST_F(GoldenBattleWithJars, EndsOnItsStoredHashAndNoJarHoldsAfterTheAttack) {
  const Fight f = fight(2);
  EXPECT_GE(f.jarred, 2u) << "the drop covers the first tower and its neighbours";
  EXPECT_TRUE(f.activeThroughout) << "no tower shoots its jar yet: the weapon stays on";
  EXPECT_EQ(f.holdingAfterEnd, 0);
  const std::string hash = test::BattleScene::md5(f.state);
  if (std::getenv("QF_REWRITE_GOLDEN")) {
    writeGolden(kGolden + ".md5", hash + "\n");
    writeGolden(kGolden + "_end_state.txt", f.state);
  }
  const std::string stored = readGolden(kGolden + ".md5");
  if (stored != hash + "\n") {
    const std::string actual = std::string(QF_BINARY_DIR) + "/test-shots/battle_jars_end_state.txt";
    writeGolden(actual, f.state);
    ADD_FAILURE() << "the battle with jars ended otherwise: " << hash << " against " << stored << "compare "
                  << actual << " with tests/battle/golden/battle_jars_end_state.txt";
  }
}

TEST_F(GoldenBattleWithJars, EndsTheSameAtTwoAndAtEightStepsAFrame) {
  const Fight two = fight(2), eight = fight(8);
  EXPECT_EQ(test::BattleScene::md5(two.state), test::BattleScene::md5(eight.state));
  EXPECT_EQ(eight.holdingAfterEnd, 0);
}

}  // namespace
}  // namespace qf
