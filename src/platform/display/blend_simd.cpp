// Vector forms of the hottest compositing loops, built for every instruction set the machine
// may have and chosen at run time. Each one computes exactly what its per-pixel form in
// blend.cpp computes (the same 16-bit lane arithmetic, the same rounding), so the two give the
// very same bytes; the tail shorter than a vector goes through the per-pixel form.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "platform/display/blend_simd.cpp"
#include "platform/display/blend_simd.hpp"

#include <hwy/foreach_target.h>  // re-includes this file once per target
#include <hwy/highway.h>

#include <algorithm>
#include <cstdint>
#include <functional>

#include "platform/display/pixel_ops.hpp"

HWY_BEFORE_NAMESPACE();
namespace qf {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET == HWY_SCALAR
// One-lane vectors cannot hold a pixel's 16-bit halves: the per-pixel forms.
void OverSpan(std::uint32_t* HWY_RESTRICT dst, const std::uint32_t* HWY_RESTRICT src, std::size_t n,
              std::uint32_t a256) {
  for (std::size_t i = 0; i < n; ++i)
    dst[i] = px::over(dst[i], a256 < 256 ? px::scale(src[i], a256) : src[i]);
}
void MultiplySpan(std::uint32_t* HWY_RESTRICT dst, const std::uint32_t* HWY_RESTRICT src, std::size_t n,
                  std::uint32_t a256) {
  for (std::size_t i = 0; i < n; ++i)
    dst[i] = px::multiplyPixel(dst[i], a256 < 256 ? px::scale(src[i], a256) : src[i]);
}
void OpaqueSpan(std::uint32_t* HWY_RESTRICT p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) p[i] |= 0xFF000000u;
}
#else
using D32 = hn::ScalableTag<std::uint32_t>;
using D16 = hn::Repartition<std::uint16_t, D32>;
using V32 = hn::Vec<D32>;
using V16 = hn::Vec<D16>;

// Pixels' blue/red (even bytes) and green/alpha (odd bytes) as 16-bit lanes.
HWY_INLINE V16 evenBytes(V32 p) {
  return hn::And(hn::BitCast(D16(), p), hn::Set(D16(), std::uint16_t{0x00FF}));
}
HWY_INLINE V16 oddBytes(V32 p) { return hn::ShiftRight<8>(hn::BitCast(D16(), p)); }
// Lanes that each hold a byte value back into pixels.
HWY_INLINE V32 joinBytes(V16 even, V16 odd) {
  return hn::BitCast(D32(), hn::Or(even, hn::ShiftLeft<8>(odd)));
}

// px::scale: every channel times a/256 (a a 16-bit lane value, 0..256).
HWY_INLINE V32 scaleBy(V32 p, V16 a) {
  return joinBytes(hn::ShiftRight<8>(hn::Mul(evenBytes(p), a)), hn::ShiftRight<8>(hn::Mul(oddBytes(p), a)));
}

// px::mul255 on 16-bit lanes: x * a / 255, rounded. With t = x * a + 128 (< 65536),
// (t + (t >> 8)) >> 8 is the high half of t * 257.
HWY_INLINE V16 mul255Lanes(V16 x, V16 a) {
  const D16 d;
  return hn::MulHigh(hn::Add(hn::Mul(x, a), hn::Set(d, std::uint16_t{128})), hn::Set(d, std::uint16_t{257}));
}

// 255 - alpha of each pixel in both of its 16-bit halves: the top byte of the inverted
// pixel, spread by one byte shuffle.
HWY_INLINE V16 inverseAlphaLanes(V32 s) {
  const hn::Repartition<std::uint8_t, D32> d8;
  HWY_ALIGN static constexpr std::uint8_t kSpread[16] = {3,  0x80, 3,  0x80, 7,  0x80, 7,  0x80,
                                                         11, 0x80, 11, 0x80, 15, 0x80, 15, 0x80};
  return hn::BitCast(D16(),
                     hn::TableLookupBytesOr0(hn::BitCast(d8, hn::Not(s)), hn::LoadDup128(d8, kSpread)));
}

