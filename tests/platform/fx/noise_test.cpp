#include "platform/fx/noise.hpp"

#include <gtest/gtest.h>

#include <set>

namespace qf::fx {
namespace {

bool samePixels(const BitmapData& a, const BitmapData& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::equal(a.data(), a.data() + a.width() * a.height(), b.data());
}

BitmapData perlin(int w, int h, PerlinOptions o, bool transparent = true) {
  BitmapData b(w, h, transparent);
  perlinNoise(b, o);
  return b;
}

TEST(PerlinNoiseTest, SameSeedSamePictureOtherSeedDiffers) {
  PerlinOptions o{.baseX = 16, .baseY = 8, .numOctaves = 2, .randomSeed = 7};
  EXPECT_TRUE(samePixels(perlin(40, 30, o), perlin(40, 30, o)));
  PerlinOptions other = o;
  other.randomSeed = 8;
  EXPECT_FALSE(samePixels(perlin(40, 30, o), perlin(40, 30, other)));
}

TEST(PerlinNoiseTest, ChannelOptionsAndGreyscale) {
  PerlinOptions o{.baseX = 10, .baseY = 10, .numOctaves = 1, .randomSeed = 3, .channels = kGreen};
  BitmapData g = perlin(20, 20, o);
  std::set<std::uint32_t> greens;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      std::uint32_t p = g.getPixel32(x, y);
      EXPECT_EQ(p & 0xFFFF00FFu, 0xFF000000u);  // only green varies; alpha opaque when not chosen
      greens.insert((p >> 8) & 0xFF);
    }
  EXPECT_GT(greens.size(), 10u);

  o.channels = kRed | kAlpha;
  o.grayScale = true;
  BitmapData grey = perlin(20, 20, o);
  bool alphaVaries = false;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      std::uint32_t p = grey.getPixel32(x, y);
      if (p >> 24 == 0) continue;  // colour of a clear pixel is not kept
      std::uint32_t r = (p >> 16) & 0xFF, gg = (p >> 8) & 0xFF, b = p & 0xFF;
      EXPECT_LE(std::max({r, gg, b}) - std::min({r, gg, b}), 2u);  // grey up to premultiply rounding
      if ((p >> 24) != (grey.getPixel32(0, 0) >> 24)) alphaVaries = true;
    }
  EXPECT_TRUE(alphaVaries);
}

TEST(PerlinNoiseTest, StitchedNoiseTilesSeamlessly) {
  PerlinOptions o{.baseX = 13,
                  .baseY = 9,
                  .numOctaves = 2,
                  .randomSeed = 42,
                  .stitch = true,
                  .fractalNoise = false,
                  .grayScale = true};
  const int w = 40, h = 24;
  BitmapData b = perlin(w, h, o, false);
  // The pixel after the last column would be the first column again: compare the jump across the
  // seam with a typical neighbour step.
  auto grey = [&](int x, int y) { return static_cast<int>(b.getPixel32(x, y) & 0xFF); };
  int seam = 0, inner = 0;
  for (int y = 0; y < h; ++y) {
    seam = std::max(seam, std::abs(grey(w - 1, y) - grey(0, y)));
    inner = std::max(inner, std::abs(grey(w / 2, y) - grey(w / 2 + 1, y)));
  }
  for (int x = 0; x < w; ++x) seam = std::max(seam, std::abs(grey(x, h - 1) - grey(x, 0)));
  EXPECT_LE(seam, inner + 40);
  // Offsetting a stitched octave by a whole tile gives the same picture.
  IntPoint off[] = {{w, h}, {2 * w, -h}};
  PerlinOptions shifted = o;
  shifted.offsets = off;
  EXPECT_TRUE(samePixels(b, perlin(w, h, shifted, false)));
}

TEST(PerlinNoiseTest, TurbulenceAndFractalDiffer) {
  PerlinOptions o{.baseX = 8, .baseY = 8, .numOctaves = 1, .randomSeed = 1, .grayScale = true};
  BitmapData fractal = perlin(16, 16, o, false);
  o.fractalNoise = false;
  BitmapData turb = perlin(16, 16, o, false);
  // At lattice points gradient noise is 0: mid grey for fractal, black for turbulence.
  EXPECT_EQ(fractal.getPixel32(8, 8) & 0xFF, 128u);
  EXPECT_EQ(turb.getPixel32(8, 8) & 0xFF, 0u);
}

TEST(NoiseTest, DeterministicWithinRangeAndChannels) {
  BitmapData a(16, 16, true), b(16, 16, true);
  noise(a, 99, 50, 60, kBlue | kAlpha);
  noise(b, 99, 50, 60, kBlue | kAlpha);
  EXPECT_TRUE(samePixels(a, b));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      std::uint32_t p = a.data()[y * 16 + x];  // raw: unpremultiplying would blur the check
      std::uint32_t alpha = p >> 24;
      EXPECT_GE(alpha, 50u);
      EXPECT_LE(alpha, 60u);
      EXPECT_EQ(p & 0x00FFFF00u, 0u);
    }
  BitmapData c(16, 16, false);
  noise(c, 100, 0, 255, kRed, true);
  std::uint32_t p = c.getPixel32(3, 3);
  EXPECT_EQ((p >> 16) & 0xFF, p & 0xFF);  // grey ignores the channel choice for colours
  BitmapData d(16, 16, false);
  noise(d, 101, 0, 255, kRed, true);
  EXPECT_FALSE(samePixels(c, d));
}

}  // namespace
}  // namespace qf::fx
