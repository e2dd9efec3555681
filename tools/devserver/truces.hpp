#pragma once
// Truces between players, one stored record per pair ("truce/<lower id>/<higher id>"): asked
// by "player/requesttruce", answered by the asked player, holding for the server's own 14 days
// from the answer. A holding truce shows as "t" (its end) on the other player's cells in
// "getarea".
#include <cstdint>
#include <string>

#include "context.hpp"
#include "platform/core/json.hpp"

namespace qf::dev {

constexpr std::int64_t kTruceSeconds = 1209600;

// The state of the pair's truce as the neighbour list shows it: "requested", "accepted"
// (only while it holds), "rejected", or "" for none.
std::string truceState(Context& ctx, std::int64_t a, std::int64_t b);
// The end of the truce that holds between the two players now, or 0.
std::int64_t truceEnd(Context& ctx, std::int64_t a, std::int64_t b);
// Marks the cells of a "getarea" data object ({column: {row: record}}) whose owner is in a
// truce with the caller.
void addTruceTimes(Context& ctx, std::int64_t caller, qf::json::Json& data);

}  // namespace qf::dev
