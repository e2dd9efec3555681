// Strokes that keep their pixel width under any scale and end without caps, and the bounds of
// the pixels of one exact colour.
#include <gtest/gtest.h>

#include <memory>

#include "platform/display/bitmap_data.hpp"
#include "platform/display/sprite.hpp"

namespace qf {
namespace {

// The columns of row y whose pixel is not the background, as [first, last].
std::pair<int, int> inkedColumns(const BitmapData& b, int y) {
  int first = -1, last = -1;
  for (int x = 0; x < b.width(); ++x)
    if (b.getPixel(x, y) != 0) {
      if (first < 0) first = x;
      last = x;
    }
  return {first, last};
}

int inkedRows(const BitmapData& b, int x) {
  int n = 0;
  for (int y = 0; y < b.height(); ++y)
    if ((b.getPixel(x, y) >> 16 & 0xFF) > 0x80) ++n;
  return n;
}

// A horizontal stroke from (10, 20) to (30, 20), drawn through a scale.
BitmapData strokeAt(double scale, LineScaleMode mode, CapsStyle caps) {
  Shape s;
  s.graphics().lineStyle(2, 0xFF0000, 1, mode, caps);
  s.graphics().moveTo(10, 20);
  s.graphics().lineTo(30, 20);
  BitmapData out(200, 200, false, 0xFF000000);
  out.draw(s, Matrix::scaling(scale, scale));
  return out;
}

TEST(FixedStroke, KeepsItsPixelWidthAtEveryScaleWhileANormalOneGrows) {
  for (double scale : {0.25, 1.0, 2.0, 4.0}) {
    const BitmapData fixed = strokeAt(scale, LineScaleMode::None, CapsStyle::None);
    EXPECT_EQ(inkedRows(fixed, static_cast<int>(20 * scale)), 2) << scale;
  }
  const BitmapData normal = strokeAt(4, LineScaleMode::Normal, CapsStyle::None);
  EXPECT_EQ(inkedRows(normal, 80), 8);
}

TEST(FixedStroke, WithoutCapsTheLineEndsAtItsPoints) {
  const BitmapData none = strokeAt(4, LineScaleMode::Normal, CapsStyle::None);
  EXPECT_EQ(inkedColumns(none, 80), std::make_pair(40, 119));
  const BitmapData round = strokeAt(4, LineScaleMode::Normal, CapsStyle::Round);
  EXPECT_LT(inkedColumns(round, 80).first, 40) << "round caps reach past the ends";
  EXPECT_GT(inkedColumns(round, 80).second, 119);
}

TEST(ColourBounds, FindsTheRectangleOfOneExactColour) {
  BitmapData b(50, 40, false, 0xFF000000);
  b.fillRect({5, 6, 10, 4}, 0xFF00FFFF);
  b.fillRect({30, 20, 2, 9}, 0xFF00FFFF);
  b.fillRect({40, 2, 5, 5}, 0xFF00FFFE);  // one step off: not the colour
  EXPECT_EQ(b.getColorBoundsRect(0xFFFFFFFF, 0xFF00FFFF), (IntRect{5, 6, 27, 23}));
  EXPECT_TRUE(b.getColorBoundsRect(0xFFFFFFFF, 0xFF123456).empty());
  // Not finding: everything but the black background.
  EXPECT_EQ(b.getColorBoundsRect(0xFFFFFFFF, 0xFF000000, false), (IntRect{5, 2, 40, 27}));
}

}  // namespace
}  // namespace qf
