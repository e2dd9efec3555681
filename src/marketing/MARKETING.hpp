#pragma once
// Upsell suggestions in the player's own yard: each kind has a condition on the yard and a
// cool-down in a per-player stat ("CM2" ... "CM12"); "CM" gates the daily attempt after a load.
#include <cstdint>
#include <string>

namespace qf {

class MARKETING {
 public:
  MARKETING() = delete;
  static constexpr std::int64_t kDay = 86400;

  // Shows one kind's popup when its condition holds; whether it showed.
  static bool Show(const std::string& kind);
  // The daily attempt after a build-mode load.
  static void Process();
};

}  // namespace qf
