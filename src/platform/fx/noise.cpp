/*
 * Fills bitmaps with repeatable pseudo-random patterns: smooth gradient noise summed over octaves,
 * or independent values per pixel. perlinNoise turns its options into a list of octaves, builds
 * one seeded lattice per channel, and has sample add the octaves up at each pixel. noise draws
 * straight from a single generator instead, so there the order of the draws is part of the result.
 */
#include "platform/fx/noise.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace qf::fx {
namespace {

// splitmix64: small, fast and good enough for lattice tables and grain.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : s_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

 private:
  std::uint64_t s_;
};

// Keeps the stream number in the low byte, below the shifted seed, so different seeds or streams
// give different generator states: seed 5 with stream 0 gives 1280 ^ 1 = 1281. Going through
// uint32 stops a negative seed from sign-extending.
std::uint64_t streamSeed(std::int32_t seed, int stream) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) << 8) ^
         static_cast<std::uint64_t>(stream + 1);
}

// Gradient lattice of one channel.
class Lattice {
 public:
  explicit Lattice(std::uint64_t seed) {
    Rng rng(seed);
    for (int i = 0; i < 256; ++i) perm_[i] = static_cast<std::uint8_t>(i);
    // Fisher-Yates shuffle, which needs the ordered table filled in above. The gradients below
    // continue the same generator, so changing the number of draws here changes them too.
    for (int i = 255; i > 0; --i) std::swap(perm_[i], perm_[rng.next() % static_cast<std::uint64_t>(i + 1)]);
    for (auto& g : grad_) {
      // The top 53 bits fit a double exactly, giving a fraction in [0, 1) and so an angle short of
      // a full turn.
      double a =
          static_cast<double>(rng.next() >> 11) / static_cast<double>(1ull << 53) * 2 * std::numbers::pi;
      g = {std::cos(a), std::sin(a)};
    }
  }

  // Noise in about [-1, 1]; lattice indices wrap at (px, py) when those are above 0.
  double at(double x, double y, int px, int py) const {
    double fx = std::floor(x), fy = std::floor(y);
    double tx = x - fx, ty = y - fy;
    long ix = static_cast<long>(fx), iy = static_cast<long>(fy);
    auto dot = [&](long cx, long cy, double ox, double oy) {
      const auto& g = grad_[hash(cx, cy, px, py)];
      return g[0] * ox + g[1] * oy;
    };
    // Each corner's gradient is dotted with the offset from that corner to the point. On a lattice
    // point the offset and both blend weights are zero, so the noise there is 0.
    double n00 = dot(ix, iy, tx, ty), n10 = dot(ix + 1, iy, tx - 1, ty);
    double n01 = dot(ix, iy + 1, tx, ty - 1), n11 = dot(ix + 1, iy + 1, tx - 1, ty - 1);
    double u = fade(tx), v = fade(ty);
    double a = n00 + u * (n10 - n00), b = n01 + u * (n11 - n01);
    // Unit gradients in two dimensions peak near 0.707, so the factor widens the range to about 1.
    return (a + v * (b - a)) * std::numbers::sqrt2;
  }

 private:
  // Slope and curvature are zero at 0 and 1, which hides the cell borders; 0.5 maps to 0.5.
  static double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
  // The remainder keeps the sign of v, so -1 with period 4 gives -1 and is lifted to 3. Index 4
  // becomes 0, joining the last cell to the first.
  static long wrap(long v, int period) {
    if (period <= 0) return v;
    long m = v % period;
    return m < 0 ? m + period : m;
  }
  std::size_t hash(long x, long y, int px, int py) const {
    auto b = [](long v) { return static_cast<std::size_t>(v & 255); };
    return perm_[(perm_[b(wrap(x, px))] + b(wrap(y, py))) & 255];
  }

  std::array<std::uint8_t, 256> perm_{};
  std::array<std::array<double, 2>, 256> grad_{};
};

struct Octave {
  double fx, fy;  // lattice cells per pixel
  int px, py;     // lattice period when stitched, else 0
  double ox, oy;  // pixel offset
  double weight;
};

