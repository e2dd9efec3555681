/*
 * Runs the bitmap filters on small bitmaps and compares the pixels with values worked out by hand
 * from the box sizes, kernels and tables. applyFilter takes the target, the source, the area of
 * the source, the target position and the filter, and returns the area it wrote, which may be
 * larger than the source area. generateFilterRect gives that grown area without drawing, and
 * applyFilters runs a list and reports how far its result starts from the source. Many tests pass
 * one bitmap as both source and target, so results must come from the pixels as they were before
 * the call.
 */
#include "platform/fx/filters.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qf::fx {
namespace {

std::uint32_t alphaOf(const BitmapData& b, int x, int y) { return b.getPixel32(x, y) >> 24; }

// A transparent bitmap with an opaque square of `argb` at [x0, x0 + size).
BitmapData squareOn(int w, int h, int x0, int y0, int size, std::uint32_t argb) {
  BitmapData b(w, h, true);
  b.fillRect({x0, y0, size, size}, argb);
  return b;
}

TEST(BlurFilterTest, SpreadsSingleDotEvenlyOverThreeByThree) {
  BitmapData b(7, 7, true);
  b.setPixel32(3, 3, 0xFFFFFFFF);
  applyFilter(b, b, b.rect(), {0, 0}, BlurFilter{3, 3, 1});
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 7; ++x) {
      bool inside = std::abs(x - 3) <= 1 && std::abs(y - 3) <= 1;
      // A 3x3 box gives the dot's 255 to nine pixels in equal parts, 28.3 each, and nothing to
      // pixels more than one step away.
      EXPECT_EQ(alphaOf(b, x, y), inside ? 28u : 0u) << x << "," << y;  // 255 / 9
    }
  }
  // Premultiplied blur keeps the colour of a lone white dot white, not greyed by its transparent neighbours.
  EXPECT_EQ(b.getPixel32(2, 2) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(BlurFilterTest, QualityRepeatsPassesAndGrowsBoundsAccordingly) {
  IntRect src{10, 10, 4, 4};
  EXPECT_EQ(generateFilterRect(src, BlurFilter{3, 3, 1}).x, 9);
  // Each pass reaches (width - 1) / 2 pixels to either side. Width 5 over three passes gives 2 * 3
  // = 6 per side in x, width 3 gives 1 * 3 = 3 in y.
  IntRect q3 = generateFilterRect(src, BlurFilter{5, 3, 3});
  EXPECT_EQ(q3.x, 10 - 6);
  EXPECT_EQ(q3.y, 10 - 3);
  EXPECT_EQ(q3.width, 4 + 12);
  EXPECT_EQ(q3.height, 4 + 6);
  // No blur at or below one pixel.
  IntRect none = generateFilterRect(src, BlurFilter{1, 0, 3});
  EXPECT_EQ(none.width, 4);
  EXPECT_EQ(none.height, 4);

  BitmapData b(9, 9, true);
  b.setPixel32(4, 4, 0xFF000000);
  applyFilter(b, b, b.rect(), {0, 0}, BlurFilter{3, 3, 2});  // two passes: 1-2-3-2-1 per axis, /81
  EXPECT_EQ(alphaOf(b, 4, 4), 28u);                          // 255 * 9 / 81
  EXPECT_EQ(alphaOf(b, 2, 2), 3u);                           // 255 * 1 / 81
  // Three columns from the dot, while two passes of reach 1 get only two columns far.
  EXPECT_EQ(alphaOf(b, 1, 4), 0u);
}

TEST(BlurFilterTest, WritesGrowthIntoTargetAndLeavesTheRestAlone) {
  BitmapData src(2, 2, true, 0xFFFF0000);
  BitmapData dst(10, 10, true, 0xFF00FF00);
  // The 2x2 source lands at (4, 4) and the blur adds one pixel on each side, so the written area
  // starts at 3 and is 4 wide.
  IntRect written = applyFilter(dst, src, src.rect(), {4, 4}, BlurFilter{3, 3, 1});
  EXPECT_EQ(written.x, 3);
  EXPECT_EQ(written.width, 4);
  EXPECT_EQ(dst.getPixel32(0, 0), 0xFF00FF00u);  // outside the filter's area
  // Corner (3, 3) sees one source pixel of nine, 255 / 9 = 28. Blended over the opaque green it
  // would have kept alpha 255.
  EXPECT_EQ(alphaOf(dst, 3, 3), 28u);            // replaced, not blended
  EXPECT_EQ(alphaOf(dst, 4, 4), 113u);           // 4 of 9 covered
}

// Boxes along lines and columns much longer than the box (the column pass keeps only the rows
// its box reaches): every pixel is the weighted average of its neighbours, worked out by hand.
TEST(BlurFilterTest, LongLinesAndColumnsAverageTheirNeighbours) {
  // Both sides are several times longer than the widest box used below (25), so the box leaves its
  // starting rows far behind.
  const int w = 90, h = 120;
  BitmapData b(w, h, true);
  std::vector<double> alpha(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Only alpha carries the pattern and the colour stays black. The product term makes
      // neighbouring rows and columns differ irregularly, so an average taken from the wrong place
      // is unlikely to match.
      const std::uint32_t a = static_cast<std::uint32_t>((x * 37 + y * 91 + x * y) % 256);
      b.setPixel32(x, y, a << 24);
      alpha[static_cast<std::size_t>(y) * w + x] = a;
    }
  // One pass of a box of `width` along n values `step` apart, the ends weighted by the fraction.
  auto box = [](std::vector<double>& v, int n, int count, int step, int next, double width) {
    // Width 8 gives r = 3.5, so k = 3 and f = 0.5: seven whole pixels plus two halves make 8.
    // Width 11.5 gives k = 5 and f = 0.25, eleven whole pixels plus two quarters.
    const double r = (width - 1) / 2, f = r - std::floor(r);
    const int k = static_cast<int>(std::floor(r));
    for (int line = 0; line < count; ++line) {
      // Averages are taken from a copy of the line; writing straight into v would feed finished
      // averages into the pixels after them.
      std::vector<double> in(n), out(n);
      for (int i = 0; i < n; ++i) in[i] = v[static_cast<std::size_t>(line) * next + i * step];
      // Beyond the ends the picture counts as transparent. The sum is still divided by the full
      // width, so values fall off towards the borders.
      auto value = [&](int i) { return i < 0 || i >= n ? 0.0 : in[i]; };
      for (int i = 0; i < n; ++i) {
        double sum = f * (value(i - k - 1) + value(i + k + 1));
        for (int j = i - k; j <= i + k; ++j) sum += value(j);
        out[i] = sum / width;
      }
      for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(line) * next + i * step] = out[i];
    }
  };
  const struct {
    const char* name;
    double blurX, blurY;
  } cases[] = {{"whole boxes", 9, 13}, {"fractional ends", 8, 11.5}, {"columns only", 0, 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> want = alpha;
    if (c.blurX > 1) box(want, w, h, 1, w, c.blurX);
    // The same helper walks columns by swapping its steps: values in a column lie w apart and
    // neighbouring columns 1 apart. It starts from the unrounded row averages.
    if (c.blurY > 1) box(want, h, w, w, 1, c.blurY);
    BitmapData out(w, h, true);
    applyFilter(out, b, b.rect(), {0, 0}, BlurFilter{c.blurX, c.blurY, 1});
    int off = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double got = alphaOf(out, x, y), expected = want[static_cast<std::size_t>(y) * w + x];
        // Rounding the final value to a whole number costs up to 0.5. The margin leaves almost
        // nothing on top, so rounding between the row and column passes as well could exceed it.
        if (std::abs(got - expected) > 0.51) ++off;
      }
    EXPECT_EQ(off, 0);
  }
}

