#pragma once
// A HUD fixture whose stage is presented headless, for end-to-end pictures kept under the
// build's test-shots folder.
#include <filesystem>
#include <memory>
#include <string>

#include "hud/hud_fixture.hpp"
#include "platform/core/json.hpp"
#include "platform/display/presenters.hpp"
#include "platform/display/stage.hpp"

namespace qf::test {

class MapShotTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    stage->setColor(0x1F3F5F);
    presenter = std::make_unique<HeadlessPresenter>(*stage, *clock);
    GLOBAL::_mr2TutorialId() = 2;  // the map's help seen: the opening shows the map alone
  }
  // Two seconds on, the stage as the player sees it, written as NAME.png.
  void keepShot(const char* name) {
    advance(2000);
    presenter->present(stage->render());
    std::filesystem::create_directories(QF_SHOTS_DIR);
    presenter->writeLastFramePng(std::string(QF_SHOTS_DIR) + "/" + name + ".png");
  }

  std::unique_ptr<HeadlessPresenter> presenter;
};

}  // namespace qf::test
