#include <gtest/gtest.h>

#include "platform/display/image_codec.hpp"
#include "platform/display/render.hpp"
#include "platform/display/sprite.hpp"

namespace qf {
namespace {

TEST(BitmapOps, CopyPixelsClipsAndMerges) {
  BitmapData src(4, 4, true, 0x80FF0000);
  BitmapData dst(6, 6, true, 0xFF0000FF);
  // Partly outside on every side: only the overlap changes, nothing is written outside.
  dst.copyPixels(src, {-2, -2, 8, 8}, {3, 3});
  EXPECT_EQ(dst.getPixel32(4, 4), 0xFF0000FFu) << "source rect starts 2 left of the source";
  EXPECT_EQ(dst.getPixel32(5, 5), 0x80FF0000u) << "replace copies alpha";
  EXPECT_EQ(dst.getPixel32(2, 2), 0xFF0000FFu);
  BitmapData m(6, 6, true, 0xFF0000FF);
  m.copyPixels(src, src.rect(), {1, 1}, nullptr, {}, true);
  std::uint32_t p = m.getPixel32(2, 2);
  EXPECT_EQ(p >> 24, 0xFFu);
  EXPECT_NEAR(int((p >> 16) & 0xFF), 128, 2);
  EXPECT_NEAR(int(p & 0xFF), 127, 2);
  // Alpha bitmap: only where it is opaque does the copy land.
  BitmapData alpha(4, 4, true, 0);
  alpha.fillRect({0, 0, 2, 4}, 0xFF000000);
  BitmapData a(4, 4, true, 0);
  BitmapData opaque(4, 4, true, 0xFF00FF00);
  a.copyPixels(opaque, opaque.rect(), {0, 0}, &alpha, {0, 0}, false);
  EXPECT_EQ(a.getPixel32(1, 1), 0xFF00FF00u);
  EXPECT_EQ(a.getPixel32(3, 1), 0u);
  // Copy within one bitmap, overlapping.
  BitmapData s(4, 1, true, 0);
  for (int x = 0; x < 4; ++x) s.setPixel32(x, 0, 0xFF000000u | x);
  s.copyPixels(s, {0, 0, 3, 1}, {1, 0});
  EXPECT_EQ(s.getPixel32(3, 0), 0xFF000002u);
  EXPECT_EQ(s.getPixel32(1, 0), 0xFF000000u);
}

TEST(BitmapOps, BlendModesOnePixel) {
  struct Case {
    BlendMode mode;
    std::uint32_t src, dst, want;
  } cases[] = {
      {BlendMode::Normal, 0xFF112233, 0xFF445566, 0xFF112233},
      {BlendMode::Multiply, 0xFF808080, 0xFFFF4020, 0xFF802010},
      {BlendMode::Screen, 0xFF808080, 0xFF000000, 0xFF808080},
      {BlendMode::Add, 0xFF808080, 0xFFA01000, 0xFFFF9080},
      {BlendMode::Subtract, 0xFF204060, 0xFF808080, 0xFF604020},
      {BlendMode::Overlay, 0xFFFFFFFF, 0xFF404040, 0xFF808080},
      {BlendMode::Difference, 0xFFFFFFFF, 0xFF204060, 0xFFDFBF9F},
      {BlendMode::Darken, 0xFF808080, 0xFFFF0040, 0xFF800040},
      {BlendMode::Lighten, 0xFF808080, 0xFFFF0040, 0xFFFF8080},
      {BlendMode::Erase, 0xFF000000, 0xFF123456, 0x00000000},
      {BlendMode::Alpha, 0x00000000, 0xFF123456, 0x00000000},
  };
  for (const auto& c : cases) {
    BitmapData src(1, 1, true, c.src), dst(1, 1, true, c.dst);
    dst.draw(src, {}, {}, c.mode);
    std::uint32_t got = dst.getPixel32(0, 0);
    for (int sh = 0; sh < 32; sh += 8)
      EXPECT_NEAR(int((got >> sh) & 0xFF), int((c.want >> sh) & 0xFF), 2)
          << blendModeName(c.mode) << std::hex << " got " << got;
  }
}

TEST(BitmapOps, DrawDisplayObjectScrollCloneColorTransform) {
  auto shape = std::make_shared<Shape>();
  shape->graphics().beginFill(0xFF0000);
  shape->graphics().drawRect(0, 0, 4, 4);
  shape->setPosition(50, 50);  // draw ignores the source's own transform
  BitmapData canvas(10, 10, false, 0xFFFFFF);
  IntRect clip{0, 0, 5, 10};
  canvas.draw(*shape, Matrix::translation(3, 3), {}, BlendMode::Normal, &clip);
  EXPECT_EQ(canvas.getPixel32(4, 4), 0xFFFF0000u);
  EXPECT_EQ(canvas.getPixel32(6, 4), 0xFFFFFFFFu) << "clipped";
  auto copy = canvas.clone();
  canvas.scroll(-3, 0);
  EXPECT_EQ(canvas.getPixel32(1, 4), 0xFFFF0000u);
  EXPECT_EQ(copy->getPixel32(1, 4), 0xFFFFFFFFu);
  ColorTransform inv{-1, -1, -1, 1, 255, 255, 255, 0};
  canvas.colorTransform(canvas.rect(), inv);
  EXPECT_EQ(canvas.getPixel32(1, 4), 0xFF00FFFFu);
  BitmapData big(8, 8, true, 0);
  BitmapData small(2, 2, true, 0xFF00FF00);
  big.draw(small, Matrix::scaling(4, 4));
  EXPECT_EQ(big.getPixel32(7, 7), 0xFF00FF00u);
}

TEST(ImageCodec, PngRoundTripAndJpeg) {
  BitmapData img(5, 3, true, 0);
  img.setPixel32(0, 0, 0xFFFF0000);
  img.setPixel32(4, 2, 0x80336699);
  img.setPixel32(2, 1, 0x00000000);
  Bytes png = encodePng(img);
  ASSERT_FALSE(png.empty());
  auto back = decodeImage(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 5);
  EXPECT_EQ(back->height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(back->getPixel32(x, y), img.getPixel32(x, y)) << x << "," << y;

  BitmapData photo(16, 16, false, 0x3366CC);
  Bytes jpg = encodeJpeg(photo, 90);
  ASSERT_GT(jpg.size(), 4u);
  EXPECT_EQ(jpg[0], 0xFF);
  auto j = decodeImage(jpg);
  ASSERT_TRUE(j);
  std::uint32_t p = j->getPixel32(8, 8);
  EXPECT_NEAR(int((p >> 16) & 0xFF), 0x33, 4);
  EXPECT_NEAR(int(p & 0xFF), 0xCC, 4);

  // Broken and truncated data give no bitmap.
  Bytes junk{1, 2, 3, 4, 5};
  EXPECT_EQ(decodeImage(junk), nullptr);
  Bytes cut(png.begin(), png.begin() + png.size() / 2);
  EXPECT_EQ(decodePng(cut), nullptr);
  Bytes cutJ(jpg.begin(), jpg.begin() + 20);
  EXPECT_EQ(decodeJpeg(cutJ), nullptr);
}

}  // namespace
}  // namespace qf
