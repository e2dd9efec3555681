// The quest window on a quest's detail and the mission list open and folded, over a yard the
// devserver loaded, with the generated pictures, kept as screenshots in the build tree.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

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
#include "shell/LOGIN.hpp"
#include "support/game_roots.hpp"
#include "support/support.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "yard/yard_fixture.hpp"

namespace qf {
namespace {

namespace fs = std::filesystem;
using value::Json;

class QuestWindowShots : public test::YardTest {
 protected:
  void SetUp() override {
    YardTest::SetUp();
    test::pointGameAtServer(server);
    stage = test::stageWithRoot();
    for (auto* layer : {&GLOBAL::_layerMap(), &GLOBAL::_layerUI(), &GLOBAL::_layerWindows(),
                        &GLOBAL::_layerMessages(), &GLOBAL::_layerTop()}) {
      *layer = std::make_shared<Sprite>();
      GLOBAL::_ROOT()->addChild(*layer);
    }
    KEYS::languageFileJson() = json::decode(test::readFile(std::string(QF_SOURCE_DIR) + "/assets/lang/english.json"));
    auto p = server.addPlayer("Ann");
    LOGIN::token() = p.token;
    LOGIN::_playerID() = p.id;
    const std::int64_t now = 5000000;
    server.setClock(now);
    // A sniper tower and a level-2 hall: two quests done, waiting to be collected.
    server.control("yard", {{"userid", std::to_string(p.id)},
                            {"record", Json{{"savetime", now},
                                            {"tutorialstage", 205},
                                            {"buildingdata",
                                             {{"0", {{"id", 0}, {"t", 14}, {"X", -70}, {"Y", 0}, {"l", 2}}},
                                              {"1", {{"id", 1}, {"t", 21}, {"X", 60}, {"Y", 0}, {"l", 1}}}}}}
                                           .dump()},
                            {"root", "base"}});
    ImageCache::prependImagePath() = server.baseUrl() + "assets/";
    timers = std::make_unique<Timers>(*clock);
    ImageCache::useTimers(*timers);
  }

  static bool waitFor(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < until)
      GameContext::current().http().poll(std::chrono::milliseconds(5));
    return done();
  }
  bool drainPictures() {
    return waitFor([&] {
      clock->advance(ImageCache::loadTickMs);
      timers->poll();
      return ImageCache::waitingKeys().empty() && ImageCache::inFlightKeys().empty();
    });
  }
  void run(int ms) {
    for (int t = 0; t < ms; t += 50) {
      clock->advance(50);
      GLOBAL::tweener().update();
    }
  }
  void keepShot(const std::string& name) {
    run(1000);
    stage->invalidate();
    const Bytes png = encodePng(stage->render());
    fs::create_directories(QF_SHOTS_DIR);
    std::ofstream(fs::path(QF_SHOTS_DIR) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }

  test::DevServer server;
  StagePtr stage;
  std::unique_ptr<Timers> timers;
};

TEST_F(QuestWindowShots, TheQuestWindowOnADetailAndTheMissionListOpenAndFolded) {
  clock->setAutoAdvance(1);
  ASSERT_TRUE(BASE::LoadBase());
  ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty() || GLOBAL::_halt(); }));
  for (int i = 0; i < 1000 && GLOBAL::_catchup(); ++i) EventDispatcher::broadcast(events::kEnterFrame);
  ASSERT_FALSE(GLOBAL::_catchup());
  clock->setAutoAdvance(0);
  ASSERT_FALSE(GLOBAL::_halt());
  while (POPUPS::currentWindow()) POPUPS::Next();
  QUESTS::Check();
  ASSERT_EQ(QUESTS::completion("T1"), 1);

  std::shared_ptr<UI_MISSIONMENU> missions = UI_BOTTOM::_missions();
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
  ASSERT_TRUE(drainPictures());
  keepShot("qw93_quest_window.png");
  QUESTS::Hide();

  ASSERT_FALSE(missions->_ActiveMissions.empty());
  ASSERT_TRUE(drainPictures());
  keepShot("qw93_mission_list_open.png");

  MouseEvent down(events::kMouseDown);
  missions->mcToggle->dispatchEvent(down);
  run(600);
  ASSERT_FALSE(missions->_open);
  keepShot("qw93_mission_list_minimised.png");
}

}  // namespace
}  // namespace qf
