#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/display/bitmap_data.hpp"
#include "platform/display/pixel_ops.hpp"
#include "platform/display/render.hpp"

namespace qf {
namespace {

// A picture with every kind of pixel the blend loops treat apart: clear, opaque, and partly
// transparent of several colours.
BitmapData mixedPicture() {
  BitmapData b(9, 5, true, 0);
  const std::uint32_t colours[] = {0x00000000, 0xFFFF0000, 0x8000FF00, 0x400000FF, 0xC0FFFFFF, 0x01102030};
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) b.setPixel32(x, y, colours[(x + 2 * y) % 6]);
  return b;
}

// mergePixels at alpha a must give the very pixels of copyPixels with mergeAlpha through a mask
// filled with black at alpha a, on opaque and transparent targets, partly off the edges too.
TEST(MergePixels, MatchesCopyThroughUniformMask) {
  BitmapData src = mixedPicture();
  for (bool opaqueTarget : {true, false}) {
    for (std::uint32_t a : {255u, 254u, 128u, 1u}) {
      for (Point at : {Point{0, 0}, Point{-3, 2}, Point{6, -1}}) {
        BitmapData viaMask(10, 6, !opaqueTarget, 0xFF336699), fast(10, 6, !opaqueTarget, 0xFF336699);
        if (!opaqueTarget)
          viaMask.fillRect({0, 0, 5, 6}, 0x80102030), fast.fillRect({0, 0, 5, 6}, 0x80102030);
        BitmapData mask(src.width(), src.height(), true, a << 24);
        IntRect part{1, 0, 7, 5};
        viaMask.copyPixels(src, part, at, &mask, {0, 0}, true);
        fast.mergePixels(src, part, at, a);
        for (int y = 0; y < fast.height(); ++y)
          for (int x = 0; x < fast.width(); ++x)
            ASSERT_EQ(fast.row(y)[x], viaMask.row(y)[x])
                << "opaque " << opaqueTarget << " alpha " << a << " at " << at.x << "," << at.y << " px " << x
                << "," << y;
      }
    }
  }
}

TEST(MergePixels, ZeroAlphaLeavesTheTarget) {
  BitmapData src(4, 4, true, 0xFFFF0000), dst(4, 4, false, 0xFF0000FF);
  dst.mergePixels(src, src.rect(), {0, 0}, 0);
  EXPECT_EQ(dst.getPixel32(2, 2), 0xFF0000FFu);
}

// Drawing onto an opaque bitmap keeps every pixel opaque, through scaling, flips and blends.
TEST(OpaqueDraw, StaysOpaqueWhereverItDraws) {
  BitmapData src = mixedPicture();
  for (BlendMode mode : {BlendMode::Normal, BlendMode::Multiply, BlendMode::Add}) {
    for (Matrix m : {Matrix::translation(2.5, 1), Matrix{-1.5, 0, 0, 0.7, 12.2, 3.1}}) {
      BitmapData dst(16, 10, false, 0xFF204060);
      IntRect clip{1, 1, 13, 8};
      dst.draw(src, m, {}, mode, &clip);
      for (int y = 0; y < dst.height(); ++y)
        for (int x = 0; x < dst.width(); ++x) ASSERT_EQ(dst.row(y)[x] >> 24, 0xFFu) << x << "," << y;
    }
  }
}

// The span loop's multiply gives the bytes of the per-pixel blend, at full and reduced alpha.
TEST(MultiplySpan, MatchesThePixelBlend) {
  std::mt19937 rng(5);
  auto premultiplied = [&] {
    std::uint32_t a = rng() % 4 == 0 ? (rng() % 2) * 255 : rng() % 256;
    std::uint32_t p = a << 24;
    for (int shift = 16; shift >= 0; shift -= 8) p |= (a ? rng() % (a + 1) : 0) << shift;
    return p;
  };
  std::vector<std::uint32_t> src(4096), dst(4096);
  for (int round = 0; round < 64; ++round) {
    for (std::size_t i = 0; i < src.size(); ++i) src[i] = premultiplied(), dst[i] = premultiplied();
    for (int a256 : {256, 129, 1}) {
      std::vector<std::uint32_t> out = dst;
      blendSpan(out.data(), src.data(), int(out.size()), BlendMode::Multiply, a256);
      for (std::size_t i = 0; i < src.size(); ++i) {
        std::uint32_t s = a256 >= 256 ? src[i] : px::scale(src[i], std::uint32_t(a256));
        ASSERT_EQ(out[i], blendPixel(dst[i], s, BlendMode::Multiply)) << std::hex << dst[i] << " x " << s;
      }
    }
  }
}

}  // namespace
}  // namespace qf
