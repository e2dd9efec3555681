#pragma once
// Seeded pseudo-random generators (xoshiro256** seeded through splitmix64). Game code
// draws only from these: the simulation stream for anything that can change an outcome,
// the cosmetic stream for effects that run only while drawing, so a battle ends the same
// whether or not it was drawn.
#include <array>
#include <cstdint>

namespace qf {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0) { this->seed(seed); }
  void seed(std::uint64_t seed);

  std::uint64_t nextUint64();
  std::uint32_t nextUint32() { return static_cast<std::uint32_t>(nextUint64() >> 32); }
  // Uniform in [0, 1).
  double nextDouble() { return static_cast<double>(nextUint64() >> 11) * 0x1.0p-53; }
  // Uniform whole number in [lo, hi); lo when hi <= lo.
  std::int64_t range(std::int64_t lo, std::int64_t hi);
  // Uniform real number in [lo, hi).
  double rangeReal(double lo, double hi) { return lo + (hi - lo) * nextDouble(); }

 private:
  std::array<std::uint64_t, 4> s_{};
};

// The process-wide streams, used from the game thread only.
Random& simulationRandom();
Random& cosmeticRandom();
// Reseeds both streams from one seed (each gets its own derived seed). Tests call it for
// repeatable runs; the client calls it once at start with a seed from the system.
void resetRandomStreams(std::uint64_t seed);

}  // namespace qf