TEST(GlowFilterTest, OuterGlowsAroundAndInnerGlowsInside) {
  BitmapData src = squareOn(12, 12, 4, 4, 4, 0xFF0000FF);
  GlowFilter outer{0xFF0000, 1, 3, 3, 1, 1, false, false};
  BitmapData a(12, 12, true);
  applyFilter(a, src, src.rect(), {0, 0}, outer);
  EXPECT_EQ(a.getPixel32(3, 5), 0x55FF0000u);  // one pixel out: 3 of 9 covered, red
  EXPECT_EQ(a.getPixel32(5, 5), 0xFF0000FFu);  // the shape stays on top
  EXPECT_EQ(alphaOf(a, 1, 5), 0u);

  GlowFilter inner = outer;
  // An inner glow grows from the transparent surroundings inwards. At (4, 5) three of nine
  // neighbours are outside, giving 85 of red and leaving 170 of blue; at (5, 5) all nine are
  // inside, so no glow is left.
  inner.inner = true;
  BitmapData b(12, 12, true);
  applyFilter(b, src, src.rect(), {0, 0}, inner);
  EXPECT_EQ(alphaOf(b, 3, 5), 0u);             // nothing outside
  EXPECT_EQ(b.getPixel32(4, 5), 0xFF5500AAu);  // edge: a third red over blue
  EXPECT_EQ(b.getPixel32(5, 5), 0xFF0000FFu);  // two in from the edge the glow has faded out
}

