#pragma once
// The Radud a golden mushroom's pick pays: "MUSHROOM1" 3 and "MUSHROOM2" 8, when the stored
// yard had a mushroom on a Radud spot that the save no longer holds. The client spawns the
// mushrooms and saves them; the server pays only for one it was told of and that is gone.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/json.hpp"

namespace qf::dev {

bool isMushroomCode(const std::string& code);
// The payout, or none when no golden mushroom of the stored list is missing from the sent one.
// Both lists are the saves' "mushrooms" records ({"l": [[frame, X, Y], ...], "s": ...}).
std::optional<std::int64_t> mushroomPayout(const std::string& code, const qf::json::Json& stored,
                                           const qf::json::Json& sent);

}  // namespace qf::dev
