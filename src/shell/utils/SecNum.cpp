#include "shell/utils/SecNum.hpp"

#include <cmath>
#include <limits>

#include "platform/core/value.hpp"

namespace qf {

namespace {

std::int64_t toWhole(double v) {
  double r = value::roundWhole(v);
  if (std::isnan(r)) return 0;
  // 2^63 is exactly representable; anything at or above it (or below -2^63) is out of range.
  constexpr double kLimit = 9223372036854775808.0;
  if (r >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (r < -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(r);
}

}  // namespace

void SecNum::Set(double value) { value_ = toWhole(value); }

std::int64_t SecNum::Add(double amount) {
  Set(static_cast<double>(value_) + amount);
  return value_;
}

}  // namespace qf
