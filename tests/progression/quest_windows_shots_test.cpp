// The quest window on a quest's detail and the mission list open and folded, over a yard the
// devserver loaded, with the generated pictures, kept as screenshots in the build tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <algorithm>
#include <string>
#include <vector>

#include "missions/MISSIONS_ITEM.hpp"
#include "missions/UI_MISSIONMENU.hpp"
#include "platform/core/json.hpp"
#include "platform/core/timers.hpp"
#include "platform/display/event.hpp"
#include "platform/display/image_codec.hpp"
#include "platform/display/sprite.hpp"
#include "progression/QUESTS.hpp"
#include "progression/QUESTSPOPUP.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/KEYS.hpp"
#include "support/game_roots.hpp"
#include "support/screen_player.hpp"
#include "support/support.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "support/image_drain.hpp"
#include "yard/yard_server_fixture.hpp"

namespace qf {
namespace {

namespace fs = std::filesystem;
using value::Json;

// Loads a yard from the devserver, opens the quest window and the mission list over it, and writes
// the rendered stage to PNG files. The assertions before each picture make sure that it shows the
// intended state. SetUp builds the layers and points the image cache at the test server. Each test
// then posts a yard record, loads it, lets the catch-up finish and empties the popup queue before
// it opens anything.
class QuestWindowShots : public test::YardServerTest {
 protected:
  void SetUp() override {
    YardServerTest::SetUp();
    stage = test::stageWithRoot();
    // The order here is the drawing order: a layer added later lies above the earlier ones, so
    // messages and the top layer cover the windows.
    for (auto* layer : {&GLOBAL::_layerMap(), &GLOBAL::_layerUI(), &GLOBAL::_layerWindows(),
                        &GLOBAL::_layerMessages(), &GLOBAL::_layerTop()}) {
      *layer = std::make_shared<Sprite>();
      GLOBAL::_ROOT()->addChild(*layer);
    }
    ImageCache::prependImagePath() = server.baseUrl() + "assets/";
    // The image cache's timers run on the fixture's clock, so waiting for pictures moves with test
    // time.
    timers = std::make_unique<Timers>(*clock);
    ImageCache::useTimers(*timers);
  }
  void run(int ms) {
    for (int t = 0; t < ms; t += 50) {
      clock->advance(50);
      GLOBAL::tweener().update();
    }
  }
  // The pictures in, the slides and scales ended, the stage kept as a PNG.
  void keepShot(const std::string& name) {
    // Pictures come first, because one that arrives later would be missing from the shot. Then
    // 1000 ms in 20 steps bring the slides and scales to their end, and only then is the stage
    // rendered.
    test::drainImageCache(*clock, *timers);
    run(1000);
    stage->invalidate();
    const Bytes png = encodePng(stage->render());
    // An output stream does not create missing directories, so the folder has to exist before the
    // file is opened.
    fs::create_directories(QF_SHOTS_DIR);
    std::ofstream(fs::path(QF_SHOTS_DIR) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }

  StagePtr stage;
  std::unique_ptr<Timers> timers;
};

TEST_F(QuestWindowShots, TheQuestWindowOnADetailAndTheMissionListOpenAndFolded) {
  // A sniper tower and a level-2 hall: quests done, waiting to be collected.
  server.control("yard", {{"userid", std::to_string(owner.id)},
                          {"record", Json{{"tutorialstage", 205},
                                          {"buildingdata",
                                           {{"0", {{"id", 0}, {"t", 14}, {"X", -70}, {"Y", 0}, {"l", 2}}},
                                            {"1", {{"id", 1}, {"t", 21}, {"X", 60}, {"Y", 0}, {"l", 1}}}}}}
                                         .dump()}});
  // The clock moves by itself only while the yard loads and catches up. It is stopped again below,
  // so that from there on animations advance by run() alone.
  clock->setAutoAdvance(1);
  loadThroughClient();
  // The limit of 1000 frames turns a catch-up that never ends into a failed assertion instead of a
  // test that hangs.
  for (int i = 0; i < 1000 && GLOBAL::_catchup(); ++i) EventDispatcher::broadcast(events::kEnterFrame);
  ASSERT_FALSE(GLOBAL::_catchup());
  clock->setAutoAdvance(0);
  while (POPUPS::currentWindow()) POPUPS::Next();
  // Check compares the quest rules with the loaded yard. The level-2 hall and the tower were
  // posted so that quests such as T1 become collectable here.
  QUESTS::Check();
  ASSERT_EQ(QUESTS::completion("T1"), 1);

  std::shared_ptr<UI_MISSIONMENU> missions = UI_BOTTOM::_missions();
  // The loaded interface may already have its mission list; one is made here only when it does
  // not.
  if (!missions) {
    missions = UI_MISSIONMENU::create();
    GLOBAL::_layerUI()->addChild(missions);
  }
  missions->Resize();
  missions->Update();
  ASSERT_TRUE(missions->_open);

  QUESTS::Show();
  auto window = std::dynamic_pointer_cast<QUESTSPOPUP>(QUESTS::_mc());
  ASSERT_TRUE(window);
  ASSERT_FALSE(window->_questID.empty());
  keepShot("qw93_quest_window.png");
  // Closes the window so that it does not cover the mission list in the next two pictures.
  QUESTS::Hide();

  ASSERT_FALSE(missions->_ActiveMissions.empty());
  keepShot("qw93_mission_list_open.png");

  // The list folds on the mouse button going down, so a click event would not do here.
  MouseEvent down(events::kMouseDown);
  missions->mcToggle->dispatchEvent(down);
  // 600 ms in twelve steps covers the folding before the picture is taken.
  run(600);
  ASSERT_FALSE(missions->_open);
  keepShot("qw93_mission_list_minimised.png");
}

// A siege weapon's quest names the weapon as the player reads it: "Build the Jars" in the
// quest column, and the detail the window opens on says where it is built.
TEST_F(QuestWindowShots, TheJarsQuestReadsBuildTheJars) {
  server.control("yard", {{"userid", std::to_string(owner.id)},
                          {"record", Json{{"tutorialstage", 205},
                                          {"buildingdata", {{"0", {{"id", 0}, {"t", 14}, {"X", -70}, {"Y", 0}, {"l", 2}}}}}}
                                         .dump()}});
  clock->setAutoAdvance(1);
  loadThroughClient();
  for (int i = 0; i < 1000 && GLOBAL::_catchup(); ++i) EventDispatcher::broadcast(events::kEnterFrame);
  ASSERT_FALSE(GLOBAL::_catchup());
  clock->setAutoAdvance(0);
  while (POPUPS::currentWindow()) POPUPS::Next();
  // Written directly instead of earned: C16 is already collected and SW6 is the only quest
  // waiting, so the window opens on SW6.
  QUESTS::_completed() = Json{{"C16", 2}, {"SW6", 1}};
  QUESTS::Show();
  auto window = std::dynamic_pointer_cast<QUESTSPOPUP>(QUESTS::_mc());
  ASSERT_TRUE(window);
  ASSERT_EQ(window->_questID, "SW6");
  run(1000);
  test::ScreenPlayer screen(stage);
  std::vector<std::string> named;
  // Gathers every drawn text that names the weapon, so the wording is checked wherever it appears,
  // not only in the fields known today.
  for (const auto& t : screen.drawnTexts())
    if (t->text().find("Jars") != std::string::npos) named.push_back(t->text());
  ASSERT_FALSE(named.empty()) << "the window names the Jars";
  for (const std::string& text : named) EXPECT_EQ(text.find("a Jars"), std::string::npos) << text;
  // Compares whole strings, so the longer sentence in the detail, which begins with the same
  // words, is not counted as a second row.
  EXPECT_EQ(std::count(named.begin(), named.end(), "Build the Jars"), 1) << "the column's row";
  EXPECT_TRUE(std::any_of(named.begin(), named.end(), [](const std::string& text) {
    return text.find("Build the Jars in the Siege Factory.") != std::string::npos;
  })) << "the detail";
  keepShot("quest-window-jars.png");
  QUESTS::Hide();
}

}  // namespace
}  // namespace qf
