#pragma once
// The device's calendar: an instant (seconds since 1970 UTC, with fractions) as local date,
// time and weekday in a time zone, and a local date and time back to an instant, daylight
// saving honoured. The zone is the device's own or one a test sets on the fake clock.
#include <cstdint>
#include <memory>
#include <string>

namespace qf {

// A wall-clock reading in some zone.
struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;
  int minute = 0;
  double second = 0;  // 0 to below 60, fractions kept
  int weekday = 4;    // 0 Sunday to 6 Saturday (filled by a conversion to local time)
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

class TimeZone {
 public:
  virtual ~TimeZone() = default;
  // Seconds east of UTC in force at the instant (daylight saving included).
  virtual std::int64_t offsetAt(double instant) const = 0;
};

// The machine's own zone, as the system reports it.
class DeviceTimeZone final : public TimeZone {
 public:
  std::int64_t offsetAt(double instant) const override;
};

// A zone from a standard offset and, optionally, a daylight-saving rule: the shift starts and
// ends on the n-th weekday of a month (week 5 = the last), at a local time of day.
class RuleTimeZone final : public TimeZone {
 public:
  struct Change {
    int month;                  // 1 to 12
    int week;                   // 1 to 4, 5 = the last of the month
    int weekday;                // 0 Sunday to 6 Saturday
    std::int64_t atSeconds;     // local time of day, in the time in force before the change
  };
  // A zone without daylight saving.
  explicit RuleTimeZone(std::int64_t standardOffset) : standard_(standardOffset) {}
  RuleTimeZone(std::int64_t standardOffset, std::int64_t daylightShift, Change start, Change end)
      : standard_(standardOffset), shift_(daylightShift), start_(start), end_(end), daylight_(true) {}
  std::int64_t offsetAt(double instant) const override;

 private:
  // The UTC instant of the change in the given year.
  std::int64_t changeAt(int year, const Change& c, std::int64_t offsetBefore) const;
  std::int64_t standard_;
  std::int64_t shift_ = 0;
  Change start_{}, end_{};
  bool daylight_ = false;
};

// The calendar arithmetic, free of any clock.
namespace calendar {
// Days since 1970-01-01 of a civil date (proleptic Gregorian), and back.
std::int64_t daysFromCivil(int year, int month, int day);
LocalDateTime civilFromDays(std::int64_t days);
// The local date, time and weekday of the instant in the zone.
LocalDateTime toLocal(const TimeZone& zone, double instant);
// The instant of a local date and time in the zone. Fields out of range carry over (month 13
// is January of the next year). A time the clocks skip is read with the offset before the
// skip (02:30 in a spring-forward gap is 03:30 of the new time); a time that occurs twice is
// its first occurrence.
double fromLocal(const TimeZone& zone, const LocalDateTime& local);
}  // namespace calendar

}  // namespace qf
