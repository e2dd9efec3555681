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
inline std::uint32_t toByte(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<std::uint32_t>(v * 255 + 0.5f);
}
}  // namespace px

std::uint32_t blendPixel(std::uint32_t dst, std::uint32_t src, BlendMode mode);
void blendSolidCoverage(std::uint32_t* dst, std::uint32_t color, const std::uint8_t* coverage, int n,
                        BlendMode mode);

}  // namespace qf
