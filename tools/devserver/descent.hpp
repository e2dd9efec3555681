#pragma once
// The Ashdeep descent of each player: thirteen tribe yards at depths 1 to 13, each row
// [base id, depth, destroyed], and the loot taken in the descent so far. A descent yard loads
// as the depth's tribe yard, a camp made by the yard generator and stronger with depth; an attack
// save that destroyed one marks its row and adds the save's loot to the descent's.
#include <cstdint>
#include <optional>

#include "context.hpp"
#include "platform/core/json.hpp"

namespace qf::dev {

inline constexpr std::int64_t kFirstDescentBase = 201;  // depth 1's id; depth n's is 200 + n
inline constexpr int kDescentDepths = 13;

// The player's rows, made on first asking with every yard standing.
qf::json::Json descentRows(Context& ctx, std::int64_t player);
void putDescentRows(Context& ctx, std::int64_t player, const qf::json::Json& rows);
// The descent's loot so far: "r1" to "r4", whole numbers.
qf::json::Json descentLoot(Context& ctx, std::int64_t player);
void putDescentLoot(Context& ctx, std::int64_t player, const qf::json::Json& loot);
// The depth of one of the player's descent yards, or none for a base the rows don't hold.
std::optional<int> descentDepth(Context& ctx, std::int64_t player, std::int64_t base);
// The yard a descent load answers for one of the player's descent yards, or none.
std::optional<qf::json::Json> descentYard(Context& ctx, std::int64_t player, std::int64_t base);
// The sniper towers (at level 1) a depth's yard keeps at most: one at the last depth, none before.
int descentTowers(int depth);
// An attack save on a descent yard that destroyed it: marks the row and adds the save's loot
// (negative or broken amounts count 0). Nothing for a base the rows don't hold.
void descentYardDestroyed(Context& ctx, std::int64_t player, std::int64_t base, const qf::json::Json& loot);

}  // namespace qf::dev
