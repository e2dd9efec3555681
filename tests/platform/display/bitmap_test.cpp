/*
 * Checks the pixel operations of BitmapData, the PNG and JPEG codec with its size limits, and
 * bitmaps that drop their pixels and make them again. Colours are 0xAARRGGBB and most checks read
 * single pixels, with a few levels of tolerance where blending or JPEG rounds. greyPng and
 * jpegClaiming produce files with large sizes in their headers, which go through decodeImage like
 * any other picture. A dropped bitmap depends on the function given to setRemake, so that call
 * comes before dropPixels.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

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
  // Source pixel (0, 0) lies 2 into the rectangle, so it lands at 3 + 2 = 5. In a 6 by 6 target
  // only (5, 5) is left to change.
  EXPECT_EQ(dst.getPixel32(4, 4), 0xFF0000FFu) << "source rect starts 2 left of the source";
  EXPECT_EQ(dst.getPixel32(5, 5), 0x80FF0000u) << "replace copies alpha";
  EXPECT_EQ(dst.getPixel32(2, 2), 0xFF0000FFu);
  BitmapData m(6, 6, true, 0xFF0000FF);
  // The last argument blends instead of replacing: half-transparent red over opaque blue stays
  // opaque, with about 128 red and 127 blue.
  m.copyPixels(src, src.rect(), {1, 1}, nullptr, {}, true);
  std::uint32_t p = m.getPixel32(2, 2);
  EXPECT_EQ(p >> 24, 0xFFu);
  EXPECT_NEAR(int((p >> 16) & 0xFF), 128, 2);
  EXPECT_NEAR(int(p & 0xFF), 127, 2);
  // Alpha bitmap: only where it is opaque does the copy land.
  BitmapData alpha(4, 4, true, 0);
  // Only the left two columns are opaque, so x = 1 receives the copy and x = 3 stays clear.
  alpha.fillRect({0, 0, 2, 4}, 0xFF000000);
  BitmapData a(4, 4, true, 0);
  BitmapData opaque(4, 4, true, 0xFF00FF00);
  a.copyPixels(opaque, opaque.rect(), {0, 0}, &alpha, {0, 0}, false);
  EXPECT_EQ(a.getPixel32(1, 1), 0xFF00FF00u);
  EXPECT_EQ(a.getPixel32(3, 1), 0u);
  // Copy within one bitmap, overlapping.
  BitmapData s(4, 1, true, 0);
  // Each pixel carries its own x in the lowest byte, so a result shows which source pixel it came
  // from.
  for (int x = 0; x < 4; ++x) s.setPixel32(x, 0, 0xFF000000u | x);
  s.copyPixels(s, {0, 0, 3, 1}, {1, 0});
  // Pixel 3 must hold the old pixel 2. Copying left to right in place would read pixels already
  // overwritten and spread pixel 0 along the row.
  EXPECT_EQ(s.getPixel32(3, 0), 0xFF000002u);
  EXPECT_EQ(s.getPixel32(1, 0), 0xFF000000u);
}

// Each row is worked per channel. Multiply scales by 0x80 / 0xFF, so 0x40 becomes 0x20; Add stops
// at 0xFF, as 0x80 + 0xA0 does; Subtract takes the source from the target, 0x80 - 0x20 = 0x60.
// Erase clears the target where the source is opaque, and Alpha clears it where the source is
// transparent.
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
    // Compared channel by channel, because a tolerance on the packed number would only apply to
    // the lowest channel.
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
  // The square covers x from 3 to 6, and the clip ends before x = 5, so (4, 4) is painted and (6,
  // 4) keeps the background.
  canvas.draw(*shape, Matrix::translation(3, 3), {}, BlendMode::Normal, &clip);
  EXPECT_EQ(canvas.getPixel32(4, 4), 0xFFFF0000u);
  EXPECT_EQ(canvas.getPixel32(6, 4), 0xFFFFFFFFu) << "clipped";
  // Taken before the scroll, to show that a clone has its own pixels: (1, 4) stays white in the
  // copy while the canvas changes.
  auto copy = canvas.clone();
  // Moves the content 3 to the left, which brings the red pixel from (4, 4) to (1, 4).
  canvas.scroll(-3, 0);
  EXPECT_EQ(canvas.getPixel32(1, 4), 0xFFFF0000u);
  EXPECT_EQ(copy->getPixel32(1, 4), 0xFFFFFFFFu);
  // Multiplying by -1 and adding 255 turns each colour c into 255 - c and leaves alpha alone, so
  // red becomes cyan.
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
  // Half transparent, so the exact comparison below also proves that PNG keeps alpha and does not
  // alter the colour under it.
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
  // JPEG is lossy, so the colour may come back a few levels off, unlike the PNG above.
  EXPECT_NEAR(int((p >> 16) & 0xFF), 0x33, 4);
  EXPECT_NEAR(int(p & 0xFF), 0xCC, 4);

  // Broken and truncated data give no bitmap.
  Bytes junk{1, 2, 3, 4, 5};
  EXPECT_EQ(decodeImage(junk), nullptr);
  // The header is intact and only the data ends early: the decoder must fail here and not return a
  // partly filled picture.
  Bytes cut(png.begin(), png.begin() + png.size() / 2);
  EXPECT_EQ(decodePng(cut), nullptr);
  Bytes cutJ(jpg.begin(), jpg.begin() + 20);
  EXPECT_EQ(decodeJpeg(cutJ), nullptr);
}

// A valid 8-bit grey PNG of any size, made without a bitmap of that size.
Bytes greyPng(std::uint32_t w, std::uint32_t h) {
  Bytes out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  auto be32 = [&](std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
  };
  auto chunk = [&](const char* type, const Bytes& body) {
    be32(static_cast<std::uint32_t>(body.size()));
    // Marks the chunk's type, after the length: a PNG checksum covers the type and the body but
    // not the length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    be32(static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
  };
  Bytes ihdr;
  for (std::uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) ihdr.push_back(static_cast<std::uint8_t>(v >> s));
  ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});
  chunk("IHDR", ihdr);
  // The rows are all zeros and compress to very little, so the file stays small even for sizes of
  // many millions of pixels.
  const Bytes raw(static_cast<std::size_t>(w + 1) * h, 0);  // filter byte and black pixels per row
  // Goes in as the room available and comes back from compress2 as the bytes used, which is why z
  // is cut to it afterwards.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes z(size);
  compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 1);
  z.resize(size);
  chunk("IDAT", z);
  chunk("IEND", {});
  return out;
}

// A small JPEG whose frame header claims another size (libjpeg fills what the data lacks).
Bytes jpegClaiming(int w, int h) {
  Bytes jpg = encodeJpeg(BitmapData(8, 8, false, 0x808080), 90);
  for (std::size_t i = 2; i + 8 < jpg.size(); ++i) {
    // Looks for the baseline frame header. From its marker the height starts at byte 5 and the
    // width at byte 7, high byte first, so each can claim up to 65535.
    if (jpg[i] != 0xFF || jpg[i + 1] != 0xC0) continue;
    jpg[i + 5] = static_cast<std::uint8_t>(h >> 8), jpg[i + 6] = static_cast<std::uint8_t>(h);
    jpg[i + 7] = static_cast<std::uint8_t>(w >> 8), jpg[i + 8] = static_cast<std::uint8_t>(w);
    break;
  }
  return jpg;
}

// The decode limits refuse a picture from its header, before its pixels are made; the
// game's own largest pictures pass.
TEST(ImageCodec, PicturesPastTheDecodeLimitAreRefused) {
  struct Case {
    std::string what;
    Bytes bytes;
    bool decodes;
  };
  // Two separate limits are at work. 5000 x 5100 is 25,500,000 pixels and fails on the count,
  // while 20000 x 8 is only 160,000 and fails on its side. The largest sheet, 3232 x 5010, has
  // 16,192,320 pixels and passes.
  const Case cases[] = {
      {"grey PNG just past the pixel count", greyPng(5000, 5100), false},
      {"PNG a pixel wider than a side may be", greyPng(16385, 1), false},
      {"JPEG claiming 6000 x 6000", jpegClaiming(6000, 6000), false},
      {"JPEG claiming 20000 x 8", jpegClaiming(20000, 8), false},
      {"the widest real picture's size", greyPng(12600, 332), true},
      {"the largest real sheet's size", greyPng(3232, 5010), true},
  };
  static_assert(3232LL * 5010 < kMaxDecodedPixels && 12600 < kMaxDecodedSide);
  for (const Case& c : cases) {
    BitmapDataPtr got = decodeImage(c.bytes);
    EXPECT_EQ(got != nullptr, c.decodes) << c.what;
  }
}

// A bitmap that can make its pixels again drops them, and any read brings them back the
// same; a copy has its own pixels and cannot drop them.
TEST(BitmapOps, DroppedPixelsAreMadeAgainOnTheNextRead) {
  const Bytes png = encodePng(BitmapData(40, 30, true, 0xFF3366CC));
  BitmapDataPtr picture = decodeImage(png);
  ASSERT_TRUE(picture);
  // Without a remake function the call refuses and the pixels stay, since dropping them would lose
  // the picture.
  EXPECT_FALSE(picture->dropPixels()) << "nothing to make them again from";
  int remakes = 0;
  picture->setRemake([&] {
    ++remakes;
    return decodeImage(png);
  });
  ASSERT_TRUE(picture->dropPixels());
  EXPECT_FALSE(picture->resident());
  EXPECT_EQ(picture->width(), 40) << "the size stays";
  // Dropping, asking for residence and reading the size do not touch the pixels, so nothing has
  // been made again yet.
  EXPECT_EQ(remakes, 0);

  const BitmapData copy = *picture;
  EXPECT_EQ(remakes, 1) << "copying reads the pixels";
  EXPECT_TRUE(picture->resident());
  EXPECT_EQ(copy.getPixel32(39, 29), 0xFF3366CCu);
  // The copy does not take over the remake function, so its pixels are the only ones it has.
  EXPECT_FALSE(copy.canDrop());

  // The remake function is kept after use, so the same bitmap can be dropped again.
  ASSERT_TRUE(picture->dropPixels());
  BitmapData target(40, 30, false, 0);
  target.copyPixels(*picture, picture->rect(), {0, 0});
  EXPECT_EQ(remakes, 2);
  EXPECT_EQ(target.getPixel32(20, 15), 0xFF3366CCu) << "drawn from the pixels made again";
  // Reading the picture marks it with the current use clock, so its last use is not behind that
  // clock.
  EXPECT_GE(picture->lastUse(), BitmapData::useClock());
}

}  // namespace
}  // namespace qf
