#pragma once
// The player's descent: thirteen tribe yards of the descent tribe at depths 1 to 13, which
// of them fell, and the loot taken from them so far. Kept per player in the store.
#include <cstdint>
#include <optional>

#include "router.hpp"

namespace qf::dev {

constexpr int kDescentDepths = 13;
constexpr std::int64_t kFirstDescentBaseId = 201;  // depth n is base 200 + n

// The depth of a descent base id, or none for any other id.
std::optional<int> descentDepthOf(std::int64_t baseid);
// The rows [baseid, level, destroyed] by depth.
Json descentRows(Context& ctx, std::int64_t player);
// The loot taken so far, r1 to r4.
Json descentLoot(Context& ctx, std::int64_t player);
// Marks a depth destroyed; false when it already was (its loot is counted once).
bool markDescentDestroyed(Context& ctx, std::int64_t player, int depth);
void addDescentLoot(Context& ctx, std::int64_t player, const Json& loot);
// The "load" of type "idescent" under the Ashdeep root.
Reply descentLoad(Call& c);

}  // namespace qf::dev
