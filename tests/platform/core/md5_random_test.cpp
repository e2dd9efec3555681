/*
 * Checks MD5 digests against known texts, and the random generator for repeatable sequences,
 * bounds and separate streams. Fixed seeds make the draws the same on each run. The simulation and
 * cosmetic streams are shared by the whole process, so their test resets them before each
 * comparison.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/md5.hpp"
#include "platform/core/random.hpp"

namespace qf {
namespace {

TEST(Md5, KnownVectors) {
  const std::pair<std::string, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(md5Hex(in), want) << in;
  // Bytes after a NUL count.
  EXPECT_NE(md5Hex(std::string("a\0b", 3)), md5Hex("a"));
}

// Takes the generator by reference, so a second call goes on from where the first stopped.
std::vector<std::uint32_t> draw(Random& r, int n) {
  std::vector<std::uint32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(r.nextUint32());
  return out;
}

TEST(Random, SameSeedSameSequenceDifferentSeedDifferent) {
  Random a(7), b(7), c(8);
  auto sa = draw(a, 32);
  EXPECT_EQ(sa, draw(b, 32));
  EXPECT_NE(sa, draw(c, 32));
  // By now this generator is 32 draws along; seeding it again takes it back to the start.
  a.seed(7);
  EXPECT_EQ(sa, draw(a, 32));
  Random zero(0);
  EXPECT_NE(draw(zero, 4), (std::vector<std::uint32_t>(4, 0)));  // seed 0 is not a stuck state
}

TEST(Random, RangesStayInBoundsAndCoverThem) {
  Random r(12345);
  std::set<std::int64_t> seen;
  for (int i = 0; i < 3000; ++i) {
    double d = r.nextDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
    std::int64_t v = r.range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
    double x = r.rangeReal(10.0, 20.0);
    ASSERT_GE(x, 10.0);
    ASSERT_LT(x, 20.0);
  }
  // The upper bound is excluded, so range(-2, 3) can give -2, -1, 0, 1 and 2.
  EXPECT_EQ(seen.size(), 5u);
  // An empty or reversed range gives its lower bound back.
  EXPECT_EQ(r.range(4, 4), 4);
  EXPECT_EQ(r.range(5, 1), 5);
  // The width of this range does not fit a signed 64-bit integer, so subtracting the bounds as
  // signed values would overflow.
  std::int64_t big = r.range(INT64_MIN, INT64_MAX);
  EXPECT_LT(big, INT64_MAX);
}

TEST(Random, CosmeticDrawsDoNotMoveTheSimulationStream) {
  resetRandomStreams(99);
  auto plain = draw(simulationRandom(), 16);
  resetRandomStreams(99);
  std::vector<std::uint32_t> mixed;
  for (int i = 0; i < 16; ++i) {
    // If the two streams shared state, these extra draws would shift the simulation values
    // recorded next.
    cosmeticRandom().nextUint32();
    cosmeticRandom().nextDouble();
    mixed.push_back(simulationRandom().nextUint32());
  }
  EXPECT_EQ(plain, mixed);
  resetRandomStreams(99);
  EXPECT_NE(draw(simulationRandom(), 16), draw(cosmeticRandom(), 16));
}

}  // namespace
}  // namespace qf
