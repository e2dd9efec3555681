#pragma once
// The Radud price of every instant finish and every resource purchase: a price for time, one
// for an amount of resources, and the heal-all part of one monster kind or bunker. Plain
// arithmetic on the standard library only, so the game server's local twin prices with the
// very same lines it checks the client against.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace qf::radud {

// Skipping `seconds`: free up to 300 when `freeShort` is set; else the smaller of one Radud
// per started three minutes and the whole part of sqrt(seconds x 0.8) (the first up to
// 25,920 s, where both give 144).
inline std::int64_t timeCost(double seconds, bool freeShort = true) {
  if (freeShort && seconds <= 300) return 0;
  if (!(seconds > 0)) return 0;
  const double a = std::ceil(seconds * 20 / 60 / 60);
  const double b = std::trunc(std::sqrt(seconds * 0.8));
  return static_cast<std::int64_t>(std::min(a, b));
}

// An amount of resources: ceil(sqrt(total / 2) ^ 0.75); nothing (or less) costs nothing.
inline std::int64_t resourceCost(double total) {
  if (!(total > 0)) return 0;
  return static_cast<std::int64_t>(std::ceil(std::pow(std::sqrt(total / 2), 0.75)));
}

// Several amounts are priced as their sum, once.
inline std::int64_t resourceCost(std::initializer_list<double> amounts) {
  double total = 0;
  for (double a : amounts) total += a;
  return resourceCost(total);
}

// A cost record bought outright: its time with the free threshold, and its resources summed.
inline std::int64_t instantBuyCost(double seconds, std::initializer_list<double> resources) {
  return timeCost(seconds) + resourceCost(resources);
}

// One kind's (or one bunker's) part of healing everything at once: the resources of its
// monsters not yet queued, and the time healing still takes without the free threshold,
// scaled by the player's test-group factor; the sum loses its fraction.
inline std::int64_t healPart(double resources, double seconds, double timeFactor) {
  return static_cast<std::int64_t>(
      std::trunc(static_cast<double>(resourceCost(resources)) + static_cast<double>(timeCost(seconds, false)) * timeFactor));
}

}  // namespace qf::radud
