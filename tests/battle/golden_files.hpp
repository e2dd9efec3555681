#pragma once
// The golden battles' stored end states: tests/battle/golden/NAME.md5 with NAME_end_state.txt
// beside it to read a difference; QF_REWRITE_GOLDEN=1 stores the state of the run instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "battle_scene/battle_scene.hpp"

namespace qf::test {

inline const std::string& goldenDir() {
  static const std::string dir = std::string(QF_SOURCE_DIR) + "/tests/battle/golden/";
  return dir;
}

inline std::string readGoldenText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeGoldenText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
}

// The end state against the stored golden NAME; a differing one goes to test-shots/.
inline void expectGolden(const std::string& name, const std::string& state) {
  const std::string hash = BattleScene::md5(state);
  if (std::getenv("QF_REWRITE_GOLDEN")) {
    writeGoldenText(goldenDir() + name + ".md5", hash + "\n");
    writeGoldenText(goldenDir() + name + "_end_state.txt", state);
  }
  const std::string stored = readGoldenText(goldenDir() + name + ".md5");
  if (stored != hash + "\n") {
    const std::string actual = std::string(QF_BINARY_DIR) + "/test-shots/" + name + "_end_state.txt";
    writeGoldenText(actual, state);
    ADD_FAILURE() << "the battle " << name << " ended otherwise: " << hash << " against " << stored << "compare "
                  << actual << " with tests/battle/golden/" << name << "_end_state.txt; when a rule "
                  << "changed on purpose, rewrite it with QF_REWRITE_GOLDEN=1";
  }
}

// Two runs that must end the same (2 and 8 steps a frame); when not, both go to test-shots/.
inline void expectSameEnd(const std::string& name, const std::string& two, const std::string& eight) {
  EXPECT_EQ(BattleScene::md5(two), BattleScene::md5(eight));
  if (two == eight) return;
  const std::string shots = std::string(QF_BINARY_DIR) + "/test-shots/";
  writeGoldenText(shots + name + "_end_state_2.txt", two);
  writeGoldenText(shots + name + "_end_state_8.txt", eight);
  ADD_FAILURE() << "compare " << shots << name << "_end_state_2.txt with " << name << "_end_state_8.txt";
}

}  // namespace qf::test
