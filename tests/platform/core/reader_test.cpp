// Numbers from outside: the 64-bit conversion, the typed reader, bounded counts and the
// reply's success test.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/json.hpp"
#include "platform/core/reader.hpp"

using namespace qf::value;

namespace {

// Hostile numbers as a reply carries them (JSON text), and what each reads as.
struct Hostile {
  // Decoded twice by the test: once as a bare value and once as the field n of an object.
  const char* json;
  std::int64_t whole;  // toInt64
  // Wraps modulo 2^32, so 4294967301, which is 2^32 + 5, gives 5. The row for 2^53 + 1 expects 0
  // although its low 32 bits are 1, which fits a path through a double, where it rounds to 2^53.
  std::int32_t int32;  // toInt32
};
const Hostile kHostile[] = {
    {"1e300", 0, 0},
    {"-1e300", 0, 0},
    {R"("NaN")", 0, 0},
    {"9007199254740993", 9007199254740993, 0},  // 2^53 + 1 stays exact as a 64-bit id
    {"9223372036854775808", 0, 0},               // 2^63: beyond 64 bits
    {"-9223372036854775808", std::numeric_limits<std::int64_t>::min(), 0},
    {"-0", 0, 0},
    {"-0.0", 0, 0},
    {R"("12abc")", 0, 0},
    {R"("42")", 42, 42},
    {R"("9007199254740993")", 9007199254740993, 0},  // an id sent as text, exact too
    {R"(" -12 ")", -12, -12},
    {"-7.9", -7, -7},
    {"4294967301", 4294967301, 5},
    {"true", 1, 1},
    {"null", 0, 0},
    {"[1]", 0, 0},
};

}  // namespace

TEST(Reader, HostileNumbersLandAsTheValueModuleDefines) {
  for (const auto& c : kHostile) {
    const Json v = qf::json::decode(c.json);
    EXPECT_EQ(toInt64(v), c.whole) << c.json;
    EXPECT_EQ(toInt32(v), c.int32) << c.json;
    // The default of 99 must never show here: the field is present, so an unreadable value such as
    // "12abc" or null reads as 0 and not as the default.
    const Json record = qf::json::decode(std::string(R"({"n":)") + c.json + "}");
    EXPECT_EQ(Reader(record).whole("n", 99), c.whole) << c.json;
    EXPECT_EQ(Reader(record).int32("n", 99), c.int32) << c.json;
  }
}

// The range is uneven at its ends: -2^63 is a double and is accepted, while the largest double
// below 2^63 is 9223372036854774784. Anything past either end gives 0 rather than the nearest
// limit.
TEST(Reader, ToInt64OfDoublesTruncatesAndGivesZeroOutsideTheRange) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double in;
    std::int64_t out;
  };
  const Case cases[] = {
      {1.9, 1},          {-1.9, -1},        {std::nan(""), 0}, {inf, 0},
      {-inf, 0},         {9.3e18, 0},       {-9.3e18, 0},      {9223372036854774784.0, 9223372036854774784},
      {-9223372036854775808.0, std::numeric_limits<std::int64_t>::min()},
  };
  for (const auto& c : cases) EXPECT_EQ(toInt64(c.in), c.out) << c.in;
}

TEST(Reader, FieldsWithDefaults) {
  const Json r = qf::json::decode(R"({"id":"17","name":5,"empty":null,"flag":"0","x":2.5})");
  const Reader read(r);
  EXPECT_EQ(read.whole("id"), 17);
  EXPECT_EQ(read.whole("absent", -1), -1);
  EXPECT_EQ(read.whole("empty", -1), 0);  // null is present and reads as 0
  EXPECT_EQ(read.text("name"), "5");
  // Text treats null as absent and takes the default, unlike whole two lines up, which reads null
  // as 0.
  EXPECT_EQ(read.text("empty", "none"), "none");
  EXPECT_DOUBLE_EQ(read.number("x"), 2.5);
  EXPECT_TRUE(std::isnan(read.number("absent", std::nan(""))));
  EXPECT_FALSE(read.truthy("absent"));
  EXPECT_TRUE(read.truthy("flag"));  // a non-empty text is truthy, even "0"
  EXPECT_TRUE(read.has("id"));
  // A null field tells the two queries apart: has wants a value that is not null, contains only
  // wants the key.
  EXPECT_FALSE(read.has("empty"));
  EXPECT_TRUE(read.contains("empty"));
  // Not an object: no fields, every default.
  EXPECT_EQ(Reader(Json::array({1, 2})).whole("0", 3), 3);
}

// The bound itself is allowed, so 10 passes and 11 is refused. Too large a number must give
// nullopt even where toInt64 would give 0, as for 1e300; otherwise a huge count would pass as an
// empty one. Negative and unreadable values count as 0, and 2.9 is cut to 2.
TEST(Reader, CountsAboveTheBoundAreRefused) {
  struct Case {
    const char* json;
    std::optional<std::int64_t> out;
  };
  const Case cases[] = {
      {"3", 3},        {"10", 10},           {"11", std::nullopt},       {"1e11", std::nullopt},
      {"1e300", std::nullopt}, {"9223372036854775808", std::nullopt}, {"-1e300", 0}, {"-5", 0},
      {R"("NaN")", 0}, {R"("12abc")", 0},    {"-0", 0},                  {"2.9", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(boundedCount(qf::json::decode(c.json), 10), c.out) << c.json;
}

// Success needs an object with an error field that loosely equals zero. A missing or null error is
// a failure, and so is an empty array; a bare 0 or [0] has no such field and fails too.
TEST(Reader, ReplySucceedsWhenErrorIsLooselyZero) {
  struct Case {
    const char* json;
    bool ok;
  };
  const Case cases[] = {
      {R"({"error":0})", true},     {R"({"error":"0"})", true},  {R"({"error":""})", true},
      {R"({"error":false})", true}, {R"({"error":" 0 "})", true}, {R"({"error":null})", false},
      {R"({})", false},             {R"({"error":1})", false},   {R"({"error":"bad"})", false},
      {R"({"error":[]})", false},   {R"([0])", false},           {R"(0)", false},
  };
  for (const auto& c : cases) EXPECT_EQ(replySucceeded(qf::json::decode(c.json)), c.ok) << c.json;
}
