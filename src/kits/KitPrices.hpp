#pragma once
// The starter kits' fixed prices and the Radud that makes up a resource shortfall. The
// devserver prices a kit purchase with the same table and rule.
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/core/value.hpp"

namespace qf::kits {

struct KitPrice {
  const char* nameKey;
  std::array<std::int64_t, 3> resources;  // twigs, pebbles, putty
  std::int64_t radud;                     // bought outright
};

inline constexpr int kKitCount = 3;
inline constexpr std::array<KitPrice, kKitCount> kPrices = {{
    {"str_regularkit", {12'000'000, 12'000'000, 6'000'000}, 420},
    {"str_megakit", {50'000'000, 50'000'000, 25'000'000}, 800},
    {"str_ultrakit", {200'000'000, 200'000'000, 100'000'000}, 1500},
}};

inline bool validKit(int n) { return n >= 1 && n <= kKitCount; }
inline const KitPrice& priceOf(int n) { return kPrices[static_cast<std::size_t>(n - 1)]; }

// What the kit's three resources lack, given the stocks held.
inline double shortfall(int n, const std::array<double, 3>& held) {
  double s = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    const double price = static_cast<double>(priceOf(n).resources[i]);
    s += price - std::min(held[i], price);
  }
  return s;
}

// The Radud that makes up a shortfall: ceil(sqrt(S / 2) ^ 0.75), as a 32-bit integer.
inline std::int32_t topUpPrice(double shortfall) {
  return value::toInt32(std::ceil(std::pow(std::sqrt(shortfall / 2), 0.75)));
}

}  // namespace qf::kits
