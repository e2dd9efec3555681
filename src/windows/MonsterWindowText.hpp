#pragma once
// Texts the academy and lab windows write the same way.
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

namespace qf::monsterwindow {

// A stat or effect as the windows write it: whole numbers without a fraction.
inline std::string numberText(double v) {
  if (!std::isfinite(v)) return "0";
  if (v == std::trunc(v)) return std::to_string(static_cast<std::int64_t>(v));
  std::ostringstream out;
  out << v;
  return out.str();
}

// A price in its colour: "FF0000" (red) above what the player holds, "000000" otherwise.
inline std::string priceMarkup(const std::string& digits, bool aboveHeld) {
  return std::string("<font color=\"#") + (aboveHeld ? "FF0000" : "000000") + "\"><b>" + digits + "</b></font>";
}

}  // namespace qf::monsterwindow
