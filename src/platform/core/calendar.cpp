/*
 * Converts between instants, day numbers and local dates. The calendar functions count whole days
 * from 1970-01-01, which turns weekdays and carries into integer arithmetic. toLocal asks the zone
 * for its offset and then splits the sum, while fromLocal has to try two offsets, because the
 * right one depends on the instant it is looking for. A rule zone calls back into toLocal to learn
 * the year, through a zone without daylight saving, which ends the recursion.
 */
#include "platform/core/calendar.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace qf {

namespace {

constexpr std::int64_t kDay = 86400;

// Rounds toward minus infinity where C++ division truncates toward zero: floorDiv(-1, 12) is 0 - 1
// = -1. Negative years and months carry correctly only with this.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// 1 January 1970 was a Thursday.
int weekdayOf(std::int64_t days) { return static_cast<int>(((days % 7) + 7 + 4) % 7); }

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

}  // namespace

namespace calendar {

std::int64_t daysFromCivil(int year, int month, int day) {
  // Counted in eras of 400 years that start on 1 March, so the leap day ends a year.
  const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2);
  const std::int64_t era = floorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (month + 9) % 12;
  // Days before the month, with March as month 0: April gives (153 + 2) / 5 = 31, May (306 + 2) /
  // 5 = 61.
  const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 this is 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

LocalDateTime civilFromDays(std::int64_t days) {
  const std::int64_t z = days + 719468;
  const std::int64_t era = floorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. The last term matters on the final day of an
  // era, such as 29 February 2000: (146096 - 100 + 4 - 1) / 365 stays at 399 instead of reaching
  // 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  LocalDateTime out;
  out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2));
  out.weekday = weekdayOf(days);
  return out;
}

LocalDateTime toLocal(const TimeZone& zone, double instant) {
  const double local = instant + static_cast<double>(zone.offsetAt(instant));
  // A floor, not a cast: one second before 1970 in UTC is day -1 with 86399 seconds into it,
  // 23:59:59.
  const auto days = static_cast<std::int64_t>(std::floor(local / kDay));
  const double inDay = local - static_cast<double>(days * kDay);
  LocalDateTime out = civilFromDays(days);
  out.hour = static_cast<int>(inDay / 3600);
  out.minute = static_cast<int>((inDay - out.hour * 3600.0) / 60);
  out.second = inDay - out.hour * 3600.0 - out.minute * 60.0;
  return out;
}

double fromLocal(const TimeZone& zone, const LocalDateTime& local) {
  const std::int64_t months = static_cast<std::int64_t>(local.month) - 1;
  // Month 0 gives months = -1, so the year drops by one and the month becomes -1 + 12 + 1 = 12.
  // Days and times carry by plain addition below.
  const auto year = static_cast<int>(local.year + floorDiv(months, 12));
  const auto month = static_cast<int>(months - floorDiv(months, 12) * 12 + 1);
  const double wall = static_cast<double>(daysFromCivil(year, month, 1) + local.day - 1) * kDay +
                      local.hour * 3600.0 + local.minute * 60.0 + local.second;
  // The offsets a day before and a day after: a wall time is read with whichever of them is
  // in force at the instant it gives.
  const std::int64_t before = zone.offsetAt(wall - kDay);
  const std::int64_t after = zone.offsetAt(wall + kDay);
  const double withBefore = wall - static_cast<double>(before);
  const double withAfter = wall - static_cast<double>(after);
  const bool beforeHolds = zone.offsetAt(withBefore) == before;
  const bool afterHolds = zone.offsetAt(withAfter) == after;
  // Both hold when the clocks were set back over this time; the smaller instant is the first pass.
  if (beforeHolds && afterHolds) return std::min(withBefore, withAfter);
  if (afterHolds) return withAfter;
  return withBefore;  // also a skipped time: read with the offset before the skip
}

}  // namespace calendar

std::int64_t DeviceTimeZone::offsetAt(double instant) const {
  const auto t = static_cast<std::time_t>(std::floor(instant));
  std::tm parts{};
  if (!localtime_r(&t, &parts)) return 0;
  return parts.tm_gmtoff;
}

std::int64_t RuleTimeZone::changeAt(int year, const Change& c, std::int64_t offsetBefore) const {
  std::int64_t day;
  if (c.week >= 5) {
    day = calendar::daysFromCivil(year, c.month, daysInMonth(year, c.month));
    // Steps back from the month's last day: 31 March 2025 is a Monday, so the last Sunday is (1 -
    // 0 + 7) % 7 = 1 day earlier.
    day -= (weekdayOf(day) - c.weekday + 7) % 7;
  } else {
    day = calendar::daysFromCivil(year, c.month, 1);
    day += (c.weekday - weekdayOf(day) + 7) % 7 + 7 * (c.week - 1);
  }
  return day * kDay + c.atSeconds - offsetBefore;
}

std::int64_t RuleTimeZone::offsetAt(double instant) const {
  if (!daylight_) return standard_;
  // The year is read in standard time, since the daylight offset is what is being worked out.
  const int year = calendar::toLocal(RuleTimeZone(standard_), instant).year;
  const double start = static_cast<double>(changeAt(year, start_, standard_));
  const double end = static_cast<double>(changeAt(year, end_, standard_ + shift_));
  // When the start falls later in the year than the end, daylight time spans New Year, so the test
  // becomes an "or".
  const bool inside = start < end ? (instant >= start && instant < end) : (instant >= start || instant < end);
  return inside ? standard_ + shift_ : standard_;
}

}  // namespace qf