TEST(GlowFilterTest, KnockoutLeavesOnlyTheGlowAndStrengthSaturates) {
  BitmapData src = squareOn(12, 12, 4, 4, 4, 0xFF0000FF);
  // The last two flags switch inner off and knockout on. At (3, 5) the strength lifts a third to
  // full coverage, and only then does the alpha halve it to 0x80.
  GlowFilter g{0x00FF00, 0.5, 3, 3, 3, 1, false, true};
  BitmapData out(12, 12, true);
  applyFilter(out, src, src.rect(), {0, 0}, g);
  EXPECT_EQ(alphaOf(out, 5, 5), 0u);             // the shape is knocked out
  EXPECT_EQ(out.getPixel32(3, 5), 0x8000FF00u);  // 3/9 * strength 3 = full, times alpha 0.5
}

TEST(DropShadowFilterTest, DistanceAndAngleOffsetTheShadow) {
  BitmapData src = squareOn(16, 16, 4, 4, 4, 0xFFFFFFFF);
  DropShadowFilter d;
  d.distance = 4;
  d.angle = 45;  // (2.83, 2.83) rounds to (3, 3)
  // With no blur the shadow is a hard-edged copy of the square, so each pixel is either full
  // shadow or none.
  d.blurX = d.blurY = 0;
  BitmapData out(16, 16, true);
  applyFilter(out, src, src.rect(), {0, 0}, d);
  // The square covers 4 to 7 and its shadow 7 to 10, which makes 10 the last shadow pixel and 11
  // the first clear one.
  EXPECT_EQ(out.getPixel32(10, 10), 0xFF000000u);  // shadow only below right
  EXPECT_EQ(out.getPixel32(5, 5), 0xFFFFFFFFu);    // object on top
  EXPECT_EQ(alphaOf(out, 3, 3), 0u);
  EXPECT_EQ(alphaOf(out, 11, 11), 0u);

  IntRect grown = generateFilterRect(src.rect(), d);
  EXPECT_EQ(grown.x, 0);
  // The area has to hold both the object and its moved shadow: 16 plus the offset of 3, added on
  // the right only, so x stays 0.
  EXPECT_EQ(grown.width, 19);

  d.hideObject = true;
  BitmapData hidden(16, 16, true);
  applyFilter(hidden, src, src.rect(), {0, 0}, d);
  EXPECT_EQ(alphaOf(hidden, 5, 5), 0u);  // object not drawn, shadow not under it
  EXPECT_EQ(hidden.getPixel32(8, 8), 0xFF000000u);
}

