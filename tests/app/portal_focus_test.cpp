// The camera on the portal's first rise, as scripts/play opens its local player (the developed
// yard on the second-generation map): once the camera has gone to the portal and it has risen
// from stage 0, the portal is drawn in the middle of the stage, above the chat and the quest
// list.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/portal_raid_fixture.hpp"
#include "buildings/BuildingClasses.hpp"
#include "shell/GLOBAL.hpp"
#include "support/popups.hpp"
#include "support/screen_player.hpp"
#include "yard/BASE.hpp"

namespace qf::test {
namespace {

struct PortalFocus : PortalRaidFixture {
  // The stage as drawn now.
  BitmapData drawn() {
    stage->invalidate();
    return BitmapData(stage->render());
  }
};

TEST_F(PortalFocus, TheRisenPortalIsDrawnInTheMiddleOfTheStage) {
  ASSERT_NO_FATAL_FAILURE(openFreshPlayer({"--yard", "developed", "--second-map"}));
  ScreenPlayer player(stage, [this] { frame(); });
  // The opening's windows and the leader's dialogue answered until the portal has risen.
  const auto risen = [] { return GLOBAL::StatGet("lastLevel") == 1; };
  for (int s = 0; s < 40 && !risen(); ++s) {
    answerQueuedWindow(player);
    second();
  }
  ASSERT_TRUE(risen()) << "the portal rose";
  frames(2);
  ASSERT_GT(BASE::_shakeCountdown(), 0) << "measured in the earthquake, the camera on the portal";
  auto* portal = dynamic_cast<ASHDEEPPORTAL*>(ASHDEEPPORTAL::building());
  ASSERT_TRUE(portal);

  // What the portal adds to the frame: the frame with it, against the same frame without it.
  const BitmapData with = drawn();
  portal->Hide();
  const BitmapData without = drawn();
  portal->Show();
  int left = with.width(), top = with.height(), right = -1, bottom = -1;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x)
      if (with.getPixel32(x, y) != without.getPixel32(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, 0) << "the risen portal is drawn";
  const double middleX = (left + right) / 2.0, middleY = (top + bottom) / 2.0;
  EXPECT_GT(middleX, 760 / 4) << left << ".." << right;
  EXPECT_LT(middleX, 760 * 3 / 4) << left << ".." << right;
  EXPECT_GT(middleY, 670 / 4) << top << ".." << bottom;
  EXPECT_LT(middleY, 670 * 3 / 4) << top << ".." << bottom;
  EXPECT_GT(left, 0) << "whole across the stage";
  EXPECT_LT(right, 759);
  // Its middle stands above the chat box and the quest list along the stage's foot.
  for (const char* name : {"Chat", "Quests"}) {
    const auto header = player.findText(name);
    if (!header) continue;
    EXPECT_LT(middleY, header->getBounds(stage.get()).y) << name;
  }
  writeShot("emergence-camera-on-the-portal.png");
}

}  // namespace
}  // namespace qf::test
