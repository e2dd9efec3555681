// The raid warning window and the wild-monster bar drawn headless over an open yard's HUD,
// their pictures fetched by the image cache from the devserver's generated content; the
// pictures are kept in the build's test-shots for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ai/AIATTACKPOPUP.hpp"
#include "ai/WMATTACK.hpp"
#include "shot_fixture.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_WARNING.hpp"
#include "ui/UI_WILDMONSTERBAR.hpp"

namespace qf {
namespace {

using Json = value::Json;

class WarningWindowShot : public test::RaidWindowShotTest {
 protected:
  void SetUp() override {
    RaidWindowShotTest::SetUp();
    GLOBAL::t() = 80000;
  }
  void TearDown() override {
    WMATTACK::HideWarning();
    RaidWindowShotTest::TearDown();
  }
  // The generated portrait is a dark card; the empty holder is pale.
  static int darkPixels(const BitmapData& frame, const Rect& r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.bottom()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); ++x) {
        if (x < 0 || y < 0 || x >= frame.width() || y >= frame.height()) continue;
        const std::uint32_t p = frame.getPixel32(x, y);
        n += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 330;
      }
    return n;
  }

  // Pixels of a text or line: clearly darker or lighter than the strip behind them.
  static int contrasting(const BitmapData& frame, const Rect& r, std::uint32_t behind) {
    const auto light = [](std::uint32_t p) { return static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)); };
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.bottom()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); ++x)
        if (x >= 0 && y >= 0 && x < frame.width() && y < frame.height())
          n += std::abs(light(frame.getPixel32(x, y)) - light(behind)) > 150;
    return n;
  }
};

TEST_F(WarningWindowShot, TheWindowShowsThreeKindsWithTheirPicturesFromTheContentServer) {
  WMATTACK::_attackersBaseID() = 105;
  WMATTACK::_queued() = Json{{"type", 3}, {"attack", {{"C6", 21}, {"C7", 10}, {"C11", 4}}},
                             {"attackTime", GLOBAL::Timestamp() + 300}, {"warned", 0}, {"t", 105}};
  WMATTACK::ShowWarning();
  const auto window = std::dynamic_pointer_cast<AIATTACKPOPUP>(WMATTACK::warningPopup());
  ASSERT_TRUE(window);
  drainImages();
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const auto image = window->slot(n)->path<clips::ImageSlot>("mcIcon.mcImage");
    EXPECT_TRUE(image->hasPicture()) << "the picture arrived";
  }
  for (const char* key : {"monsters/C6-medium.jpg", "monsters/C7-medium.jpg", "monsters/C11-medium.jpg"})
    EXPECT_TRUE(drawnByTheArt(key)) << key;
  // Hovering the middle kind shows what it does.
  MouseEvent over(events::kMouseOver);
  window->slot(2)->dispatchEvent(over);
  const BitmapData& shot = keepShot("raid-warning-window");
  const Rect icon = window->slot(1)->path<clips::ImageSlot>("mcIcon.mcImage")->getBounds(stage.get());
  EXPECT_GT(darkPixels(shot, icon), icon.width * icon.height / 2) << "a monster's card, not the empty holder";
  const Rect placed = window->getBounds(stage.get());
  EXPECT_GE(placed.x, 0);
  EXPECT_LE(placed.right(), GLOBAL::_SCREEN().width) << "on the screen";
}

TEST_F(WarningWindowShot, TheBarCountsDownUnderTheTopOfTheScreen) {
  GLOBAL::_render() = true;
  UI2::Setup();
  UI2::Show("wmbar");
  ASSERT_TRUE(UI2::wildMonsterBarShown());
  const auto bar = UI2::state()._wildMonsterBar;
  bar->eta_txt()->setText(KEYS::Get("ai_eta", Json{{"v1", GLOBAL::ToTime(272)}}));
  const BitmapData& shot = keepShot("raid-monster-bar");
  const Rect strip = bar->getBounds(stage.get());
  EXPECT_LE(strip.y, 1) << "across the top";
  EXPECT_GT(strip.width, 300);
  const Rect eta = bar->eta_txt()->getBounds(stage.get());
  EXPECT_GT(contrasting(shot, eta, shot.getPixel32(static_cast<int>(eta.x), static_cast<int>(eta.y))), 20)
      << "the time left reads";
  // The send-now label reads over its face, under the pointer too.
  const auto label = bar->info()->child<TextField>("tA");
  for (int frame : {1, 2}) {
    SCOPED_TRACE(frame);
    bar->info()->gotoAndStop(frame);
    const BitmapData& drawn = keepShot(frame == 1 ? "raid-monster-bar" : "raid-monster-bar-over");
    const Rect at = label->getBounds(stage.get());
    EXPECT_GT(contrasting(drawn, at, drawn.getPixel32(static_cast<int>(at.x) + 2, static_cast<int>(at.y) + 2)), 15);
  }
  GLOBAL::_render() = false;
}

}  // namespace
}  // namespace qf
