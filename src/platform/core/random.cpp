/*
 * Makes repeatable 64-bit random numbers and holds the two process-wide streams. One seed is
 * stretched by splitmix64 into a seed for each stream, and each of those again into four state
 * words. The streams start from a system seed on first use and restart when resetRandomStreams is
 * called.
 */
#include "platform/core/random.hpp"

#include <random>

namespace qf {

namespace {

// Advances x in place, so successive calls on one variable give successive words.
std::uint64_t splitmix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// k must be 1 to 63: a shift by 64 is undefined.
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t systemSeed() {
  std::random_device rd;
  return (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
}

struct Streams {
  Random simulation, cosmetic;
  explicit Streams(std::uint64_t seed) { reset(seed); }
  void reset(std::uint64_t seed) {
    std::uint64_t x = seed;
    simulation.seed(splitmix64(x));
    cosmetic.seed(splitmix64(x));
  }
};

Streams& streams() {
  static Streams s(systemSeed());
  return s;
}

}  // namespace

void Random::seed(std::uint64_t seed) {
  std::uint64_t x = seed;
  for (auto& w : s_) w = splitmix64(x);
}

std::uint64_t Random::nextUint64() {
  const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

std::int64_t Random::range(std::int64_t lo, std::int64_t hi) {
  if (hi <= lo) return lo;
  const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
  // Rejection keeps every value equally likely: drop the top partial block of 2^64.
  const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span + 1) % span;
  std::uint64_t v;
  do {
    v = nextUint64();
  } while (v > limit);
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + v % span);
}

Random& simulationRandom() { return streams().simulation; }
Random& cosmeticRandom() { return streams().cosmetic; }
void resetRandomStreams(std::uint64_t seed) { streams().reset(seed); }

}  // namespace qf
