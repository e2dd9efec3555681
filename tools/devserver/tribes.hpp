#pragma once
// The wild-monster tribes' bases of the first-generation map: each player's list of them
// ("wmstatus" rows [base id, level, destroyed], levels around the player's own), the yard a
// "load" of type "wmattack" or "wmview" answers for one (made by the yard generator from its
// tribe and level), and the mark an attack save that destroyed it leaves.
#include <cstdint>
#include <optional>

#include "context.hpp"
#include "platform/core/json.hpp"

namespace qf::dev {

// A base of one of the four main tribes' first-generation lists (1 to 40).
bool isTribeBase(std::int64_t base);

// The player's rows, made on first asking from the town hall of the player's main yard.
qf::json::Json wildBaseStatus(Context& ctx, std::int64_t player);

// The yard of the player's tribe base, or none for a base the player's rows don't hold.
std::optional<qf::json::Json> tribeYard(Context& ctx, std::int64_t player, std::int64_t base);

// A tribe's yard as the yard generator builds it at a town hall level (1 to 10): the same
// tribe (its place in the tribes' list; 2 is Zeroviro, the juice tribe), level and seed give
// the same yard. `wmid` is the yard's id as its tribe list names it.
qf::json::Json madeTribeYard(Context& ctx, int tribe, int townHall, std::uint64_t seed, std::int64_t wmid);

// The town hall's level in a yard record (1 when it has none).
int townHallLevelOf(const qf::json::Json& yard);

// Marks the player's row of the base destroyed (nothing for a base the rows don't hold).
void markWildBaseDestroyed(Context& ctx, std::int64_t player, std::int64_t base);

}  // namespace qf::dev
