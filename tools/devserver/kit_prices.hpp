#pragma once
// The starter-kit purchase "KIT", priced from the stored outpost, never from the client's
// number: a kit bought outright costs its fixed Radud, a kit paid with resources costs the
// Radud that makes up what the outpost's stored resources lack of its price; either only when
// the saved yard holds exactly that kit's buildings.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/json.hpp"

namespace qf::dev {

// The price the purchase pays when `asked` is one of the kit's two prices for the yard the
// save leaves; none when no kit's buildings are what the save holds or `asked` matches neither.
// `stored`: the outpost's load reply before the save; `sentBuildings`: the buildings it saves.
std::optional<std::int64_t> kitPurchasePrice(const std::string& assetsDir, std::int64_t asked,
                                             const qf::json::Json& stored, const qf::json::Json& sentBuildings);

}  // namespace qf::dev