TEST(DropShadowFilterTest, InnerShadowFallsOnTheSideAwayFromTheLight) {
  BitmapData src = squareOn(12, 12, 2, 2, 8, 0xFFFFFFFF);
  DropShadowFilter d;
  d.distance = 2;
  d.angle = 0;  // shadow moves right, so the inside of the left edge darkens
  d.blurX = d.blurY = 0;
  // The inner shadow fills the part of the shape that its moved copy leaves bare. The square
  // covers 2 to 9 and the copy starts at 4, so columns 2 and 3 go black and nothing is drawn
  // outside.
  d.inner = true;
  BitmapData out(12, 12, true);
  applyFilter(out, src, src.rect(), {0, 0}, d);
  EXPECT_EQ(out.getPixel32(2, 5), 0xFF000000u);
  EXPECT_EQ(out.getPixel32(3, 5), 0xFF000000u);
  EXPECT_EQ(out.getPixel32(4, 5), 0xFFFFFFFFu);
  EXPECT_EQ(out.getPixel32(9, 5), 0xFFFFFFFFu);
  EXPECT_EQ(alphaOf(out, 1, 5), 0u);
}

struct MatrixCase {
  const char* name;
  // Four rows of five, for red, green, blue and alpha: a factor for each source channel, then an
  // offset that is added. A last row of 0, 0, 0, 0, 255 therefore makes any pixel opaque.
  colorMatrix::Matrix matrix;
  std::uint32_t in, out;
};

TEST(ColorMatrixFilterTest, Table) {
  // Results are clamped to 255: in the highlight case blue is 0x60 * 3 = 0x120, which ends as
  // 0xFF.
  const MatrixCase cases[] = {
      {"greyscale", colorMatrix::greyscale(), 0xFFFF0000, 0xFF4F4F4F},
      {"saturation -100 is grey", colorMatrix::saturation(-100), 0xFF00FF00, 0xFF9B9B9B},
      {"highlight doubles red and green, triples blue",
       {2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 1, 0},
       0xFF405060,
       0xFF80A0FF},
      {"offsets are in 0..255 units", colorMatrix::brightness(100), 0xFF102030, 0xFFFFFFFF},
      {"alpha row with offset makes a clear pixel visible",
       {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 255},
       0x00000000,
       0xFF000000},
      {"contrast -100 is flat grey", colorMatrix::contrast(-100), 0xFF10E0FF, 0xFF808080},
  };
  for (const auto& c : cases) {
    BitmapData b(1, 1, true);
    b.setPixel32(0, 0, c.in);
    applyFilter(b, b, b.rect(), {0, 0}, ColorMatrixFilter{c.matrix});
    EXPECT_EQ(b.getPixel32(0, 0), c.out) << c.name;
  }
}

TEST(ColorMatrixFilterTest, IdentityLeavesStoredPixelsUnchanged) {
  BitmapData b(3, 1, true), before(3, 1, true);
  // Includes a pixel of alpha 1, where colour is most easily lost if a filter converts it back and
  // forth.
  const std::uint32_t px[] = {0x80C04020, 0x01FFFFFF, 0xFF7F8081};
  for (int x = 0; x < 3; ++x) {
    b.setPixel32(x, 0, px[x]);
    before.setPixel32(x, 0, px[x]);
  }
  applyFilter(b, b, b.rect(), {0, 0}, ColorMatrixFilter{});
  // Compares the stored values, not those from getPixel32, whose conversion could hide a small
  // change. Both bitmaps were filled by the same calls, so they start out equal.
  for (int x = 0; x < 3; ++x) EXPECT_EQ(b.data()[x], before.data()[x]) << x;
}

