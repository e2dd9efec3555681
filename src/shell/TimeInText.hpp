#pragma once
// A duration put inside a sentence ("#v1# left", "Saves #v1# of ..."): ToTime leaves a blank
// after its last unit when it shows no seconds, which doubles the space before the next word.
#include <string>

#include "shell/GLOBAL.hpp"

namespace qf {

inline std::string ToTimeInText(double totalSeconds, bool includeDays = false, bool includeHours = true,
                                bool includeMinutes = true, bool includeSeconds = false) {
  std::string out = GLOBAL::ToTime(totalSeconds, includeDays, includeHours, includeMinutes, includeSeconds);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace qf
