// The generated toggle sheet (a row per toggle, a 22-pixel cell per look), the top bar's social
// and alert icons, and the protection window's picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "art/generated_picture.hpp"
#include "platform/display/image_codec.hpp"
#include "support/support.hpp"

namespace qf {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint32_t> cell(const BitmapData& sheet, int row, int look) {
  std::vector<std::uint32_t> px;
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 22; ++x) px.push_back(sheet.getPixel32(look * 22 + x, row * 22 + y));
  return px;
}

int opaque(const std::vector<std::uint32_t>& px) {
  int n = 0;
  for (std::uint32_t p : px) n += (p >> 24) > 200;
  return n;
}

TEST(ToggleArt, EveryToggleHasItsRowOfLooksAndEachStateLooksDifferent) {
  const BitmapDataPtr sheet = test::generatedPicture("ui/topbar_toggles.png");
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->width(), 66);
  EXPECT_EQ(sheet->height(), 110);
  // Rows: save, zoom, full screen, sound, music; the looks each row uses.
  const int looks[] = {2, 3, 1, 2, 2};
  for (int row = 0; row < 5; ++row)
    for (int look = 0; look < looks[row]; ++look) {
      SCOPED_TRACE(std::to_string(row) + "/" + std::to_string(look));
      const auto px = cell(*sheet, row, look);
      EXPECT_GT(opaque(px), 22 * 22 / 2);  // the round stone fills most of the cell
      EXPECT_EQ(px.front() >> 24, 0u);     // and leaves its corners clear
      if (look > 0) {
        EXPECT_NE(px, cell(*sheet, row, look - 1));
      }
      if (row > 0) {
        EXPECT_NE(px, cell(*sheet, row - 1, 0));
      }
    }
}

TEST(ToggleArt, TheProtectionWindowHasItsBouncer) {
  const BitmapDataPtr pic = test::generatedPicture("popups/greenbouncer.png");
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->width(), 130);
  EXPECT_EQ(pic->height(), 130);
  int green = 0;
  for (int y = 0; y < 130; ++y)
    for (int x = 0; x < 130; ++x) {
      const std::uint32_t p = pic->getPixel32(x, y);
      const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      green += (p >> 24) > 200 && g > r + 20 && g > b + 20;
    }
  EXPECT_GT(green, 130 * 130 / 6);
}

TEST(ToggleArt, TheTopBarsSocialIconsAreRoundStonesEachWithItsOwnMark) {
  std::vector<std::vector<std::uint32_t>> seen;
  for (const char* key : {"ui/topbar/invite.png", "ui/topbar/gift.png", "ui/topbar/inbox.png", "ui/topbar/alert.png"}) {
    SCOPED_TRACE(key);
    const BitmapDataPtr pic = test::generatedPicture(key);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width(), 46);
    EXPECT_EQ(pic->height(), 46);
    const auto px = test::pixelsOf(*pic);
    EXPECT_GT(opaque(px), 46 * 46 / 2);  // the stone fills the icon
    EXPECT_EQ(px.front() >> 24, 0u);         // and leaves its corners clear
    for (const auto& other : seen) EXPECT_NE(px, other);
    seen.push_back(px);
  }
}

}  // namespace
}  // namespace qf