TEST(ColorMatrixFilterTest, ConcatAppliesFirstThenSecond) {
  // The order shows in the result: brightness(20) adds 51, so (16 + 51) * 2 = 134, or 0x86, while
  // doubling first would give 16 * 2 + 51 = 83.
  auto m = colorMatrix::concat(colorMatrix::brightness(20), colorMatrix::scale(2, 2, 2));
  BitmapData a(1, 1, true, 0xFF101010), b(1, 1, true, 0xFF101010);
  applyFilter(a, a, a.rect(), {0, 0}, ColorMatrixFilter{m});
  applyFilter(b, b, b.rect(), {0, 0}, ColorMatrixFilter{colorMatrix::brightness(20)});
  applyFilter(b, b, b.rect(), {0, 0}, ColorMatrixFilter{colorMatrix::scale(2, 2, 2)});
  EXPECT_EQ(a.getPixel32(0, 0), b.getPixel32(0, 0));
  EXPECT_EQ(a.getPixel32(0, 0), 0xFF868686u);  // (16 + 51) * 2
}

TEST(ConvolutionFilterTest, SharpenRaisesAnEdgeAndLeavesFlatAreas) {
  BitmapData b(5, 1, false);
  for (int x = 0; x < 5; ++x) b.setPixel32(x, 0, x < 2 ? 0xFF404040 : 0xFF808080);
  // The weights add up to 1, so flat areas keep their value. The bitmap is one row high, so the
  // neighbours above and below clamp to the pixel itself.
  ConvolutionFilter sharpen{3, 3, {0, -1, 0, -1, 5, -1, 0, -1, 0}};
  // Filtering in place must still read the old neighbours: pixel 1 becomes 0, yet pixel 2 needs
  // its former 64 to reach 192; with the new 0 it would be 256, clamped to 255.
  applyFilter(b, b, b.rect(), {0, 0}, sharpen);
  EXPECT_EQ(b.getPixel32(0, 0), 0xFF404040u);  // flat (edges clamp)
  EXPECT_EQ(b.getPixel32(1, 0), 0xFF000000u);  // 5*64 - 64 - 128 - 64 - 64 = 0
  EXPECT_EQ(b.getPixel32(2, 0), 0xFFC0C0C0u);  // 5*128 - 64 - 128*3 = 192
  EXPECT_EQ(b.getPixel32(4, 0), 0xFF808080u);
}

TEST(ConvolutionFilterTest, PlusKernelAveragesAndOutsideColourWithoutClamp) {
  BitmapData b(3, 3, false, 0xFF000000);
  b.setPixel32(1, 1, 0xFF0000FF);
  ConvolutionFilter spread{3, 3, {0, 1, 0, 1, 1, 1, 0, 1, 0}, 5};
  applyFilter(b, b, b.rect(), {0, 0}, spread);
  EXPECT_EQ(b.getPixel32(1, 1), 0xFF000033u);  // 255 / 5
  // The blue centre is the right-hand neighbour here, so this pixel gets a fifth of it. The corner
  // below touches the centre only diagonally, where the weight is 0.
  EXPECT_EQ(b.getPixel32(0, 1), 0xFF000033u);
  EXPECT_EQ(b.getPixel32(0, 0), 0xFF000000u);

  BitmapData c(1, 1, true, 0xFF000000);
  // The pixel's own weight is 0 and clamping is off, so only the outside colour counts: (255 +
  // 255) / 2 = 255. Alpha is filtered as well.
  ConvolutionFilter edge{3, 1, {1, 0, 1}, 2, 0, false, false, 0xFFFFFF, 1.0};
  applyFilter(c, c, c.rect(), {0, 0}, edge);  // both neighbours are outside: opaque white
  EXPECT_EQ(c.getPixel32(0, 0), 0xFFFFFFFFu);

  ConvolutionFilter zeroDivisor{1, 1, {1}, 0, 10};
  BitmapData z(1, 1, false, 0xFF101010);
  // The bias is added after the division: 16 / 1 + 10 = 26, which is 0x1A.
  applyFilter(z, z, z.rect(), {0, 0}, zeroDivisor);  // divisor 0 acts as 1
  EXPECT_EQ(z.getPixel32(0, 0), 0xFF1A1A1Au);
}

