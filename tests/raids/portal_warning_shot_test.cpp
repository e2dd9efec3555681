// The portal raid's warning drawn headless over an open yard's HUD, its portrait and monster
// cards fetched by the image cache from the devserver's generated content; the picture is
// kept in the build's test-shots for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ai/ASHDEEP_EMERGENCE_ATTACKPOPUP.hpp"
#include "ai/ASHDEEP_PORTAL_ATTACK.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "hud/hud_fixture.hpp"
#include "platform/core/json.hpp"
#include "platform/display/presenters.hpp"

namespace qf {
namespace {

class PortalWarningShot : public test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    openEmptyYard();
    KEYS::languageFileJson() = json::decode(test::readFile(std::string(QF_SOURCE_DIR) + "/assets/lang/english.json"));
    stage->setColor(0x4A6A3A);
    GLOBAL::RefreshScreen();
    GLOBAL::setMode("build");
    CREATURELOCKER::Setup();
    presenter = std::make_unique<HeadlessPresenter>(*stage, *clock);
  }
  bool drawnByTheArt(const std::string& key) {
    for (const auto& e : server.log())
      if (e.value("path", "") == "/assets/" + key) return !e.value("placeholder", false);
    return false;
  }

  std::unique_ptr<HeadlessPresenter> presenter;
};

TEST_F(PortalWarningShot, TheFullRaidFillsFiveCardsWithTheirPicturesOnTheScreen) {
  const auto window = ASHDEEP_EMERGENCE_ATTACKPOPUP::create(ASHDEEP_PORTAL_ATTACK::RowsFor(5, 42));
  GLOBAL::_layerWindows()->addChild(window);
  drainImages();
  EXPECT_TRUE(window->mcImage()->hasPicture());
  EXPECT_TRUE(drawnByTheArt(ASHDEEP_EMERGENCE_ATTACKPOPUP::kPortrait));
  for (int n = 1; n <= ASHDEEP_EMERGENCE_ATTACKPOPUP::kCards; ++n) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(window->card(n)->path<clips::ImageSlot>("mcIcon.mcImage")->hasPicture()) << "the picture arrived";
  }
  for (const char* kind : {"IC2", "IC7", "IC5", "IC6", "IC8"})
    EXPECT_TRUE(drawnByTheArt(std::string("monsters/") + kind + "-medium.jpg")) << kind;
  // Pointing at the middle card shows what it does.
  MouseEvent over(events::kMouseOver);
  window->card(3)->dispatchEvent(over);
  advance(2000);
  presenter->present(stage->render());
  std::filesystem::create_directories(QF_SHOTS_DIR);
  presenter->writeLastFramePng(std::string(QF_SHOTS_DIR) + "/portal-warning-window.png");
  const Rect placed = window->getBounds(stage.get());
  EXPECT_GE(placed.x, 0);
  EXPECT_LE(placed.right(), GLOBAL::_SCREEN().width) << "on the screen";
  EXPECT_GE(placed.y, 0);
  EXPECT_LE(placed.bottom(), GLOBAL::_SCREEN().height);
  window->removeFromParent();
}

}  // namespace
}  // namespace qf
