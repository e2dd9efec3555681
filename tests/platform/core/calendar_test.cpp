#include "platform/core/calendar.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.hpp"

namespace qf {
namespace {

using Change = RuleTimeZone::Change;

// Central Europe: +1, summer +2 from the last Sunday of March 02:00 to the last Sunday of
// October 03:00.
const RuleTimeZone& berlin() {
  static const RuleTimeZone z(3600, 3600, Change{3, 5, 0, 2 * 3600}, Change{10, 5, 0, 3 * 3600});
  return z;
}
// Eastern Australia: +10, summer +11 from the first Sunday of October 02:00 to the first
// Sunday of April 03:00 (the summer spans the new year).
const RuleTimeZone& sydney() {
  static const RuleTimeZone z(36000, 3600, Change{10, 1, 0, 2 * 3600}, Change{4, 1, 0, 3 * 3600});
  return z;
}
const RuleTimeZone& pacific() {
  static const RuleTimeZone z(-8 * 3600);
  return z;
}

struct Row {
  const char* what;
  const TimeZone* zone;
  double instant;
  LocalDateTime local;  // weekday included
};

TEST(Calendar, InstantsToLocalAndBack) {
  const std::vector<Row> rows = {
      {"event end, Berlin winter", &berlin(), 1326495600, {2012, 1, 14, 0, 0, 0, 6}},
      {"event end, Sydney summer", &sydney(), 1326459600, {2012, 1, 14, 0, 0, 0, 6}},
      {"event end, fixed -8", &pacific(), 1326528000, {2012, 1, 14, 0, 0, 0, 6}},
      {"fractions kept", &berlin(), 1326495600.25, {2012, 1, 14, 0, 0, 0.25, 6}},
      {"just before midnight", &berlin(), 1326495599.5, {2012, 1, 13, 23, 59, 59.5, 5}},
      {"last second before spring forward", &berlin(), 1711846799, {2024, 3, 31, 1, 59, 59, 0}},
      {"first second of summer time", &berlin(), 1711846800, {2024, 3, 31, 3, 0, 0, 0}},
      {"last second of summer time", &berlin(), 1729990799, {2024, 10, 27, 2, 59, 59, 0}},
      {"southern spring forward", &sydney(), 1728144000, {2024, 10, 6, 3, 0, 0, 0}},
      {"southern winter", &sydney(), 1712422800, {2024, 4, 7, 3, 0, 0, 0}},
      {"leap day", &pacific(), 951782400 + 8 * 3600, {2000, 2, 29, 0, 0, 0, 2}},
      {"past 2038", &berlin(), 2200000000, {2039, 9, 19, 1, 6, 40, 1}},
      {"before 1970", &pacific(), -86400, {1969, 12, 30, 16, 0, 0, 2}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(calendar::toLocal(*r.zone, r.instant), r.local);
    EXPECT_DOUBLE_EQ(calendar::fromLocal(*r.zone, r.local), r.instant);
  }
}

TEST(Calendar, TheSameLocalMidnightIsEachZonesOwnMoment) {
  const LocalDateTime end{2012, 1, 14, 0, 0, 0, 0};
  EXPECT_EQ(calendar::fromLocal(berlin(), end), 1326495600);
  EXPECT_EQ(calendar::fromLocal(sydney(), end), 1326459600);
  EXPECT_EQ(calendar::fromLocal(pacific(), end), 1326528000);
}

TEST(Calendar, SkippedAndRepeatedWallTimes) {
  // 02:30 does not exist on 31 March 2024 in Berlin: read as 03:30 summer time.
  EXPECT_EQ(calendar::fromLocal(berlin(), {2024, 3, 31, 2, 30, 0, 0}), 1711848600);
  // 02:30 on 27 October 2024 happens twice: the first (summer time) is taken.
  EXPECT_EQ(calendar::fromLocal(berlin(), {2024, 10, 27, 2, 30, 0, 0}), 1729989000);
  // The second 02:30 reads back as 02:30 all the same.
  EXPECT_EQ(calendar::toLocal(berlin(), 1729989000 + 3600).hour, 2);
  // Fields out of range carry over: month 13 day 0 is the last of December.
  EXPECT_EQ(calendar::fromLocal(pacific(), {2011, 13, 14, 0, 0, 0, 0}), 1326528000);
  EXPECT_EQ(calendar::fromLocal(pacific(), {2012, 1, 0, 24, 0, 0, 0}), calendar::fromLocal(pacific(), {2012, 1, 1}));
}

TEST(Calendar, FakeClockCarriesDeviceDateAndZone) {
  FakeClock clock(5000);
  clock.setDeviceSeconds(1326495599);
  clock.advance(1500);
  EXPECT_DOUBLE_EQ(clock.deviceSeconds(), 1326495600.5);
  // Setting the date back leaves the monotonic milliseconds alone.
  clock.setDeviceSeconds(1000);
  EXPECT_EQ(clock.nowMs(), 6500);
  EXPECT_EQ(clock.timeZone().offsetAt(0), 0);
  clock.setTimeZone(std::make_shared<RuleTimeZone>(berlin()));
  EXPECT_EQ(calendar::toLocal(clock.timeZone(), 1326495600).hour, 0);
}

TEST(Calendar, DeviceZoneAgreesWithItsOwnRoundTrip) {
  SystemClock clock;
  const double now = clock.deviceSeconds();
  EXPECT_GT(now, 1.6e9);
  const LocalDateTime local = calendar::toLocal(clock.timeZone(), now);
  EXPECT_NEAR(calendar::fromLocal(clock.timeZone(), local), now, 1e-3);
}

}  // namespace
}  // namespace qf
