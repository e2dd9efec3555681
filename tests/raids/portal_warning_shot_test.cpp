// The portal raid's warning drawn headless over an open yard's HUD, its portrait and monster
// cards fetched by the image cache from the devserver's generated content; the picture is
// kept in the build's test-shots for people to look at.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ai/ASHDEEP_EMERGENCE_ATTACKPOPUP.hpp"
#include "ai/ASHDEEP_PORTAL_ATTACK.hpp"
#include "shot_fixture.hpp"

namespace qf {
namespace {

class PortalWarningShot : public test::RaidWindowShotTest {};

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
  keepShot("portal-warning-window");
  const Rect placed = window->getBounds(stage.get());
  EXPECT_GE(placed.x, 0);
  EXPECT_LE(placed.right(), GLOBAL::_SCREEN().width) << "on the screen";
  EXPECT_GE(placed.y, 0);
  EXPECT_LE(placed.bottom(), GLOBAL::_SCREEN().height);
  window->removeFromParent();
}

}  // namespace
}  // namespace qf