// px::over: s + d * (255 - alpha(s)) / 255.
HWY_INLINE V32 overPixels(V32 d, V32 s) {
  const V16 ia = inverseAlphaLanes(s);
  return hn::Add(s, joinBytes(mul255Lanes(evenBytes(d), ia), mul255Lanes(oddBytes(d), ia)));
}

// Runs step(dst, src) over whole vectors; the last few pixels go through one more vector,
// padded with clear pixels, so short spans cost no per-pixel loop.
template <class Step>
HWY_INLINE void eachVector(std::uint32_t* HWY_RESTRICT dst, const std::uint32_t* HWY_RESTRICT src,
                           std::size_t n, const Step& step) {
  const D32 d;
  const std::size_t N = hn::Lanes(d);
  std::size_t i = 0;
  for (; i + N <= n; i += N) step(dst + i, src + i);
  if (i == n) return;
  constexpr std::size_t kMax = hn::MaxLanes(D32());
  HWY_ALIGN std::uint32_t s[kMax] = {}, t[kMax] = {};
  std::copy(src + i, src + n, s);
  std::copy(dst + i, dst + n, t);
  step(t, s);
  std::copy(t, t + (n - i), dst + i);
}

// Over on whole vectors, two at a time so the loads of one pair overlap the arithmetic of
// the other. No per-vector test for clear or opaque sources: a clear source gives the
// destination back exactly, and the callers that know a bitmap's runs skip its clear
// stretches and copy its opaque ones, so a test would only cost the mixed pixels.
template <bool kScaled>
HWY_INLINE void overVectors(std::uint32_t* HWY_RESTRICT dst, const std::uint32_t* HWY_RESTRICT src,
                            std::size_t n, V16 av) {
  const D32 d;
  const std::size_t N = hn::Lanes(d);
  auto step = [&](std::uint32_t* HWY_RESTRICT to, const std::uint32_t* HWY_RESTRICT from) {
    V32 sv = hn::LoadU(d, from);
    if constexpr (kScaled) sv = scaleBy(sv, av);
    hn::StoreU(overPixels(hn::LoadU(d, to), sv), d, to);
  };
  // The first few pixels up to a vector boundary of dst, so the loop's loads and stores of
  // dst never straddle two cache lines.
  const std::size_t misaligned = (reinterpret_cast<std::uintptr_t>(dst) / sizeof(std::uint32_t)) % N;
  std::size_t i = misaligned ? std::min(n, N - misaligned) : 0;
  if (i) eachVector(dst, src, i, step);
  for (; i + 2 * N <= n; i += 2 * N) {
    V32 s0 = hn::LoadU(d, src + i), s1 = hn::LoadU(d, src + i + N);
    const V32 d0 = hn::Load(d, dst + i), d1 = hn::Load(d, dst + i + N);
    if constexpr (kScaled) s0 = scaleBy(s0, av), s1 = scaleBy(s1, av);
    hn::Store(overPixels(d0, s0), d, dst + i);
    hn::Store(overPixels(d1, s1), d, dst + i + N);
  }
  eachVector(dst + i, src + i, n - i, step);
}

void OverSpan(std::uint32_t* HWY_RESTRICT dst, const std::uint32_t* HWY_RESTRICT src, std::size_t n,
              std::uint32_t a256) {
  const V16 av = hn::Set(D16(), static_cast<std::uint16_t>(a256));
  if (a256 < 256)
    overVectors<true>(dst, src, n, av);
  else
    overVectors<false>(dst, src, n, av);
}

// Each pixel's alpha in both of its 16-bit halves.
HWY_INLINE V16 alphaLanes(V32 p) {
  V32 a = hn::ShiftRight<24>(p);
  return hn::BitCast(D16(), hn::Or(a, hn::ShiftLeft<16>(a)));
}

// round(x / 255) on 16-bit lanes, for x <= 65025 (as mul255Lanes).
HWY_INLINE V16 div255Lanes(V16 x) {
  const D16 d;
  return hn::MulHigh(hn::Add(x, hn::Set(d, std::uint16_t{128})), hn::Set(d, std::uint16_t{257}));
}

