// The monster baiter's window drawn headless over an open yard, its monster pictures fetched by
// the image cache from the devserver's generated content; the picture is kept in the build's
// test-shots for people to look at.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ai/MONSTERBAITER.hpp"
#include "ai/MONSTERBAITERPOPUP.hpp"
#include "platform/clips/image_slot.hpp"
#include "shot_fixture.hpp"
#include "support/text_contrast.hpp"

namespace qf {
namespace {

using Json = value::Json;

class BaiterWindowShot : public test::RaidWindowShotTest {
 protected:
  void TearDown() override {
    MONSTERBAITER::Hide();
    RaidWindowShotTest::TearDown();
  }
  // Pixels clearly redder than they are green or blue.
  static int reddish(const BitmapData& frame, const Rect& r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.bottom()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); ++x) {
        if (x < 0 || y < 0 || x >= frame.width() || y >= frame.height()) continue;
        const std::uint32_t p = frame.getPixel32(x, y);
        const int red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
        n += red > green + 60 && red > blue + 60;
      }
    return n;
  }
};

TEST_F(BaiterWindowShot, TheWindowShowsTheRowsTheSidesAndTheShareOfTheMusk) {
  BFOUNDATION& baiter = place(Json{{"id", 9}, {"t", MONSTERBAITER::TYPE}, {"X", 0}, {"Y", 0}, {"l", 3}});
  (void)baiter;
  MONSTERBAITER::_muskLimit() = 1200;
  MONSTERBAITER::_musk() = 1200;
  MONSTERBAITER::_queue() = Json{{"C1", 12}, {"C4", 5}, {"C8", 3}};
  MONSTERBAITER::_attackDir() = 5;
  MONSTERBAITER::Show();
  const auto window = MONSTERBAITER::_mc();
  ASSERT_TRUE(window);
  drainImages();
  for (const auto& row : window->items) {
    SCOPED_TRACE(row->_key);
    EXPECT_TRUE(row->mcIcon()->child<clips::ImageSlot>("mcImage")->hasPicture()) << "the picture arrived";
  }
  const BitmapData& shot = keepShot("baiter-window");
  const Rect placed = window->getBounds(stage.get());
  EXPECT_GE(placed.x, 0);
  EXPECT_LE(placed.right(), GLOBAL::_SCREEN().width) << "on the screen";
  EXPECT_EQ(window->_attackIndex, 5);
  // The chosen arrow is the red one, the musk bar shows the queue's share in red.
  const Rect chosen = window->arrow(5)->getBounds(stage.get());
  EXPECT_GT(reddish(shot, chosen), chosen.width * chosen.height / 3);
  const Rect other = window->arrow(0)->getBounds(stage.get());
  EXPECT_LT(reddish(shot, other), other.width * other.height / 10);
  const int cost = MONSTERBAITER::Cost();
  EXPECT_EQ(cost, 12 * 10 + 5 * 20 + 3 * 30);
  const Rect bar = window->mcBar()->getBounds(stage.get());
  EXPECT_NEAR(bar.width / window->path<DisplayObject>("mcStorage.mcTrack")->getBounds(stage.get()).width,
              static_cast<double>(cost) / 1200, 0.01);
  EXPECT_GT(reddish(shot, bar), bar.width * bar.height / 2);
  EXPECT_EQ(window->items[0]->tInfo()->text(), "Sending 12");
  // Each count called reads at 3:1 or more on its card, at the card's darker foot too.
  int counted = 0;
  for (const auto& row : window->items) {
    if (row->tInfo()->text().empty()) continue;
    ++counted;
    const std::optional<double> contrast = test::drawnContrast(*stage, *row->tInfo());
    ASSERT_TRUE(contrast) << row->_key;
    EXPECT_GE(*contrast, 3.0) << row->_key;
  }
  EXPECT_EQ(counted, 3);
}

}  // namespace
}  // namespace qf
