// The hex-map player made at the tutorial's map stage, as QF_PLAY_TUTORIAL=1 scripts/play --map 3
// makes it: its yard opens on the map lesson's first bubble with the arrow at the Map button,
// and the Map button pressed through the screen opens the map on the lesson's next step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_fixture.hpp"
#include "maproom3/MapRoom3Tutorial.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "progression/TUTORIAL.hpp"
#include "progression/TUTORIALPOPUPMC.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/debug/CallTrace.hpp"
#include "support/english.hpp"
#include "support/screen_player.hpp"
#include "ui/UI_BOTTOM.hpp"

namespace qf::test {
namespace {

struct HexTutorialPlayer : GameFixture {
  std::string token;

  void open() {
    DevServer& server =
        serve({.extraArgs = {"--flag", "mushrooms=1", "--flag", "maproom=1", "--flag", "maproom2=1", "--flag",
                             "nwm_relocate=1", "--flag", "ashdeep=1", "--flag", "ers=1", "--flag", "yp_version=2"}});
    const CommandResult made =
        runDevServerCommand({"--data", server.dataDir().string(), "--new-player", "fen", "--yard", "developed",
                             "--map", "3", "--tutorial-stage", "101"});
    ASSERT_EQ(made.exitCode, 0) << made.out;
    token = made.out.substr(0, made.out.find('\n'));
    ERRORMESSAGE::restartHook() = [] {};
    CallTrace::state().on = false;
    runTimers();
    start(settingsFor(server, token));
    ASSERT_TRUE(runUntil(hudOpen, 30000)) << "the yard did not open";
    ASSERT_TRUE(settle());
    frames(40);
  }
};

TEST_F(HexTutorialPlayer, OpensOnTheMapLessonAndTheMapButtonLeadsOn) {
  useEnglish();
  ASSERT_NO_FATAL_FAILURE(open());
  ScreenPlayer player(stage, [this] { frame(); });
  EXPECT_EQ(GLOBAL::_bHatchery(), nullptr) << "no hatchery yet: the lesson comes before it";
  EXPECT_EQ(TUTORIAL::_stage(), 101);
  EXPECT_TRUE(player.seesText(english("tut_NWM_Step33"))) << "the map lesson's first bubble is drawn";
  MapRoom3Tutorial& lesson = MapRoom3Tutorial::instance();
  EXPECT_EQ(lesson.tutorialStep, MapRoom3Tutorial::k_STEP_OPENMAP);
  if (HasFailure()) writeShot("hex-tutorial-player.png");

  const auto& bottom = UI_BOTTOM::_mc();
  ASSERT_TRUE(bottom && bottom->bMap);
  ASSERT_TRUE(player.press(*bottom->bMap));
  ASSERT_TRUE(runUntil(
      [&] {
        GLOBAL::Tick();
        return MapRoomManager::instance().isOpen && lesson.tutorialStep == MapRoom3Tutorial::k_STEP_CLICKWM;
      },
      30000))
      << "the map opened on the lesson's next step";
}

}  // namespace
}  // namespace qf::test