// px::multiplyPixel's channel: min(sc*dc + sc*(255-da) + dc*(255-sa), na) / 255. Each product
// fits 16 bits; a sum beyond them saturates, which the cap na (<= 65025) cuts back to na as the
// exact sum would be. The alpha lanes (sc = sa, dc = da) give na itself.
HWY_INLINE V16 multiplyLanes(V16 sc, V16 dc, V16 isa, V16 ida, V16 na) {
  V16 v = hn::SaturatedAdd(hn::SaturatedAdd(hn::Mul(sc, dc), hn::Mul(sc, ida)), hn::Mul(dc, isa));
  return div255Lanes(hn::Min(v, na));
}

void MultiplySpan(std::uint32_t* HWY_RESTRICT dst, const std::uint32_t* HWY_RESTRICT src, std::size_t n,
                  std::uint32_t a256) {
  const D32 d;
  const D16 d16;
  const bool scaled = a256 < 256;
  const V16 av = hn::Set(d16, static_cast<std::uint16_t>(a256));
  const V16 k255 = hn::Set(d16, std::uint16_t{255}), k65025 = hn::Set(d16, std::uint16_t{65025});
  const V32 zero = hn::Zero(d);
  eachVector(dst, src, n, [&](std::uint32_t* HWY_RESTRICT to, const std::uint32_t* HWY_RESTRICT from) {
    V32 sv = hn::LoadU(d, from);
    if (scaled) sv = scaleBy(sv, av);
    const auto clear = hn::Eq(hn::ShiftRight<24>(sv), zero);
    if (hn::AllTrue(d, clear)) return;
    const V32 dv = hn::LoadU(d, to);
    const V16 isa = hn::Sub(k255, alphaLanes(sv)), ida = hn::Sub(k255, alphaLanes(dv));
    const V16 na = hn::Sub(k65025, hn::Mul(isa, ida));  // 255 * (sa + da) - sa * da
    const V32 out = joinBytes(multiplyLanes(evenBytes(sv), evenBytes(dv), isa, ida, na),
                              multiplyLanes(oddBytes(sv), oddBytes(dv), isa, ida, na));
    hn::StoreU(hn::IfThenElse(clear, dv, out), d, to);
  });
}

void OpaqueSpan(std::uint32_t* HWY_RESTRICT p, std::size_t n) {
  const D32 d;
  const std::size_t N = hn::Lanes(d);
  const V32 opaque = hn::Set(d, 0xFF000000u);
  std::size_t i = 0;
  for (; i + N <= n; i += N) hn::StoreU(hn::Or(hn::LoadU(d, p + i), opaque), d, p + i);
  for (; i < n; ++i) p[i] |= 0xFF000000u;
}
#endif

}  // namespace HWY_NAMESPACE
}  // namespace qf
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace qf {
HWY_EXPORT(OverSpan);
HWY_EXPORT(MultiplySpan);
HWY_EXPORT(OpaqueSpan);

namespace {
// The chosen target's function, looked up once: the spans are short and many.
template <class Fn>
Fn chosen(Fn const* table, const std::function<void()>& firstCall) {
  firstCall();  // the first call through the table picks the target
  return table[hwy::GetChosenTarget().GetIndex()];
}
}  // namespace

void overSpanVector(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint32_t a256) {
  static const auto fn =
      chosen(HWY_DISPATCH_TABLE(OverSpan), [] { HWY_DYNAMIC_DISPATCH(OverSpan)
                                                (nullptr, nullptr, 0, 256); });
  if (n > 0) fn(dst, src, static_cast<std::size_t>(n), a256);
}
void multiplySpanVector(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint32_t a256) {
  static const auto fn = chosen(HWY_DISPATCH_TABLE(MultiplySpan), [] {
    HWY_DYNAMIC_DISPATCH(MultiplySpan)(nullptr, nullptr, 0, 256);
  });
  if (n > 0) fn(dst, src, static_cast<std::size_t>(n), a256);
}
void opaqueSpanVector(std::uint32_t* p, int n) {
  static const auto fn =
      chosen(HWY_DISPATCH_TABLE(OpaqueSpan), [] { HWY_DYNAMIC_DISPATCH(OpaqueSpan)
                                                  (nullptr, 0); });
  if (n > 0) fn(p, static_cast<std::size_t>(n));
}
}  // namespace qf
#endif
