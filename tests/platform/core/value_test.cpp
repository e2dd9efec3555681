/*
 * Pins down how numbers, texts and JSON values convert: wrapping to 32 bits, rounding, the
 * shortest text of a number, truthiness and the loose comparison with zero. The tests call free
 * functions and share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/value.hpp"

using namespace qf::value;

// The fraction is cut toward zero, then the whole part wraps modulo 2^32 into the signed range:
// 2147483648 becomes the lowest value and 4294967297 becomes 1. NaN and the infinities give 0.
TEST(Value, ToInt32Wraps) {
  struct Case { double in; std::int32_t out; };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {0, 0}, {1.9, 1}, {-1.9, -1}, {2147483647.0, 2147483647}, {2147483648.0, -2147483647 - 1},
      {4294967296.0, 0}, {4294967297.0, 1}, {-2147483649.0, 2147483647}, {std::nan(""), 0},
      {inf, 0}, {-inf, 0}, {1e20, 1661992960},
  };
  for (const auto& c : cases) EXPECT_EQ(toInt32(c.in), c.out) << c.in;
}

TEST(Value, ToUint32Wraps) {
  EXPECT_EQ(toUint32(-1), 4294967295u);
  EXPECT_EQ(toUint32(4294967296.0 + 5), 5u);
  EXPECT_EQ(toUint32(std::nan("")), 0u);
}

// The negative halves matter: -2.5 gives -3, where adding 0.5 and rounding down would give -2.
TEST(Value, RoundWholeHalvesAwayFromZero) {
  struct Case { double in, out; };
  const Case cases[] = {{0.5, 1}, {-0.5, -1}, {1.49, 1}, {2.5, 3}, {-2.5, -3}, {-1.2, -1}, {7, 7}};
  for (const auto& c : cases) EXPECT_EQ(roundWhole(c.in), c.out) << c.in;
}

// Plain digits are used from 0.000001 up to below 1e21 and an exponent outside that, without
// padding zeros. Negative zero loses its sign.
TEST(Value, NumberToTextShortest) {
  struct Case { double in; const char* out; };
  const Case cases[] = {
      {2, "2"}, {2.0, "2"}, {0.1, "0.1"}, {-3.5, "-3.5"}, {1e21, "1e+21"}, {1e20, "100000000000000000000"},
      {0.000001, "0.000001"}, {1e-7, "1e-7"}, {123456789.25, "123456789.25"}, {-0.0, "0"},
      {std::nan(""), "NaN"}, {std::numeric_limits<double>::infinity(), "Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(numberToText(c.in), c.out);
}

// The two tests are not opposites: "0" is truthy and also equals zero, while null is neither.
// Empty objects and arrays are truthy.
TEST(Value, TruthinessAndLooseZero) {
  struct Case { Json v; bool truthy; bool zero; };
  const Case cases[] = {
      {Json(nullptr), false, false}, {Json(0), false, true}, {Json("0"), true, true},
      {Json(""), false, true}, {Json(false), false, true}, {Json(0.0), false, true},
      {Json(" 0 "), true, true}, {Json(1), true, false}, {Json("abc"), true, false},
      {Json::object(), true, false}, {Json::array(), true, false}, {Json(true), true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(truthy(c.v), c.truthy) << c.v.dump();
    EXPECT_EQ(looseEqualsZero(c.v), c.zero) << c.v.dump();
  }
}

// Junk after the digits makes the whole text NaN instead of 12, whereas an empty text is 0.
TEST(Value, TextToNumber) {
  EXPECT_EQ(textToNumber(" 42 "), 42);
  EXPECT_EQ(textToNumber(""), 0);
  EXPECT_EQ(textToNumber("0x1F"), 31);
  EXPECT_TRUE(std::isnan(textToNumber("12abc")));
  EXPECT_EQ(textToNumber("-1.5e2"), -150);
}
