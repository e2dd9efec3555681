// Durations, numbers and lists as the game shows them.
#include <cmath>

#include "platform/core/value.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/HubText.hpp"
#include "shell/utils/ABTest.hpp"
#include "store/RadudPrices.hpp"

namespace qf {

namespace {

// Does no rounding itself, so callers floor first when they want a whole number.
std::string whole(double n) { return value::numberToText(n); }

// The singular key for one (or none), the plural above one.
std::string unit(double n, const char* one, const char* many) { return hub::text(n > 1 ? many : one); }

}  // namespace

std::string GLOBAL::dd(double n) {
  // A negative value keeps its sign in front of the padded digits ("-03", not "0-3").
  if (n < 0) return "-" + dd(-n);
  // Pads to two places: 7 gives "07" and 12 stays "12".
  return n < 10 ? "0" + whole(n) : whole(n);
}

// Splits the total into units: 3725 seconds become 1 hour, 2 minutes and 5 seconds. includeDays
// picks the short style with padded parts; without it the units are spelled out. includeHours lets
// seconds follow larger units, and includeSeconds also keeps hours and minutes that are zero.
std::string GLOBAL::ToTime(double totalSeconds, bool includeDays, bool includeHours, bool /*includeMinutes*/,
                           bool includeSeconds) {
  // Negative input and NaN both fail the comparison and count as zero.
  double total = totalSeconds > 0 ? std::floor(totalSeconds) : 0;
  const double days = std::floor(total / 86400);
  const double hours = std::floor(std::fmod(total, 86400) / 3600);
  const double minutes = std::floor(std::fmod(total, 3600) / 60);
  const double seconds = std::fmod(total, 60);
  const bool nothingAbove = days == 0 && hours == 0 && minutes == 0;

  std::string out;
  if (includeDays) {
    if (days != 0) out += whole(days) + hub::text("global_days_short") + " ";
    if (hours != 0 || days != 0 || includeSeconds) out += dd(hours) + hub::text("global_hours_short") + " ";
    if (minutes != 0 || hours != 0 || days != 0 || includeSeconds)
      out += dd(minutes) + hub::text("global_minutes_short") + " ";
    if (includeHours || nothingAbove || includeSeconds)
      out += dd(seconds) + hub::text("global_seconds_short");
    return out;
  }
  if (days != 0) out += whole(days) + unit(days, "global_day", "global_days") + " ";
  if (hours != 0 || days != 0 || includeSeconds)
    out += whole(hours) + unit(hours, "global_hour", "global_hours") + " ";
  if (minutes != 0 || hours != 0 || days != 0 || includeSeconds)
    out += whole(minutes) + unit(minutes, "global_minute", "global_minutes") + " ";
  // After whole days with no hours or minutes the seconds are left out unless includeSeconds is
  // set: 86405 shows only the day. A total of zero adds nothing here.
  if ((minutes > 0 || hours > 0 || days == 0 || includeSeconds) && seconds > 0 &&
      (includeHours || nothingAbove))
    out += dd(seconds) + hub::text("global_seconds_short");
  return out;
}

// Rounds up and needs more than one of a unit to use it: 90000 seconds give 2 days, exactly 86400
// give 24 hours, and 3600 or less falls to the last line.
std::string GLOBAL::ToTimeVague(double seconds) {
  const double days = std::ceil(seconds / 86400);
  if (days > 1) return whole(days) + " " + hub::text("global_days");
  const double hours = std::ceil(seconds / 3600);
  if (hours > 1) return whole(hours) + " " + hub::text("global_hours");
  return "&lt; 1 " + hub::text("global_hour");
}

// Floors toward minus infinity before grouping, so -1234.5 becomes "-1,235".
std::string GLOBAL::FormatNumber(double n) {
  const double floored = std::floor(n);
  std::string digits = whole(std::fabs(floored));
  // Exponent forms, NaN and the infinities are shown as they are.
  if (!std::isfinite(floored) || digits.find_first_not_of("0123456789") != std::string::npos)
    return whole(floored);
  std::string out;
  // The first group takes the odd digits so that the rest are full threes: 1234567 has 7 digits,
  // lead is 1, giving "1,234,567".
  const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  out.append(digits, 0, lead);
  for (std::size_t i = lead; i < digits.size(); i += 3) out += "," + digits.substr(i, 3);
  // The sign stands before the first group, never in it ("-123", not "-,123").
  return floored < 0 ? "-" + out : out;
}

namespace {
// Three items read "a, b and c", two read "a and b", and an empty list gives an empty string.
template <class Item, class Text>
std::string joinItems(const std::vector<Item>& items, Text text) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    out += text(items[i]);
    if (i + 2 < items.size())
      out += ", ";
    else if (i + 2 == items.size())
      out += " and ";
  }
  return out;
}
}  // namespace

std::string GLOBAL::Array2String(const std::vector<std::pair<double, std::string>>& items) {
  return joinItems(items, [](const auto& item) { return FormatNumber(item.first) + " " + item.second; });
}

std::string GLOBAL::Array2StringB(const std::vector<std::string>& names) {
  return joinItems(names, [](const std::string& name) { return name; });
}

std::int64_t GLOBAL::getRadudCostFromResourceAmt(double amount) {
  return SecNum(static_cast<double>(radud::resourceCost(amount))).Get();
}

// The bounds are exclusive: group 83 gets 0.8625, 84 gets 1.4375, and 168 or more gets 1.15.
double GLOBAL::ABTestHealingTimeRadudMod() {
  const std::int32_t group = ABTest::lastTwoDigits(ABTest::UserMD5("healcosts"));
  if (group < 84) return 0.8625;
  if (group < 168) return 1.4375;
  return 1.15;
}

// Reads the last digits of the hash as a lowercase hexadecimal number: an ending of "2a" with two
// digits gives 2 * 16 + 10 = 42. Zero or negative digits give 0.
int GLOBAL::GetABTestHash(const std::string& name, int digits) {
  const std::string hex = ABTest::UserMD5(name);
  const std::size_t take = static_cast<std::size_t>(std::clamp(digits, 0, 7));  // 7 hex digits fit an int
  int value = 0;
  for (char c : hex.substr(hex.size() - take)) {
    value = value * 16 + (c <= '9' ? c - '0' : c - 'a' + 10);
  }
  return value;
}

}  // namespace qf
