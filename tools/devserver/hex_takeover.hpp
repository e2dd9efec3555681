#pragma once
// What a won attack does on the hex map. The final save of an attack that wrecked at least 90
// percent of a resource, stronghold or fortification cell's yard passes the cell and its yard
// to the attacker, and the save's reply carries the "takeover" record of what the cell now
// brings; a wild-monster yard on an open cell is marked destroyed instead. The damage is the
// client's figure, held to 0 to 100; the battle is not replayed here.
#include <cstdint>
#include <optional>

#include "router.hpp"

namespace qf::dev {

constexpr double kHexVictoryDamage = 90;

// The buffs a taken cell grants, by cell type and level: base-buff id to value.
qf::json::Json hexTakeoverBuffs(int cellType, std::int64_t level);

// Applies the end of an attack of `attacker` on the yard (`user`, `base`) to the hex map and
// answers the takeover record, if the cell passed. Called once per attack, with its final save.
std::optional<qf::json::Json> hexAttackEnded(Context& ctx, std::int64_t attacker, std::int64_t user,
                                             std::int64_t base, double damage);

}  // namespace qf::dev
