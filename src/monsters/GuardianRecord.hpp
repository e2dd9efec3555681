#pragma once
// A champion's save record. A field that is 0 or empty counts as unset where the save
// record sends it only when set.
#include <optional>
#include <string>

namespace qf {

struct GuardianRecord {
  static constexpr int k_CHAMPION_STATUS_NORMAL = 0;
  static constexpr int k_CHAMPION_STATUS_FROZEN = 1;
  GuardianRecord() = default;
  GuardianRecord(int type, int st) : t(type), status(st) {}

  int t = 0;  // champion type; 5 is the special champion
  int status = k_CHAMPION_STATUS_NORMAL;
  double l = 0;                    // level
  std::optional<double> hp;        // health
  double fd = 0, ft = 0;           // feeds, next feed time
  std::string nm;                  // name
  double fb = 0, pl = 0;           // food bonus, power level
  std::optional<std::string> log;  // status changes, comma separated
  bool empty = false;              // a hole in the list
};

}  // namespace qf
