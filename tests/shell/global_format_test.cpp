// Durations, numbers, lists and prices as the hub formats them. Language keys stand for their
// texts here (a key without a loaded text reads as itself).
#include <cmath>
#include <string>
#include <vector>

#include "hub_fixture.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGIN.hpp"
#include "shell/utils/ABTest.hpp"

namespace qf {
namespace {

using test::HubTest;
using GlobalFormatTest = HubTest;

// One call of ToTime with its expected text. days selects the short form; seconds_ is the last
// flag, named with an underscore because seconds is already the amount.
struct TimeCase {
  double seconds;
  bool days, hours, seconds_;
  std::string expected;
};

TEST_F(GlobalFormatTest, ToTimeLongAndShortForms) {
  // With hours false the seconds are dropped once a larger unit is shown: 3605 loses its 5
  // seconds, while 45 keeps them. With hours true the long form still leaves out seconds that are
  // zero, as for 60. The last flag forces the seconds and the empty units before them, so 5
  // becomes 0 hours, 0 minutes, 05. Zero is empty in the long form but "00" in the short one, and
  // the trailing spaces are part of the result.
  const std::vector<TimeCase> cases = {
      // long form
      {3725, false, true, false, "1global_hour 2global_minutes 05global_seconds_short"},
      {86400, false, true, false, "1global_day 0global_hour 0global_minute "},
      {0, false, true, false, ""},
      {60, false, true, false, "1global_minute "},
      {-5, false, true, false, ""},
      {172800 + 7200 + 120 + 9, false, true, false,
       "2global_days 2global_hours 2global_minutes 09global_seconds_short"},
      {45, false, false, false, "45global_seconds_short"},
      {3605, false, false, false, "1global_hour 0global_minute "},
      {5, false, true, true, "0global_hour 0global_minute 05global_seconds_short"},
      // short form
      {0, true, true, false, "00global_seconds_short"},
      {90061, true, true, false,
       "1global_days_short 01global_hours_short 01global_minutes_short 01global_seconds_short"},
      {3 * 86400 + 5 * 3600, true, false, false,
       "3global_days_short 05global_hours_short 00global_minutes_short "},
      {42, true, false, false, "42global_seconds_short"},
      {61, true, true, true, "00global_hours_short 01global_minutes_short 01global_seconds_short"},
  };
  for (const TimeCase& c : cases) {
    EXPECT_EQ(GLOBAL::ToTime(c.seconds, c.days, c.hours, true, c.seconds_), c.expected)
        << c.seconds << " days=" << c.days << " hours=" << c.hours << " seconds=" << c.seconds_;
  }
}

// 90000 seconds are 1.04 days and become 2; 3601 seconds are just over an hour and become 2 hours.
// Exactly 3600 reads as less than one hour, with the sign escaped because the text goes into a
// field that reads markup.
TEST_F(GlobalFormatTest, ToTimeVagueRoundsUp) {
  EXPECT_EQ(GLOBAL::ToTimeVague(90000), "2 global_days");
  EXPECT_EQ(GLOBAL::ToTimeVague(86400), "24 global_hours");  // exactly one day is not above one
  EXPECT_EQ(GLOBAL::ToTimeVague(3600), "&lt; 1 global_hour");
  EXPECT_EQ(GLOBAL::ToTimeVague(3601), "2 global_hours");
}

TEST_F(GlobalFormatTest, DoubleDigitPadsBelowTen) {
  EXPECT_EQ(GLOBAL::dd(5), "05");
  EXPECT_EQ(GLOBAL::dd(0), "00");
  EXPECT_EQ(GLOBAL::dd(12), "12");
  EXPECT_EQ(GLOBAL::DoubleDigit(9), "09");
  // The sign goes in front, never inside the padding.
  EXPECT_EQ(GLOBAL::dd(-3), "-03");
}

// Fractions go down towards minus infinity, so 0.99 gives 0 but -0.5 gives -1. The sign does not
// count as a digit: -123 must not turn into "-,123".
TEST_F(GlobalFormatTest, FormatNumberGroupsWholeDigits) {
  const std::vector<std::pair<double, std::string>> cases = {
      {1234567.9, "1,234,567"},
      {999, "999"},
      {1000, "1,000"},
      {0, "0"},
      {-1234, "-1,234"},
      {-123, "-123"},
      {-0.5, "-1"},
      {-999999, "-999,999"},
      {123456, "123,456"},
      {-1000000, "-1,000,000"},
      {0.99, "0"},
      {1e15, "1,000,000,000,000,000"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(GLOBAL::FormatNumber(n), text) << n;
  // NaN has no digits to group and comes out as its name.
  EXPECT_EQ(GLOBAL::FormatNumber(std::nan("")), "NaN");
}

// The last two entries are joined by "and" without a comma, a single entry has no joiner, and an
// empty list gives an empty text. Amounts are grouped like other numbers, so 1000 reads "1,000".
TEST_F(GlobalFormatTest, ArrayToStringJoinsWithAnd) {
  EXPECT_EQ(GLOBAL::Array2String({{1000, "Twigs"}, {5, "Goo"}, {20, "Putty"}}),
            "1,000 Twigs, 5 Goo and 20 Putty");
  EXPECT_EQ(GLOBAL::Array2String({{1000, "Twigs"}}), "1,000 Twigs");
  EXPECT_EQ(GLOBAL::Array2String({{1, "A"}, {2, "B"}}), "1 A and 2 B");
  EXPECT_EQ(GLOBAL::Array2String({}), "");
  EXPECT_EQ(GLOBAL::Array2StringB({"a", "b", "c", "d"}), "a, b, c and d");
}

// The price grows much more slowly than the amount: ten times as much, from 100000 to 1000000,
// raises it from 58 to 138. The smallest amount listed still costs 1, while negative amounts and
// NaN cost nothing.
TEST_F(GlobalFormatTest, RadudPriceOfResources) {
  const std::vector<std::pair<double, std::int64_t>> cases = {
      {0, 0}, {1, 1}, {2, 1}, {3, 2}, {100, 5}, {100000, 58}, {1000000, 138}, {-50, 0}, {std::nan(""), 0},
  };
  for (const auto& [amount, price] : cases)
    EXPECT_EQ(GLOBAL::getRadudCostFromResourceAmt(amount), price) << amount;
}

TEST_F(GlobalFormatTest, HealingPriceFactorFollowsTheTestGroup) {
  // Find ids whose group falls in each band and check the band's factor.
  std::vector<double> seen(3, 0);
  // The group runs from 0 to 255, split at 84 and 168 into bands of 84, 84 and 88 values, so 400
  // ids are plenty to reach each band.
  for (std::int64_t id = 1000; id < 1400; ++id) {
    // The factor reads the player from LOGIN, so the id is set before each call and must be the
    // one hashed below.
    LOGIN::_playerID() = id;
    const int group = ABTest::lastTwoDigits(ABTest::UserMD5("healcosts", id));
    const double expected = group < 84 ? 0.8625 : group < 168 ? 1.4375 : 1.15;
    EXPECT_DOUBLE_EQ(GLOBAL::ABTestHealingTimeRadudMod(), expected) << id;
    seen[group < 84 ? 0 : group < 168 ? 1 : 2] = expected;
  }
  // A band that no id reached would still hold 0 and fail here, so the loop cannot pass on one
  // band alone.
  EXPECT_EQ(seen, (std::vector<double>{0.8625, 1.4375, 1.15}));
}

TEST_F(GlobalFormatTest, ABTestHashReadsTheDigestTail) {
  LOGIN::_playerID() = 4242;
  const std::string hex = ABTest::UserMD5("probe", 4242);
  // An MD5 digest has 32 hex digits, so substr(31) is the last one, 0 to 15, and the default
  // length is one digit. With a length of 2 the value is read from position 30 and runs from 0 to
  // 255.
  EXPECT_EQ(GLOBAL::GetABTestHash("probe"), std::stoi(hex.substr(31), nullptr, 16));
  EXPECT_EQ(GLOBAL::GetABTestHash("probe", 2), std::stoi(hex.substr(30), nullptr, 16));
}

}  // namespace
}  // namespace qf
