// Pixel compositing loops. Kept in their own file so they can be built with full loop
// vectorisation: the normal-blend loops are branch-free integer code.
#pragma GCC optimize("O3")
#include <algorithm>
#include <cstdint>

#include "platform/display/pixel_ops.hpp"
#include "platform/display/render.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qf {

namespace {

#if defined(__SSE2__)
// x * a / 255 (rounded) on 16-bit lanes.
inline __m128i mul255x8(__m128i x, __m128i a) {
  __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, a), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Four premultiplied pixels: scales s by a256/256 (when a256 < 256), then s over d.
inline __m128i over4(__m128i d, __m128i s, __m128i a256, bool scaled) {
  const __m128i zero = _mm_setzero_si128();
  if (scaled) {
    __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), a256), 8);
    __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), a256), 8);
    s = _mm_packus_epi16(lo, hi);
  }
  __m128i ia = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(s, 24));
  ia = _mm_or_si128(ia, _mm_slli_epi32(ia, 16));
  __m128i lo = mul255x8(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(ia, ia));
  __m128i hi = mul255x8(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(ia, ia));
  return _mm_add_epi8(s, _mm_packus_epi16(lo, hi));
}

void overSpan(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint32_t a256) {
  const bool scaled = a256 < 256;
  const __m128i av = _mm_set1_epi16(static_cast<short>(a256));
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    __m128i sa = _mm_and_si128(s, alphaMask);
    // Fully transparent source pixels leave the destination alone; opaque ones replace it.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, _mm_setzero_si128())) == 0xFFFF) continue;
    if (!scaled && _mm_movemask_epi8(_mm_cmpeq_epi32(sa, alphaMask)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
      continue;
    }
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), over4(d, s, av, scaled));
  }
  for (; i < n; ++i) dst[i] = px::over(dst[i], scaled ? px::scale(src[i], a256) : src[i]);
}
#else
void overSpan(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint32_t a256) {
  if (a256 >= 256)
    for (int i = 0; i < n; ++i) dst[i] = px::over(dst[i], src[i]);
  else
    for (int i = 0; i < n; ++i) dst[i] = px::over(dst[i], px::scale(src[i], a256));
}
#endif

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

// Multiply in whole numbers: each channel is round(N / 255) with N the premultiplied formula
// scaled by 255 * 255, capped by the result's alpha. N / 255 never falls on a half, so this
// gives the very bytes of the float path, several times faster.
inline std::uint32_t multiplyPixel(std::uint32_t d, std::uint32_t s) {
  const std::uint32_t sa = s >> 24;
  if (sa == 0) return d;
  const std::uint32_t da = d >> 24;
  const std::uint32_t na = 255 * (sa + da) - sa * da;
  std::uint32_t out = ((na + 127) / 255) << 24;
  for (int shift = 16; shift >= 0; shift -= 8) {
    const std::uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
    const std::uint32_t n = std::min(sc * dc + sc * (255 - da) + dc * (255 - sa), na);
    out |= ((n + 127) / 255) << shift;
  }
  return out;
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

void blendSpan(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, int n, BlendMode mode,
               int alpha256) {
  if (n <= 0 || alpha256 <= 0) return;
  if (mode == BlendMode::Normal || mode == BlendMode::Layer) {
    overSpan(dst, src, n, static_cast<std::uint32_t>(std::min(alpha256, 256)));
    return;
  }
  if (mode == BlendMode::Multiply) {
    for (int i = 0; i < n; ++i)
      dst[i] = multiplyPixel(
          dst[i], alpha256 >= 256 ? src[i] : px::scale(src[i], static_cast<std::uint32_t>(alpha256)));
    return;
  }
  for (int i = 0; i < n; ++i) {
    std::uint32_t s = alpha256 >= 256 ? src[i] : px::scale(src[i], static_cast<std::uint32_t>(alpha256));
    dst[i] = blendPixel(dst[i], s, mode);
  }
}

void blendSpanCoverage(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src,
                       const std::uint8_t* __restrict coverage, int n, BlendMode mode) {
  if (mode == BlendMode::Normal || mode == BlendMode::Layer) {
    for (int i = 0; i < n; ++i) {
      std::uint32_t c = coverage[i];
      dst[i] = px::over(dst[i], px::scale(src[i], c + (c >> 7)));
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
    for (int i = 0; i < n; ++i) {
      std::uint32_t c = coverage[i];
      dst[i] = px::over(dst[i], px::scale(color, c + (c >> 7)));
    }
    return;
  }
  for (int i = 0; i < n; ++i) {
    std::uint32_t c = coverage[i];
    if (c) dst[i] = blendPixel(dst[i], px::scale(color, c + (c >> 7)), mode);
  }
}

}  // namespace qf
