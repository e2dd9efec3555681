// The siege jar's sheet: a bluish glass jar in its first frames, shards that fade in its last.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/display/bitmap_data.hpp"
#include "platform/display/image_codec.hpp"
#include "support/support.hpp"

namespace qf {
namespace {

// Decodes the generated sheet and judges three of its side-by-side frames by how many pixels they
// cover and how their summed red and blue compare. The first frame is the yardstick: it must pass
// fixed bounds, and the last frame is then measured against it.
constexpr int kFrameW = 163, kFrameH = 150, kFrames = 23;

struct Cover {
  int pixels = 0;
  double blue = 0, red = 0;
};
// Any pixel with non-zero alpha counts in full, however faint. The colours are sums, not means, so
// red and blue compare fairly only within one frame.
Cover coverOf(const BitmapData& sheet, int frame) {
  Cover c;
  for (int y = 0; y < kFrameH; ++y)
    for (int x = frame * kFrameW; x < (frame + 1) * kFrameW; ++x) {
      const std::uint32_t px = sheet.getPixel32(x, y);
      if ((px >> 24) == 0) continue;
      ++c.pixels;
      c.red += (px >> 16) & 0xFF;
      c.blue += px & 0xFF;
    }
  return c;
}

TEST(JarArt, TheJarIsWholeGlassFirstAndFadingShardsLast) {
  const std::string bytes =
      test::readFile(std::filesystem::path(QF_CONTENT_DIR) / "siegeimages/jar_anim.v2.png");
  ASSERT_FALSE(bytes.empty());
  const BitmapDataPtr sheet =
      decodeImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  ASSERT_TRUE(sheet);
  // Frames are cut out by multiples of kFrameW, so the width has to hold first: frame 22 spans x
  // 3586 to 3748.
  ASSERT_EQ(sheet->width(), kFrameW * kFrames);
  const Cover whole = coverOf(*sheet, 0), cracked = coverOf(*sheet, 2), burst = coverOf(*sheet, kFrames - 1);
  ASSERT_GT(whole.pixels, kFrameW * kFrameH / 4) << "a jar fills much of its frame";
  EXPECT_GT(whole.blue, whole.red) << "glass";
  EXPECT_GT(cracked.pixels, 0);
  EXPECT_LT(burst.pixels, whole.pixels / 4) << "only shards are left";
}

}  // namespace
}  // namespace qf