TEST(PaletteMapTest, InversionAndBlueIndexedPalette) {
  std::vector<std::uint32_t> r(256), g(256), b(256);
  // Table entries hold their value already shifted to the channel's place, because the looked-up
  // entries are put together without further shifting.
  for (std::uint32_t i = 0; i < 256; ++i) {
    r[i] = (255 - i) << 16;
    g[i] = (255 - i) << 8;
    b[i] = 255 - i;
  }
  BitmapData img(2, 1, true);
  img.setPixel32(0, 0, 0xFF102030);
  img.setPixel32(1, 0, 0x80FFFFFF);
  // The empty table leaves alpha as it is. Colours are looked up as straight values: the
  // half-transparent white uses index 255 and turns black, where a value scaled by alpha would
  // have picked an entry near the middle.
  paletteMap(img, img, img.rect(), {0, 0}, r, g, b, {});
  EXPECT_EQ(img.getPixel32(0, 0), 0xFFEFDFCFu);
  EXPECT_EQ(img.getPixel32(1, 0), 0x80000000u & 0xFF000000u);  // alpha copied, colour black

  // A heat image: blue picks a full ARGB entry, the other channels add nothing.
  std::vector<std::uint32_t> zeros(256, 0), palette(256);
  // Each entry carries its own alpha, so blue 200 becomes red at alpha 0xC8. Entries 0 and 1 are
  // empty and leave the pixel clear.
  for (std::uint32_t i = 0; i < 256; ++i) palette[i] = i < 2 ? 0 : (i << 24) | 0xFF0000;
  BitmapData heat(2, 1, false);
  heat.setPixel32(0, 0, 0xFF0000C8);
  heat.setPixel32(1, 0, 0xFFFFFF01);
  BitmapData fire(2, 1, true);
  // Alpha gets a table of zeros here, not an empty one. Otherwise the opaque source would pass on
  // its 255 and hide the alpha chosen by the palette.
  paletteMap(fire, heat, heat.rect(), {0, 0}, zeros, zeros, palette, zeros);
  EXPECT_EQ(fire.getPixel32(0, 0), 0xC8FF0000u);
  EXPECT_EQ(fire.getPixel32(1, 0), 0u);
}

TEST(ApplyFiltersTest, ChainsAndReportsOffset) {
  BitmapData src = squareOn(4, 4, 1, 1, 2, 0xFFFFFFFF);
  std::vector<BitmapFilter> list = {BlurFilter{3, 3, 1}, GlowFilter{0, 1, 3, 3, 1, 1}};
  // Each of the two filters reaches one pixel further, so the result starts at -2 and is 4 + 2 + 2
  // = 8 wide. The growth counts from the source area, not from the square drawn in it.
  FilteredImage img = applyFilters(src, src.rect(), list);
  EXPECT_EQ(img.offset.x, -2);
  EXPECT_EQ(img.bitmap.width(), 8);
  EXPECT_EQ(generateFiltersRect(src.rect(), list).width, 8);
}

TEST(ApplyFilterTest, EmptyOrOutsideSourceWritesNothing) {
  BitmapData src(4, 4, true, 0xFFFFFFFF);
  BitmapData dst(4, 4, true, 0xFF123456);
  // The area starts at 10 in a 4x4 bitmap, so nothing of the source is left after clipping, and
  // the blur's reach must not turn that into a written area.
  IntRect w = applyFilter(dst, src, {10, 10, 4, 4}, {0, 0}, BlurFilter{});
  EXPECT_TRUE(w.empty());
  EXPECT_EQ(dst.getPixel32(0, 0), 0xFF123456u);
}

}  // namespace
}  // namespace qf::fx
