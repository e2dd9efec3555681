#pragma once
// Holder of one whole number. Storing rounds to the nearest whole number, halves away from
// zero, sign kept: a factor such as 1.25 stored in one becomes 1. Levels, countdowns,
// amounts, resources, credits and counters live in these.
#include <cstdint>

namespace qf {

class SecNum {
 public:
  SecNum() = default;
  explicit SecNum(double value) { Set(value); }

  std::int64_t Get() const { return value_; }
  // NaN stores 0; values beyond the 64-bit range store the nearest end of it.
  void Set(double value);
  // Adds and stores by the same rule; gives the stored result.
  std::int64_t Add(double amount);

  friend bool operator==(const SecNum& a, const SecNum& b) { return a.value_ == b.value_; }

 private:
  std::int64_t value_ = 0;
};

}  // namespace qf
