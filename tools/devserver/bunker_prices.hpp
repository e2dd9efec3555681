#pragma once
// The Radud price of a bunker purchase ("BUNK"), worked out from the stored yard and the save
// that carries it, never from the client's number: the monsters the save adds to the yard's
// monster bunkers that did not come out of housing, each at the store's price of its kind.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/json.hpp"

namespace qf::dev {

// The price of "BUNK", or none for any other code. `stored` is the load reply of the yard as
// stored before the save; `sentBuildings` and `sentMonsters` what the save sends (the stored
// values where it leaves them out).
std::optional<std::int64_t> bunkerPurchasePrice(const std::string& itemCode, const qf::json::Json& stored,
                                                const qf::json::Json& sentBuildings,
                                                const qf::json::Json& sentMonsters);

}  // namespace qf::dev
