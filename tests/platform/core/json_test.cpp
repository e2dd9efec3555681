#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/json.hpp"

using qf::json::decode;
using qf::json::DecodeError;
using qf::json::encode;
using qf::json::EncodeError;
using qf::json::Json;

TEST(Json, RoundTripKeepsOrder) {
  Json v = decode(R"({"b":1,"a":[1,2.5,"x"],"c":{"z":true,"y":null}})");
  EXPECT_EQ(encode(v), R"({"b":1,"a":[1,2.5,"x"],"c":{"z":true,"y":null}})");
}

TEST(Json, MalformedAndOversizedBodiesAreDecodeErrors) {
  // Numbers beyond a double are refused like any other fault, not with the parser's own error.
  const char* bad[] = {"", "{", "{\"a\":}", "<html>", "[1,2", "nul", "{\"a\":1}}", "1e400", "{\"a\":-9e4775809}"};
  for (const char* b : bad) EXPECT_THROW(decode(b), DecodeError) << b;
  std::string deep(200, '[');
  deep += std::string(200, ']');
  EXPECT_THROW(decode(deep), DecodeError);
  std::string okDeep(128, '[');
  okDeep += std::string(128, ']');
  EXPECT_NO_THROW(decode(okDeep));
  std::string big(qf::json::kMaxBodyBytes + 1, ' ');
  EXPECT_THROW(decode(big), DecodeError);
}

TEST(Json, EncodeRefusesNonFiniteAndWritesShortNumbers) {
  Json v = Json::object();
  v["n"] = std::nan("");
  EXPECT_THROW(encode(v), EncodeError);
  Json w = Json::array({2.0, 0.1, -7, 1e21, "q\"\\\n"});
  EXPECT_EQ(encode(w), "[2,0.1,-7,1e+21,\"q\\\"\\\\\\n\"]");
}

// Large objects are indexed; order, lookups and erasures must behave as for small ones.
TEST(Json, LargeObjectsKeepOrderAndLookups) {
  Json o = Json::object();
  for (int i = 40; i > 0; --i) o[std::to_string(i)] = i;
  ASSERT_EQ(o.size(), 40u);
  EXPECT_EQ(o.begin().key(), "40");
  EXPECT_EQ(o["7"], 7);
  o["7"] = 70;  // an existing key is updated in place, not appended
  EXPECT_EQ(o.size(), 40u);
  EXPECT_EQ(o.at("7"), 70);
  o.erase("39");
  EXPECT_FALSE(o.contains("39"));
  EXPECT_EQ(o.at("38"), 38);
  EXPECT_EQ(o.at("1"), 1);
  o["new"] = true;
  EXPECT_EQ((--o.end()).key(), "new");
  Json copy = o;
  EXPECT_EQ(copy.at("new"), true);
  EXPECT_EQ(copy.at("2"), 2);
  Json parsed = decode(encode(o));
  EXPECT_EQ(encode(parsed), encode(o));
  EXPECT_EQ(decode(R"({"a":1,"a":2})").at("a"), 2);
}

// Keys and texts come out as the value's own dump gives them: long keys, escapes, bad text
// replaced; whole reals without a point; the integer kinds as they are.
TEST(Json, EncodeWritesKeysTextsAndNumbersAsTheirOwnDumps) {
  Json v = Json::object();
  v["a key longer than sixteen \"letters\""] = Json::array(
      {"tab\there", std::string("bad\xff"), 123456789012345.0, -0.0, 7, -3, std::uint64_t{18446744073709551615ull}});
  v["\xc3\xa9"] = nullptr;
  v["k"] = Json::object({{"x", Json::array()}, {"y", Json::object()}});
  const std::string expected = std::string("{\"a key longer than sixteen \\\"letters\\\"\":[\"tab\\there\",\"bad") +
                               "\xef\xbf\xbd" + "\",123456789012345,0,7,-3,18446744073709551615],\"" + "\xc3\xa9" +
                               "\":null,\"k\":{\"x\":[],\"y\":{}}}";
  EXPECT_EQ(encode(v), expected);
}
