// The vector blend loops against the per-pixel reference, byte for byte.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/display/render.hpp"

namespace qf {
namespace {

// A premultiplied pixel (channels never above alpha), biased towards the clear and opaque
// pixels the loops treat specially.
std::uint32_t randomPixel(std::mt19937& rng) {
  std::uint32_t kind = rng() % 4;
  if (kind == 0) return 0;
  std::uint32_t a = kind == 1 ? 255 : rng() % 256;
  auto ch = [&] { return a ? rng() % (a + 1) : 0; };
  return a << 24 | ch() << 16 | ch() << 8 | ch();
}

// Runs of one kind, so whole vectors of clear or opaque pixels occur as in real art.
std::vector<std::uint32_t> randomSpan(std::mt19937& rng, int n) {
  std::vector<std::uint32_t> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n;) {
    std::uint32_t run = 1 + rng() % 24, kind = rng() % 3;
    for (std::uint32_t k = 0; k < run && i < n; ++k, ++i) {
      std::uint32_t p = randomPixel(rng);
      v[static_cast<std::size_t>(i)] = kind == 0 ? 0 : kind == 1 ? (p | 0xFF000000u) : p;
    }
  }
  return v;
}

TEST(BlendSpan, VectorLoopsMatchTheReferenceForEveryModeAndAlpha) {
  const BlendMode modes[] = {BlendMode::Normal,   BlendMode::Layer,    BlendMode::Multiply, BlendMode::Screen,
                             BlendMode::Add,      BlendMode::Subtract, BlendMode::Overlay,  BlendMode::HardLight,
                             BlendMode::Darken,   BlendMode::Lighten,  BlendMode::Difference, BlendMode::Erase,
                             BlendMode::Alpha};
  std::mt19937 rng(33);
  for (BlendMode mode : modes)
    for (int alpha256 = 0; alpha256 <= 256; ++alpha256) {
      // Lengths around every vector width, and an offset start so loads are unaligned.
      const int n = static_cast<int>(rng() % 70), offset = static_cast<int>(rng() % 7);
      std::vector<std::uint32_t> src = randomSpan(rng, n + offset), dst = randomSpan(rng, n + offset);
      std::vector<std::uint32_t> want = dst;
      blendSpanReference(want.data() + offset, src.data() + offset, n, mode, alpha256);
      blendSpan(dst.data() + offset, src.data() + offset, n, mode, alpha256);
      ASSERT_EQ(dst, want) << "mode " << static_cast<int>(mode) << " alpha " << alpha256 << " n " << n;
    }
}

TEST(BlendSpan, NormalMatchesTheReferenceOverEveryAlphaPair) {
  // Every source alpha over every destination alpha, for the two channel extremes.
  std::vector<std::uint32_t> src, dst;
  for (std::uint32_t sa = 0; sa < 256; ++sa)
    for (std::uint32_t da = 0; da < 256; ++da) {
      src.push_back(sa << 24 | sa << 16 | (sa / 2) << 8);
      dst.push_back(da << 24 | (da / 3) << 16 | da << 8 | da);
    }
  for (BlendMode mode : {BlendMode::Normal, BlendMode::Multiply})
    for (int alpha256 : {256, 255, 128, 1}) {
      std::vector<std::uint32_t> got = dst, want = dst;
      blendSpan(got.data(), src.data(), static_cast<int>(src.size()), mode, alpha256);
      blendSpanReference(want.data(), src.data(), static_cast<int>(src.size()), mode, alpha256);
      ASSERT_EQ(got, want) << "mode " << static_cast<int>(mode) << " alpha " << alpha256;
    }
}

}  // namespace
}  // namespace qf
