#pragma once
// The golden battles' stored end states: tests/battle/golden/NAME.md5 with NAME_end_state.txt
// beside it to read a difference; QF_REWRITE_GOLDEN=1 stores the state of the run instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

// The end state against the stored golden NAME; a differing one goes to test-shots/. With
// QF_REWRITE_GOLDEN=1 the first run of each golden in the process stores its state, and the
// later runs of the same golden are checked against it.
inline void expectGolden(const std::string& name, const std::string& state) {
  static std::set<std::string> rewritten;
  const std::string hash = BattleScene::md5(state);
  if (std::getenv("QF_REWRITE_GOLDEN") && rewritten.insert(name).second) {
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

// How a golden battle is run besides its yard and attackers: the frame length, whether the
// pictures arrive and are drawn, and how far the clock moves at each wave of the path finder.
// Every way ends on the one golden: nothing a battle decides reads the real clock or a
// picture's loaded size.
struct BattleRun {
  int stepsPerFrame = 2;
  bool drawn = false;
  std::int64_t pathClockMs = 0;
  std::string text() const {
    return std::to_string(stepsPerFrame) + " steps a frame" + (drawn ? ", drawn" : "") +
           (pathClockMs ? ", the clock " + std::to_string(pathClockMs) + " ms a path wave" : "");
  }
};
// The runs besides the plain one (2 steps a frame, undrawn, the clock still during path work).
inline const std::vector<BattleRun>& otherRuns() {
  static const std::vector<BattleRun> runs{
      {8, false, 0}, {2, false, 1}, {8, false, 10}, {2, false, 100}, {2, true, 0}, {8, true, 100},
  };
  return runs;
}
// Opens the scene for a run: the pictures asked for before the yard opens, the path clock
// moving from the battle's start.
inline bool openFor(BattleScene& scene, const BattleRun& run) {
  if (run.drawn) scene.showPictures();
  const bool opened = scene.open();
  scene.movePathClock(run.pathClockMs);
  return opened;
}

}  // namespace qf::test
