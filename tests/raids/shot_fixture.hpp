#pragma once
// A raid window drawn headless over an open yard's HUD with the game's language file, its
// pictures fetched by the image cache from the devserver's generated content; keepShot writes
// the frame to the build's test-shots for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "buildings/CREATURELOCKER.hpp"
#include "hud/hud_fixture.hpp"
#include "platform/core/json.hpp"
#include "platform/display/presenters.hpp"
#include "support/english.hpp"

namespace qf::test {

class RaidWindowShotTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    openEmptyYard();
    useEnglish();
    stage->setColor(0x4A6A3A);
    GLOBAL::RefreshScreen();
    GLOBAL::setMode("build");
    CREATURELOCKER::Setup();
    presenter = std::make_unique<HeadlessPresenter>(*stage, *clock);
  }
  const BitmapData& keepShot(const char* name) {
    advance(2000);
    presenter->present(stage->render());
    std::filesystem::create_directories(QF_SHOTS_DIR);
    presenter->writeLastFramePng(std::string(QF_SHOTS_DIR) + "/" + name + ".png");
    return presenter->lastFrame();
  }
  // Whether the server answered the key with generated art rather than its placeholder.
  bool drawnByTheArt(const std::string& key) {
    for (const auto& e : server.log())
      if (e.value("path", "") == "/assets/" + key) return !e.value("placeholder", false);
    return false;
  }

  std::unique_ptr<HeadlessPresenter> presenter;
};

}  // namespace qf::test
