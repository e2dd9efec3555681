#pragma once
// The Radud price of one monster bought straight into a monster bunker, by kind. The client's
// bunker window offers these kinds and the game server prices the bunker purchase from the
// same list, so both read it from here.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace qf {

inline constexpr std::array<std::pair<std::string_view, std::int64_t>, 15> kBunkerStorePrices{{
    {"C2", 2},   {"C5", 16},  {"C6", 5},   {"C7", 8},  {"C8", 12}, {"C10", 14}, {"C11", 24}, {"C12", 65},
    {"C13", 24}, {"C17", 17}, {"IC1", 3},  {"IC2", 4}, {"IC5", 32}, {"IC7", 32}, {"IC8", 55},
}};

// The price of one monster of the kind, none for a kind the store does not sell.
inline std::optional<std::int64_t> bunkerStorePrice(std::string_view kind) {
  for (const auto& [id, price] : kBunkerStorePrices)
    if (id == kind) return price;
  return std::nullopt;
}

}  // namespace qf
