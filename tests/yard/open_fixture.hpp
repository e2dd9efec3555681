#pragma once
// A yard being loaded: the screen layers on a stage, the building table of the yard type, the
// catch-up flag on and the fake clock auto-advancing (so the 10 ms catch-up slices end), and
// helpers that run frames until the yard opens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/stage.hpp"
#include "rendering/GRID.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "support/english.hpp"
#include "support/popups.hpp"
#include "support/screen_player.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"
#include "yard/OpenWindows.hpp"
#include "yard_fixture.hpp"

namespace qf::test {

class OpenYardTest : public YardTest {
 public:
  static Point yardPosition(const BFOUNDATION& b) { return GRID::FromISO(b.x, b.y); }

 protected:
  void SetUp() override {
    YardTest::SetUp();
    stage = std::make_shared<Stage>();
    GLOBAL::stage() = stage;
    auto root = std::make_shared<Sprite>();
    stage->addChild(root);
    GLOBAL::_ROOT() = root;
    for (auto* layer : {&GLOBAL::_layerMap(), &GLOBAL::_layerUI(), &GLOBAL::_layerWindows(),
                        &GLOBAL::_layerMessages(), &GLOBAL::_layerTop()}) {
      *layer = std::make_shared<Sprite>();
      root->addChild(*layer);
    }
    useYardType(EnumYardType::MAIN_YARD);
    useEnglish();
    KEYS::_setup() = true;
    clock->setAutoAdvance(1);
    BASE::_loading() = true;
    GLOBAL::_catchup() = true;
  }

  static void useYardType(std::uint32_t type) {
    BASE::yardType() = type;
    GLOBAL::SetBuildingProps();
  }

  // Frames until the yard opens (the catch-up flag goes off); the number of frames, or -1.
  static int framesUntilOpen(int most = 1000) {
    for (int i = 1; i <= most; ++i) {
      EventDispatcher::broadcast(events::kEnterFrame);
      if (!GLOBAL::_catchup()) return i;
    }
    return -1;
  }

  // The offline span as the load reply sets it: the yard was last simulated at `saved`.
  static void offline(std::int64_t saved, std::int64_t now) {
    BASE::_lastProcessed() = saved;
    BASE::_currentTime() = now;
    BASE::_lastProcessedGIP() = saved;
    GLOBAL::t() = saved;
  }

  static std::vector<BFOUNDATION*> yardBuildings() {
    std::vector<BFOUNDATION*> out;
    for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
      if (b) out.push_back(b);
    return out;
  }
  // Windows queued for after the catch-up, of one kind.
  static std::vector<std::shared_ptr<YardWindow>> queued(const std::string& kind) {
    std::vector<std::shared_ptr<YardWindow>> out;
    for (const DisplayObjectPtr& mc : popupWindows())
      if (auto w = std::dynamic_pointer_cast<YardWindow>(mc); w && w->kind == kind) out.push_back(w);
    return out;
  }

  // The queue's groups shown until this window is the one on screen; whether the player sees
  // it there.
  bool onScreen(const DisplayObjectPtr& window) {
    for (const char* group : POPUPS::kGroups) {
      if (POPUPS::currentWindow() == window) break;
      if (!POPUPS::currentWindow()) POPUPS::Show(group);
    }
    return POPUPS::currentWindow() == window && screen().draws(*window);
  }

  // A building made and set up as the yard model does it.
  static BFOUNDATION& place(const value::Json& record) {
    BFOUNDATION* b = BASE::addBuildingC(record.at("t").get<int>());
    EXPECT_TRUE(b);
    b->Setup(record);
    return *b;
  }

  // The player at this stage's screen, made on first use.
  ScreenPlayer& screen() {
    if (!screen_) screen_ = std::make_unique<ScreenPlayer>(stage);
    return *screen_;
  }

  StagePtr stage;
  std::unique_ptr<ScreenPlayer> screen_;
};

}  // namespace qf::test