std::vector<Octave> octaves(const BitmapData& bmp, const PerlinOptions& o) {
  std::vector<Octave> out;
  double weight = 1;
  for (int i = 0; i < std::clamp(o.numOctaves, 0, 16); ++i) {
    double scale = std::ldexp(1.0, i);
    // Each octave doubles the frequency and halves the weight. A base of 0 or less gives frequency
    // 0, so the noise does not vary along that axis.
    Octave oc{o.baseX > 0 ? scale / o.baseX : 0, o.baseY > 0 ? scale / o.baseY : 0, 0, 0, 0, 0, weight};
    if (o.stitch) {
      // A whole number of cells across the bitmap, wrapping the lattice, makes it tile.
      if (oc.fx > 0 && bmp.width() > 0) {
        // Width 100 with a base of 30 gives 3.33 cells, rounded to 3, and the frequency becomes
        // 0.03. At least one cell is kept because a period of 0 would turn wrapping off.
        oc.px = std::max(1, static_cast<int>(std::lround(bmp.width() * oc.fx)));
        oc.fx = static_cast<double>(oc.px) / bmp.width();
      }
      if (oc.fy > 0 && bmp.height() > 0) {
        oc.py = std::max(1, static_cast<int>(std::lround(bmp.height() * oc.fy)));
        oc.fy = static_cast<double>(oc.py) / bmp.height();
      }
    }
    if (static_cast<std::size_t>(i) < o.offsets.size()) {
      oc.ox = o.offsets[i].x;
      oc.oy = o.offsets[i].y;
    }
    out.push_back(oc);
    weight /= 2;
  }
  return out;
}

std::uint32_t sample(const Lattice& l, const std::vector<Octave>& ocs, double total, bool fractal, int x,
                     int y) {
  double sum = 0;
  for (const auto& o : ocs) {
    double n = l.at((x + o.ox) * o.fx, (y + o.oy) * o.fy, o.px, o.py);
    // Taking the absolute value per octave, before summing, creases the pattern wherever an octave
    // crosses zero.
    sum += (fractal ? n : std::abs(n)) * o.weight;
  }
  // Dividing by the total weight keeps the range independent of the octave count. With no octaves
  // the value is 0, which ends as 128 in fractal mode and 0 otherwise.
  double v = total > 0 ? sum / total : 0;
  v = fractal ? (v + 1) * 127.5 : v * 255;
  return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

void perlinNoise(BitmapData& bmp, const PerlinOptions& o) {
  const auto ocs = octaves(bmp, o);
  double total = 0;
  for (const auto& oc : ocs) total += oc.weight;
  const bool grey = o.grayScale;
  const bool useAlpha = (o.channels & kAlpha) != 0;
  std::array<bool, 3> useColour = {grey || (o.channels & kRed) != 0, grey || (o.channels & kGreen) != 0,
                                   grey || (o.channels & kBlue) != 0};
  std::vector<Lattice> lattices;
  // With a lattice for each channel, selecting or dropping one channel leaves the patterns of the
  // others unchanged.
  for (int s = 0; s < 4; ++s) lattices.emplace_back(streamSeed(o.randomSeed, s));
  for (int y = 0; y < bmp.height(); ++y) {
    for (int x = 0; x < bmp.width(); ++x) {
      std::uint32_t c[3] = {0, 0, 0};
      if (grey) {
        c[0] = c[1] = c[2] = sample(lattices[0], ocs, total, o.fractalNoise, x, y);
      } else {
        for (int i = 0; i < 3; ++i)
          if (useColour[i]) c[i] = sample(lattices[i], ocs, total, o.fractalNoise, x, y);
      }
      // Alpha has its own lattice even in grey mode; unselected, it is opaque, while unselected
      // colours stay 0.
      std::uint32_t a = useAlpha ? sample(lattices[3], ocs, total, o.fractalNoise, x, y) : 255u;
      bmp.setPixel32(x, y, (a << 24) | (c[0] << 16) | (c[1] << 8) | c[2]);
    }
  }
}

void noise(BitmapData& bmp, std::int32_t randomSeed, unsigned low, unsigned high, unsigned channels,
           bool grayScale) {
  low = std::min(low, 255u);
  high = std::min(high, 255u);
  if (low > high) std::swap(low, high);
  Rng rng(streamSeed(randomSeed, 100));
  // Both ends are included: 10 to 20 gives a span of 11. The clamp and swap above keep it within
  // 1..256, so the modulo never divides by zero.
  const std::uint64_t span = high - low + 1;
  auto value = [&] { return low + static_cast<std::uint32_t>(rng.next() % span); };
  for (int y = 0; y < bmp.height(); ++y) {
    for (int x = 0; x < bmp.width(); ++x) {
      std::uint32_t c[3] = {0, 0, 0};
      if (grayScale) {
        c[0] = c[1] = c[2] = value();
      } else {
        // Only selected channels draw, in the order red, green, blue, then alpha, so changing the
        // selection shifts the values that follow. The shift relies on the three colour flags
        // being consecutive bits.
        for (int i = 0; i < 3; ++i)
          if (channels & (kRed << i)) c[i] = value();
      }
      std::uint32_t a = (channels & kAlpha) ? value() : 255u;
      bmp.setPixel32(x, y, (a << 24) | (c[0] << 16) | (c[1] << 8) | c[2]);
    }
  }
}

}  // namespace qf::fx
