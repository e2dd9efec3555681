#pragma once
// A champion's save record, as far as the hub needs it so far.
namespace qf {

struct GuardianRecord {
  static constexpr int k_CHAMPION_STATUS_NORMAL = 0;
  int t = 0;  // champion type
  int status = k_CHAMPION_STATUS_NORMAL;
};

}  // namespace qf
