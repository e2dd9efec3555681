#pragma once
// Inline premultiplied-ARGB pixel arithmetic shared by the compositing loops.
#include <cstdint>

#include "platform/display/geometry.hpp"

namespace qf {

namespace px {
// Scales all four channels by a/256 (a in 0..256).
inline std::uint32_t scale(std::uint32_t p, std::uint32_t a) {
  std::uint32_t rb = (((p & 0x00FF00FFu) * a) >> 8) & 0x00FF00FFu;
  std::uint32_t ag = (((p >> 8) & 0x00FF00FFu) * a) & 0xFF00FF00u;
  return rb | ag;
}
// Scales all four channels by a/255 (a in 0..255), rounded exactly.
inline std::uint32_t mul255(std::uint32_t p, std::uint32_t a) {
  std::uint32_t rb = (p & 0x00FF00FFu) * a + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  std::uint32_t ag = ((p >> 8) & 0x00FF00FFu) * a + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}
// Alpha as 0..256.
inline std::uint32_t alpha256(std::uint32_t p) {
  std::uint32_t a = p >> 24;
  return a + (a >> 7);
}
// Source over destination, both premultiplied.
inline std::uint32_t over(std::uint32_t d, std::uint32_t s) { return s + mul255(d, 255 - (s >> 24)); }
// Multiply in whole numbers: each channel is round(N / 255) with N the premultiplied formula
// scaled by 255 * 255, capped by the result's alpha. N / 255 never falls on a half, so this
// gives the very bytes of the float formula.
inline std::uint32_t multiplyPixel(std::uint32_t d, std::uint32_t s) {
  const std::uint32_t sa = s >> 24;
  if (sa == 0) return d;
  const std::uint32_t da = d >> 24;
  const std::uint32_t na = 255 * (sa + da) - sa * da;
  std::uint32_t out = ((na + 127) / 255) << 24;
  for (int shift = 16; shift >= 0; shift -= 8) {
    const std::uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
    std::uint32_t n = sc * dc + sc * (255 - da) + dc * (255 - sa);
    n = n < na ? n : na;
    out |= ((n + 127) / 255) << shift;
  }
  return out;
}
// p and q mixed by t/256 (t in 0..256); exact for p == q, so opaque pixels stay opaque.
inline std::uint32_t lerp(std::uint32_t p, std::uint32_t q, std::uint32_t t) {
  std::uint32_t u = 256 - t;
  std::uint32_t rb = (((p & 0x00FF00FFu) * u + (q & 0x00FF00FFu) * t) >> 8) & 0x00FF00FFu;
  std::uint32_t ag = (((p >> 8) & 0x00FF00FFu) * u + ((q >> 8) & 0x00FF00FFu) * t) & 0xFF00FF00u;
  return rb | ag;
}
inline std::uint32_t toByte(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<std::uint32_t>(v * 255 + 0.5f);
}
}  // namespace px

std::uint32_t blendPixel(std::uint32_t dst, std::uint32_t src, BlendMode mode);
void blendSolidCoverage(std::uint32_t* dst, std::uint32_t color, const std::uint8_t* coverage, int n,
                        BlendMode mode);
// Bilinear samples along a row between the source rows ra and rb: pixel i mixes columns xa[i]
// and xb[i] by tx[i]/256, then the two rows by ty/256 (px::lerp).
void bilinearRow(std::uint32_t* out, const std::uint32_t* ra, const std::uint32_t* rb, const int* xa, const int* xb,
                 const std::uint32_t* tx, std::uint32_t ty, int n);
// Scales each pixel of layer by the alpha of the pixel of cover (a mask).
void maskByAlpha(std::uint32_t* layer, const std::uint32_t* cover, int n);

}  // namespace qf
