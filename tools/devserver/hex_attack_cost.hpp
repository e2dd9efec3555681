#pragma once
// The price of attacking a hex-map cell out of reach of every cell the attacker holds, worked
// out from the server's own records, and the payment the attack load offers for it. The
// client's figures are only offers: an offer that does not cover the price from what the
// attacker has stored is refused and nothing is charged.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "context.hpp"

namespace qf::dev {

// Four amounts (r1 to r4) to attack the cell; zeros when it lies in reach of an own cell.
std::array<std::int64_t, 4> hexAttackCost(Context& ctx, std::int64_t attacker, std::int64_t cellId);
// The Radud price of a resource amount: ceil(sqrt(total / 2) ^ 0.75).
std::int64_t radudForResources(std::int64_t total);
// Charges the offer (the `attackcost` field, absent when `offered` is none) from the
// attacker's stored Radud or resources; the refusal's text otherwise.
std::optional<std::string> chargeHexAttack(Context& ctx, std::int64_t attacker, std::int64_t cellId,
                                           const std::optional<std::string>& offered);

// The bookmark record of the hex map ({"v": "mr3", ...}) as the server keeps it: a JSON
// object of at most 64 KiB. The refusal's text otherwise.
constexpr std::size_t kMostHexBookmarkBytes = 64 * 1024;
std::optional<std::string> hexBookmarkProblem(const std::string& field, const qf::json::Json& record);

}  // namespace qf::dev
