// Drawing a bitmap through its runs of clear, partly clear and opaque pixels gives the bytes
// of blending every pixel, and the runs follow the bitmap's changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <tuple>
#include <vector>

#include "platform/display/pixel_runs.hpp"
#include "platform/display/render.hpp"

namespace qf {
namespace {

// A picture whose rows hold long clear and opaque stretches, short ones, and soft pixels.
BitmapData picture(std::uint32_t seed) {
  std::mt19937 rng(seed);
  BitmapData b(97, 23, true, 0);
  for (int y = 0; y < b.height(); ++y) {
    std::uint32_t* row = b.row(y);
    for (int x = 0; x < b.width();) {
      int run = 1 + static_cast<int>(rng() % 50), kind = static_cast<int>(rng() % 3);
      for (int k = 0; k < run && x < b.width(); ++k, ++x) {
        std::uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : 1 + rng() % 254;
        std::uint32_t c = a ? rng() % (a + 1) : 0;
        row[x] = a << 24 | c << 16 | (a - c) << 8 | c / 2;
      }
    }
  }
  return b;
}

BitmapData background() {
  BitmapData b(120, 40, true, 0);
  std::mt19937 rng(5);
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) b.row(y)[x] = (rng() % 2) ? 0xFF305070u : 0x80402010u;
  return b;
}

// What drawing src at (dx, dy) must give: blendSpanReference over each row.
BitmapData expected(const BitmapData& src, const IntRect& part, int dx, int dy, BlendMode mode, int a256) {
  BitmapData want = background();
  for (int y = 0; y < part.height; ++y)
    blendSpanReference(want.row(dy + y) + dx, src.row(part.y + y) + part.x, part.width, mode, a256);
  return want;
}

TEST(PixelRuns, DrawingThroughTheRunsGivesTheBlendedBytes) {
  struct Case {
    BlendMode mode;
    double alpha;
    IntRect part;  // of the source: whole, or cut through the middle of runs
  };
  const Case cases[] = {
      {BlendMode::Normal, 1.0, {0, 0, 97, 23}},   {BlendMode::Normal, 1.0, {13, 3, 51, 17}},
      {BlendMode::Normal, 0.5, {5, 0, 77, 23}},   {BlendMode::Multiply, 1.0, {9, 2, 60, 20}},
      {BlendMode::Screen, 0.75, {0, 0, 97, 23}},  {BlendMode::Erase, 1.0, {3, 1, 90, 21}},
      {BlendMode::Alpha, 1.0, {0, 0, 97, 23}},    {BlendMode::Layer, 0.25, {31, 4, 40, 10}},
  };
  const BitmapData src = picture(7);
  for (int i = 0; i < 2; ++i) src.drawingRuns();
  ASSERT_NE(src.drawingRuns(), nullptr);  // the picture is drawn through its runs
  for (const Case& c : cases) {
    const int a256 = static_cast<int>(c.alpha * 256 + 0.5);
    const BitmapData want = expected(src, c.part, 11, 8, c.mode, a256);
    {
      BitmapData got = background();
      RenderContext ctx;
      ctx.target = &got;
      ctx.clip = got.rect();
      ctx.matrix = Matrix::translation(11 - c.part.x, 8 - c.part.y);
      ctx.color.alphaMultiplier = c.alpha;
      ctx.blend = c.mode;
      ctx.drawBitmap(src, c.part, false);
      ASSERT_TRUE(std::equal(got.data(), got.data() + 120 * 40, want.data()))
          << "mode " << static_cast<int>(c.mode) << " alpha " << c.alpha;
    }
  }
}

TEST(PixelRuns, MergePixelsThroughTheRunsGivesTheBlendedBytes) {
  const BitmapData src = picture(9);
  for (int i = 0; i < 2; ++i) src.drawingRuns();
  ASSERT_NE(src.drawingRuns(), nullptr);
  for (std::uint32_t alpha : {255u, 128u}) {
    const int a256 = static_cast<int>(alpha + (alpha >> 7));
    const BitmapData want = expected(src, {4, 2, 80, 19}, 30, 10, BlendMode::Normal, a256);
    BitmapData got = background();
    got.mergePixels(src, {4, 2, 80, 19}, {30, 10}, alpha);
    ASSERT_TRUE(std::equal(got.data(), got.data() + 120 * 40, want.data())) << alpha;
  }
}

TEST(PixelRuns, RunsFollowChangesToTheBitmap) {
  BitmapData src = picture(3);
  BitmapData target(120, 40, true, 0);
  auto draw = [&] {
    target.fillRect(target.rect(), 0);
    target.mergePixels(src, src.rect(), {0, 0});
  };
  draw();
  draw();
  ASSERT_NE(src.drawingRuns(), nullptr);  // drawn twice unchanged: the runs are kept
  // Every way of writing pixels makes a clear run opaque; the next draw must show it.
  const std::function<void(BitmapData&)> writes[] = {
      [](BitmapData& b) { b.row(0)[0] = 0xFF00FF00u; },
      [](BitmapData& b) { b.data()[0] = 0xFF00FF00u; },
      [](BitmapData& b) { b.setPixel32(0, 0, 0xFF00FF00u); },
      [](BitmapData& b) { b.fillRect({0, 0, 1, 1}, 0xFF00FF00u); },
  };
  for (const auto& write : writes) {
    std::fill_n(src.row(0), 20, 0u);  // a long clear run at the start
    draw();
    draw();
    write(src);
    draw();
    EXPECT_EQ(target.row(0)[0], 0xFF00FF00u);
  }
}

TEST(PixelRuns, RowsAreSplitIntoClearMixedAndOpaqueRuns) {
  BitmapData b(40, 1, true, 0);
  std::uint32_t* r = b.row(0);
  // 10 clear, 3 opaque (too short: mixed), 5 soft, 12 opaque, 10 clear.
  for (int x = 10; x < 13; ++x) r[x] = 0xFF112233u;
  for (int x = 13; x < 18; ++x) r[x] = 0x80101010u;
  for (int x = 18; x < 30; ++x) r[x] = 0xFF445566u;
  PixelRuns runs(b);
  std::vector<std::tuple<int, int, int>> seen;
  runs.forEach(0, 0, 40, [&](int a, int e, PixelRuns::Kind k) { seen.emplace_back(a, e, k); });
  EXPECT_EQ(seen, (std::vector<std::tuple<int, int, int>>{
                      {0, 10, PixelRuns::Clear}, {10, 18, PixelRuns::Mixed}, {18, 30, PixelRuns::Opaque},
                      {30, 40, PixelRuns::Clear}}));
  seen.clear();
  runs.forEach(0, 15, 20, [&](int a, int e, PixelRuns::Kind k) { seen.emplace_back(a, e, k); });
  EXPECT_EQ(seen, (std::vector<std::tuple<int, int, int>>{{15, 18, PixelRuns::Mixed}, {18, 20, PixelRuns::Opaque}}));
}

}  // namespace
}  // namespace qf
