// The decoy's and the vacuum hose's sheets: one frame per column at the table's size, every
// frame drawn and each unlike the next (they animate), and the blast thinning out at its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "generated_picture.hpp"

namespace qf {
namespace {

// Pixels of the frame whose opacity is above `least`.
int sheetCoverOf(const BitmapData& sheet, int frame, int w, int h, std::uint32_t least = 0) {
  int n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = frame * w; x < (frame + 1) * w; ++x) n += (sheet.getPixel32(x, y) >> 24) > least;
  return n;
}

bool framesDiffer(const BitmapData& sheet, int a, int b, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (sheet.getPixel32(a * w + x, y) != sheet.getPixel32(b * w + x, y)) return true;
  return false;
}

TEST(SiegeSheetArt, TheDecoyAndHoseSheetsAreDrawnAnimatedFrames) {
  struct Sheet {
    const char* key;
    int w, h, frames;
  };
  const Sheet sheets[] = {
      {"siegeimages/decoy_wave_anim.png", 61, 70, 45},
      {"siegeimages/decoy_fuse_anim.png", 44, 49, 21},
      {"siegeimages/decoy_explosion_anim.png", 184, 195, 33},
      {"siegeimages/vacuum-end.png", 52, 52, 30},
      {"siegeimages/vacuum-pipe.png", 26, 97, 30},
  };
  for (const Sheet& s : sheets) {
    SCOPED_TRACE(s.key);
    const BitmapDataPtr sheet = test::generatedPicture(s.key);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->width(), s.w * s.frames);
    ASSERT_EQ(sheet->height(), s.h);
    for (int f = 0; f < s.frames; ++f) EXPECT_GT(sheetCoverOf(*sheet, f, s.w, s.h), 0) << "frame " << f;
    EXPECT_TRUE(framesDiffer(*sheet, 0, 1, s.w, s.h));
  }
  const BitmapDataPtr blast = test::generatedPicture("siegeimages/decoy_explosion_anim.png");
  ASSERT_TRUE(blast);
  EXPECT_LT(sheetCoverOf(*blast, 32, 184, 195, 128), sheetCoverOf(*blast, 12, 184, 195, 128)) << "the blast thins out at its end";
}

}  // namespace
}  // namespace qf
