/*
 * Draws the effect pictures in code from soft blobs with fixed random seeds, so a picture does not
 * change from one run to the next. Each public call builds its picture or whole table on first
 * use, keeps it in a function static and hands out the same shared, read-only bitmap afterwards.
 * Where a frame or kind is passed, an unknown one gives null.
 */
#include "effects/EffectArt.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "platform/core/random.hpp"

namespace qf::effect_art {
namespace {

// Rounds the opacity to a byte, so 0.85 gives 217. An opacity that rounds to zero gives plain 0,
// with no colour left in it.
std::uint32_t argb(double a, std::uint32_t rgb) {
  auto A = static_cast<std::uint32_t>(std::clamp(a, 0.0, 1.0) * 255.0 + 0.5);
  return A == 0 ? 0 : (A << 24) | (rgb & 0xFFFFFF);
}

// A soft blob of lumps: alpha falls off from 1 inside an irregular radius.
BitmapDataPtr blob(int w, int h, double rx, double ry, std::uint32_t rgb, std::uint64_t seed, int lumps,
                   double softness, double peak = 1) {
  auto bmp = std::make_shared<BitmapData>(w, h, true, 0);
  Random rnd(seed);
  std::array<double, 8> amp{}, phase{};
  // All eight pairs are drawn even when fewer lumps are used, so changing the lump count leaves
  // the remaining waves as they were.
  for (int i = 0; i < 8; ++i) amp[i] = rnd.rangeReal(0.05, 0.22), phase[i] = rnd.rangeReal(0, 6.283);
  const double cx = w / 2.0, cy = h / 2.0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      double r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx), edge = 1;
      // Whole wave counts make the outline meet itself where atan2 jumps from pi to -pi. With no
      // lumps the edge stays 1, a plain ellipse.
      for (int i = 0; i < lumps && i < 8; ++i) edge += amp[i] * std::sin((i + 2) * a + phase[i]);
      // With softness 0.25 and edge 1, r = 0.9 gives 0.4 of the peak, and r of 0.75 or less gives
      // all of it.
      double t = (edge - r) / softness;
      if (t > 0) bmp->setPixel32(x, y, argb(std::min(1.0, t) * peak, rgb));
    }
  }
  return bmp;
}

}  // namespace

ConstBitmapDataPtr splat(int frame) {
  static const std::array<ConstBitmapDataPtr, kSplatFrames> frames = [] {
    std::array<ConstBitmapDataPtr, kSplatFrames> f;
    const std::uint32_t colours[] = {0x7A0E0E, 0x8C1A10, 0x6B2A0C, 0x5E7A12, 0x7A0E2E};
    for (int i = 0; i < kSplatFrames; ++i) {
      auto b = blob(kSplatSide, kSplatSide, 13 + i * 1.5, 11 + i, colours[i], 101 + i, 6, 0.25, 0.9);
      // A few drops around the splat.
      Random rnd(201 + i);
      for (int d = 0; d < 5; ++d) {
        int px = static_cast<int>(rnd.range(4, kSplatSide - 4)),
            py = static_cast<int>(rnd.range(4, kSplatSide - 4));
        for (int y = -1; y <= 1; ++y)
          for (int x = -1; x <= 1; ++x) b->setPixel32(px + x, py + y, argb(0.85, colours[i]));
      }
      f[i] = b;
    }
    return f;
  }();
  return frame >= 1 && frame <= kSplatFrames ? frames[frame - 1] : nullptr;
}

ConstBitmapDataPtr scorch(int kind) {
  static const ConstBitmapDataPtr s = blob(200, 100, 90, 42, 0x1A120C, 301, 7, 0.9, 0.85);
  return kind == 0 ? s : nullptr;
}

ConstBitmapDataPtr burns() {
  static const ConstBitmapDataPtr sheet = [] {
    auto b = std::make_shared<BitmapData>(kBurnW * kBurnCount, kBurnH, true, 0);
    for (int i = 0; i < kBurnCount; ++i) {
      auto m = blob(kBurnW, kBurnH, 34 - i * 4, 15 - i, 0x231A12, 401 + i, 5, 0.7, 0.8);
      b->copyPixels(*m, m->rect(), Point{static_cast<double>(i * kBurnW), 0});
    }
    return b;
  }();
  return sheet;
}

ConstBitmapDataPtr giblet() {
  static const ConstBitmapDataPtr g = blob(8, 8, 3.2, 3.2, 0x9A1010, 501, 3, 0.3);
  return g;
}

ConstBitmapDataPtr debris(int frame) {
  static const std::array<ConstBitmapDataPtr, 3> frames = {blob(7, 6, 3, 2.5, 0x5A4128, 601, 4, 0.3),
                                                           blob(6, 6, 2.6, 2.6, 0x6E5232, 602, 4, 0.3),
                                                           blob(5, 4, 2.2, 1.8, 0x4A3520, 603, 4, 0.3)};
  return frame >= 1 && frame <= 3 ? frames[frame - 1] : nullptr;
}

ConstBitmapDataPtr smokeSheet() {
  static const ConstBitmapDataPtr sheet = [] {
    auto b = std::make_shared<BitmapData>(3000, 30, true, 0);
    for (int i = 0; i < 100; ++i) {
      // Whole division grows the side by one pixel every four cells, up to 29, which still fits
      // the cell. Cell 40 has side 15 and offset 7, so it starts at x = 1207.
      int w = 5 + i / 4;
      double fade = 0.55 * (1.0 - i / 120.0);
      auto p = blob(w, w, w / 2.0, w / 2.0, 0x9A9A9A, 701 + i, 0, 0.8, fade);
      int o = (30 - w) / 2;
      b->copyPixels(*p, p->rect(), Point{static_cast<double>(30 * i + o), static_cast<double>(o)});
    }
    return b;
  }();
  return sheet;
}

}  // namespace qf::effect_art
