/*
 * Checks the reading of process memory figures and the on-screen overlay that shows them beside
 * the frame rate. The overlay test drives a fake clock and the stage's frame event by hand and
 * supplies a fixed memory value, so label, position and pixels are exact.
 */
#include "platform/text/stats_overlay.hpp"

#include <gtest/gtest.h>

#include "platform/display/render.hpp"
#include "platform/display/stage.hpp"
#include "platform/text/process_stats.hpp"

namespace qf {
namespace {

TEST(ProcessStats, ReadsResidentPages) {
  // The second number counts resident pages and is multiplied by the page size: 250 * 4096 =
  // 1024000 bytes. Extra blanks are accepted; a missing or non-numeric second field gives no
  // value.
  EXPECT_EQ(residentBytesFromStatm("1000 250 30 4 0 100 0\n", 4096), 250u * 4096);
  EXPECT_EQ(residentBytesFromStatm("  7   3 ", 100), 300u);
  EXPECT_FALSE(residentBytesFromStatm("", 4096));
  EXPECT_FALSE(residentBytesFromStatm("12", 4096));
  EXPECT_FALSE(residentBytesFromStatm("a b", 4096));
  const auto own = residentMemoryBytes();
  ASSERT_TRUE(own.has_value());
  EXPECT_GT(*own, 1024u * 1024u);
}

TEST(StatsOverlay, ShowsFrameRateAndMemoryInACorner) {
  FakeClock clock(1000);
  auto stage = std::make_shared<Stage>(400, 300);
  // 5 << 20 is 5242880 bytes, shown as 5.0 MB, so a megabyte is 1024 * 1024 here.
  auto overlay = std::make_shared<StatsOverlay>(clock, [] { return std::optional<std::uint64_t>(5u << 20); });
  stage->addChild(overlay);
  EXPECT_FALSE(overlay->shown());
  overlay->toggle();
  ASSERT_TRUE(overlay->shown());
  // 40 frames a second for a second.
  for (int i = 0; i < 40; ++i) {
    // The clock moves before each frame: 40 steps of 25 ms make one second.
    clock.advance(25);
    stage->enterFrame();
  }
  EXPECT_NEAR(overlay->fps(), 40, 0.01);
  EXPECT_EQ(overlay->label().text(), "FPS  40.0\nMEM 5.0 MB");
  // Top right by default, inside the stage.
  EXPECT_NEAR(overlay->x() + overlay->label().boxWidth(), 396, 0.01);
  EXPECT_NEAR(overlay->y(), 4, 0.01);
  // The margin is 4 pixels on each side, so the bottom edge lies at 300 - 4 = 296.
  overlay->setCorner(StatsOverlay::Corner::BottomLeft);
  EXPECT_NEAR(overlay->x(), 4, 0.01);
  EXPECT_NEAR(overlay->y() + overlay->label().boxHeight(), 296, 0.01);
  // Drawn on the stage: green text on its dark panel in that corner.
  const BitmapData& frame = renderStage(*stage);
  EXPECT_EQ(frame.getPixel32(static_cast<int>(overlay->x()) + 1, static_cast<int>(overlay->y()) + 1),
            0xFF000000u);
  // Hidden, it counts nothing and draws nothing.
  overlay->toggle();
  // Frames 100 ms apart would pull the rate towards 10; it must stay at 40.
  for (int i = 0; i < 40; ++i) {
    clock.advance(100);
    stage->enterFrame();
  }
  EXPECT_NEAR(overlay->fps(), 40, 0.01);
  EXPECT_EQ(
      renderStage(*stage).getPixel32(static_cast<int>(overlay->x()) + 1, static_cast<int>(overlay->y()) + 1),
      0xFFFFFFFFu);
}

}  // namespace
}  // namespace qf
