// Pixel compositing loops: the per-pixel forms (the reference of the vector loops) and the
// coverage loops, built with full loop vectorisation.
#pragma GCC optimize("O3")
#include <algorithm>
#include <cstdint>

#include "platform/display/blend_simd.hpp"
#include "platform/display/pixel_ops.hpp"
#include "platform/display/pixel_runs.hpp"
#include "platform/display/render.hpp"

namespace qf {

namespace {

// Premultiplied separable blends in 0..1 floats (the slow, exact path).
inline float sepChannel(BlendMode m, float s, float d, float sa, float da) {
  switch (m) {
    case BlendMode::Multiply:
      return s * d + s * (1 - da) + d * (1 - sa);
    case BlendMode::Screen:
      return s + d - s * d;
    case BlendMode::Add:
      return std::min(1.0f, s + d);
    case BlendMode::Subtract:
      return std::max(0.0f, d - s);
    case BlendMode::Overlay:
      return (2 * d <= da) ? 2 * s * d + s * (1 - da) + d * (1 - sa)
                           : sa * da - 2 * (da - d) * (sa - s) + s * (1 - da) + d * (1 - sa);
    case BlendMode::HardLight:
      return (2 * s <= sa) ? 2 * s * d + s * (1 - da) + d * (1 - sa)
                           : sa * da - 2 * (da - d) * (sa - s) + s * (1 - da) + d * (1 - sa);
    case BlendMode::Darken:
      return std::min(s * da, d * sa) + s * (1 - da) + d * (1 - sa);
    case BlendMode::Lighten:
      return std::max(s * da, d * sa) + s * (1 - da) + d * (1 - sa);
    case BlendMode::Difference:
      return s + d - 2 * std::min(s * da, d * sa);
    default:
      return s + d * (1 - sa);
  }
}

}  // namespace

std::uint32_t blendPixel(std::uint32_t d, std::uint32_t s, BlendMode mode) {
  switch (mode) {
    case BlendMode::Normal:
    case BlendMode::Layer:
      return px::over(d, s);
    case BlendMode::Erase:
      return px::scale(d, 256 - px::alpha256(s));
    case BlendMode::Alpha:
      return px::scale(d, px::alpha256(s));
    default:
      break;
  }
  if ((s >> 24) == 0) return d;
  constexpr float k = 1.0f / 255;
  float sa = (s >> 24) * k, da = (d >> 24) * k;
  float oa = sa + da - sa * da;
  std::uint32_t out = px::toByte(oa) << 24;
  for (int shift = 16; shift >= 0; shift -= 8) {
    float sc = ((s >> shift) & 0xFF) * k, dc = ((d >> shift) & 0xFF) * k;
    float v = std::min(sepChannel(mode, sc, dc, sa, da), oa);
    out |= px::toByte(v) << shift;
  }
  return out;
}

void blendSpanReference(std::uint32_t* dst, const std::uint32_t* src, int n, BlendMode mode, int alpha256) {
  if (n <= 0 || alpha256 <= 0) return;
  const std::uint32_t a = static_cast<std::uint32_t>(std::min(alpha256, 256));
  for (int i = 0; i < n; ++i) {
    const std::uint32_t s = a >= 256 ? src[i] : px::scale(src[i], a);
    dst[i] = mode == BlendMode::Multiply ? px::multiplyPixel(dst[i], s) : blendPixel(dst[i], s, mode);
  }
}

void blendSpan(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, int n, BlendMode mode,
               int alpha256) {
  if (n <= 0 || alpha256 <= 0) return;
  const std::uint32_t a = static_cast<std::uint32_t>(std::min(alpha256, 256));
  // The edges of soft pictures give many spans of a few pixels: those cost less pixel by
  // pixel than through a padded vector.
  constexpr int kShort = 4;
  if (mode == BlendMode::Normal || mode == BlendMode::Layer) {
    if (n > kShort)
      overSpanVector(dst, src, n, a);
    else
      for (int i = 0; i < n; ++i) dst[i] = px::over(dst[i], a < 256 ? px::scale(src[i], a) : src[i]);
  } else if (mode == BlendMode::Multiply) {
    multiplySpanVector(dst, src, n, a);
  } else {
    blendSpanReference(dst, src, n, mode, alpha256);
  }
}

void everyOtherPixel(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, int n) {
  for (int i = 0; i < n; ++i) dst[i] = src[2 * i];
}

void blendSpanCoverage(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src,
                       const std::uint8_t* __restrict coverage, int n, BlendMode mode) {
  if (mode == BlendMode::Normal || mode == BlendMode::Layer) {
    // Inside a fill the coverage is whole: those runs go through the vector loop, which gives
    // the same bytes (a scale by 256 changes nothing).
    constexpr int kLongRun = 16;
    for (int i = 0; i < n;) {
      int j = i;
      while (j < n && coverage[j] == 255) ++j;
      if (j - i >= kLongRun) {
        overSpanVector(dst + i, src + i, j - i, 256);
        i = j;
        continue;
      }
      for (j = std::max(j, i + 1); i < j; ++i) {
        std::uint32_t c = coverage[i];
        dst[i] = px::over(dst[i], px::scale(src[i], c + (c >> 7)));
      }
    }
    return;
  }
  for (int i = 0; i < n; ++i) {
    std::uint32_t c = coverage[i];
    if (!c) continue;
    dst[i] = blendPixel(dst[i], px::scale(src[i], c + (c >> 7)), mode);
  }
}

void blendSolidCoverage(std::uint32_t* __restrict dst, std::uint32_t color,
                        const std::uint8_t* __restrict coverage, int n, BlendMode mode) {
  if (mode == BlendMode::Normal || mode == BlendMode::Layer) {
    // Runs of whole coverage: an opaque colour replaces what is there (over gives just the
    // colour), another goes through the vector loop a block at a time. The same bytes.
    constexpr int kLongRun = 16, kBlock = 64;
    const bool opaque = (color >> 24) == 255;
    std::uint32_t block[kBlock];
    bool blockFilled = false;
    for (int i = 0; i < n;) {
      int j = i;
      while (j < n && coverage[j] == 255) ++j;
      if (j - i >= kLongRun) {
        if (opaque) {
          std::fill(dst + i, dst + j, color);
        } else {
          if (!blockFilled) std::fill_n(block, kBlock, color), blockFilled = true;
          for (int at = i; at < j; at += kBlock) overSpanVector(dst + at, block, std::min(kBlock, j - at), 256);
        }
        i = j;
        continue;
      }
      for (j = std::max(j, i + 1); i < j; ++i) {
        std::uint32_t c = coverage[i];
        dst[i] = px::over(dst[i], px::scale(color, c + (c >> 7)));
      }
    }
    return;
  }
  for (int i = 0; i < n; ++i) {
    std::uint32_t c = coverage[i];
    if (c) dst[i] = blendPixel(dst[i], px::scale(color, c + (c >> 7)), mode);
  }
}

void bilinearRow(std::uint32_t* __restrict out, const std::uint32_t* ra, const std::uint32_t* rb, const int* xa,
                 const int* xb, const std::uint32_t* __restrict tx, std::uint32_t ty, int n) {
  // The four corners gathered a block at a time, then mixed in a loop the compiler vectorises.
  constexpr int kBlock = 64;
  std::uint32_t a0[kBlock], a1[kBlock], b0[kBlock], b1[kBlock];
  for (int at = 0; at < n; at += kBlock) {
    const int m = std::min(kBlock, n - at);
    for (int i = 0; i < m; ++i) {
      const int l = xa[at + i], r = xb[at + i];
      a0[i] = ra[l], a1[i] = ra[r], b0[i] = rb[l], b1[i] = rb[r];
    }
    const std::uint32_t* __restrict t = tx + at;
    std::uint32_t* __restrict o = out + at;
    for (int i = 0; i < m; ++i) o[i] = px::lerp(px::lerp(a0[i], a1[i], t[i]), px::lerp(b0[i], b1[i], t[i]), ty);
  }
}

void maskByAlpha(std::uint32_t* __restrict layer, const std::uint32_t* __restrict cover, int n) {
  for (int i = 0; i < n; ++i) layer[i] = px::scale(layer[i], px::alpha256(cover[i]));
}

}  // namespace qf
