// The screenshot tool's three borders: the picture's size, a frame round its edge and a clear
// middle the photo shows through, each border its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/generated_picture.hpp"

namespace qf {
namespace {

TEST(ScreenshotBorderArt, EachBorderFramesAClearMiddle) {
  std::vector<BitmapDataPtr> borders;
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const BitmapDataPtr b = test::generatedPicture("screenshot/screenshot_border" + std::to_string(n) + ".png");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->width(), 700);
    EXPECT_EQ(b->height(), 460);
    for (auto [x, y] : {std::pair{2, 2}, {697, 2}, {2, 457}, {697, 457}, {350, 3}, {3, 230}})
      EXPECT_EQ(b->getPixel32(x, y) >> 24, 0xFFu) << "the frame at " << x << "," << y;
    int clear = 0;
    for (int y = 100; y < 360; ++y)
      for (int x = 100; x < 600; ++x) clear += (b->getPixel32(x, y) >> 24) == 0;
    EXPECT_EQ(clear, 260 * 500) << "the middle is wholly clear";
    borders.push_back(b);
  }
  for (std::size_t i = 1; i < borders.size(); ++i)
    EXPECT_NE(borders[i]->getPixel32(20, 230), borders[i - 1]->getPixel32(20, 230)) << "each border its own";
}

}  // namespace
}  // namespace qf
