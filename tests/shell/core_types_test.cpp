/*
 * Pins down small shared types on which other code relies by exact value: the rounding number
 * SecNum, the enum constants, the mapping from a cell record to a relationship, and the default
 * step of ITickable. Most checks are tables of input and expected output, with the input streamed
 * into the failure message so a broken row can be identified.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "platform/core/value.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/enums/EnumBaseMode.hpp"
#include "shell/enums/EnumBaseRelationship.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "shell/interfaces/ITickable.hpp"
#include "shell/utils/SecNum.hpp"

namespace qf {
namespace {

TEST(SecNumTest, StoresTheNearestWholeNumberHalvesAwayFromZero) {
  struct Case {
    double in;
    std::int64_t out;
  };
  const Case cases[] = {
      {0, 0},
      {1.25, 1},
      {1.5, 2},
      {2.5, 3},
      {-1.5, -2},
      {-2.5, -3},
      {-1.25, -1},
      {-0.4, 0},
      {0.49999999999999994, 0},
      {-7.6, -8},
      {1e15 + 0.5, 1000000000000001},
      {4294967296.0, 4294967296},
      {-2147483649.0, -2147483649},
  };
  for (const auto& c : cases) {
    SecNum n;
    n.Set(c.in);
    EXPECT_EQ(n.Get(), c.out) << c.in;
    EXPECT_EQ(SecNum(c.in).Get(), c.out) << c.in;
  }
}

// Converting NaN or an out-of-range double straight to an integer is undefined in C++, so these
// must be handled before the cast: NaN becomes 0 and the rest clamp to the nearest int64 limit,
// finite 1e300 included.
TEST(SecNumTest, UnrepresentableValuesStoreSafely) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(SecNum(std::nan("")).Get(), 0);
  EXPECT_EQ(SecNum(inf).Get(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(SecNum(-inf).Get(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(SecNum(1e300).Get(), std::numeric_limits<std::int64_t>::max());
}

TEST(SecNumTest, AddRoundsTheSumAndGivesIt) {
  SecNum n(1);
  EXPECT_EQ(n.Add(0.5), 2);
  EXPECT_EQ(n.Add(-4.5), -3);  // -2.5 rounds away from zero
  // Each sum starts from the stored whole number: -3 + 0.4 is -2.6, which rounds back to -3, so
  // small additions can leave the value unchanged.
  EXPECT_EQ(n.Add(0.4), -3);
  EXPECT_EQ(n.Get(), -3);
}

TEST(EnumsTest, FixedValues) {
  EXPECT_EQ(EnumYardType::MAIN_YARD, 0u);
  EXPECT_EQ(EnumYardType::OUTPOST, 1u);
  EXPECT_EQ(EnumYardType::ASHDEEP_YARD, 2u);
  EXPECT_EQ(EnumYardType::ASHDEEP_OUTPOST, 3u);
  // Numbering jumps from 3 to 100 here, so these values cannot be derived from declaration
  // position.
  EXPECT_EQ(EnumYardType::EMPTY, 100u);
  EXPECT_EQ(EnumYardType::PLAYER, 101u);
  EXPECT_EQ(EnumYardType::RESOURCE, 102u);
  EXPECT_EQ(EnumYardType::STRONGHOLD, 103u);
  EXPECT_EQ(EnumYardType::FORTIFICATION, 104u);
  EXPECT_EQ(EnumYardType::BORDER, 127u);
  EXPECT_EQ(EnumBaseRelationship::k_RELATIONSHIP_SELF, 0);
  EXPECT_EQ(EnumBaseRelationship::k_RELATIONSHIP_ENEMY, 1);
  EXPECT_EQ(EnumBaseRelationship::k_RELATIONSHIP_ALLY, 2);
  EXPECT_EQ(EnumBaseRelationship::k_RELATIONSHIP_NEUTRAL, 3);
  EXPECT_EQ(EnumBaseRelationship::k_RELATIONSHIP_NONE, 7);
}

TEST(EnumsTest, BaseModesInDeclarationOrder) {
  const auto& m = GLOBAL::e_BASE_MODE();
  std::string joined;
  // all() yields pointers to the mode strings; each is followed by a space, which is why the
  // expected text ends in one.
  for (const std::string* mode : m.all()) joined += *mode + " ";
  EXPECT_EQ(joined, "build ibuild attack iattack wmattack iwmattack view iview wmview iwmview help ihelp ");
  EXPECT_EQ(m.ATTACK, "attack");
  // Both calls must return the same object, not equal copies.
  EXPECT_EQ(&m, &GLOBAL::e_BASE_MODE());
}

TEST(EnumsTest, RelationshipOfACellRecord) {
  struct Case {
    const char* cell;
    std::int32_t rel;
  };
  // Only whole numbers 0 to 3 count, and the string "1" is accepted as 1. A missing, null,
  // fractional or out-of-range rel, or a record that is not an object, gives 7, which is
  // k_RELATIONSHIP_NONE.
  const Case cases[] = {
      {R"({"rel":2})", 2}, {R"({"rel":0})", 0},   {R"({"rel":"1"})", 1}, {R"({})", 7}, {R"({"rel":null})", 7},
      {R"({"rel":4})", 7}, {R"({"rel":2.5})", 7}, {R"({"rel":7})", 7},   {R"([])", 7},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EnumBaseRelationship::fromCellData(value::Json::parse(c.cell)), c.rel) << c.cell;
}

TEST(InterfacesTest, TickWithoutArgumentAdvancesByOne) {
  struct Counter : ITickable {
    std::int32_t ticks = 0;
    void tick(std::int32_t n = 1) override { ticks += n; }
  } counter;
  // Default arguments are taken from the static type of the call, so going through the base
  // reference tests the default declared in ITickable, not the one Counter repeats.
  ITickable& asTickable = counter;
  asTickable.tick();
  EXPECT_EQ(counter.ticks, 1);
  asTickable.tick(5);
  EXPECT_EQ(counter.ticks, 6);
}

}  // namespace
}  // namespace qf
