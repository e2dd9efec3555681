#pragma once
// Alliances as the server keeps them: membership, each alliance's record (name, picture,
// relations to other alliances) and its timed powers.
#include <cstdint>
#include <optional>
#include <vector>

#include "context.hpp"
#include "routes.hpp"

namespace qf::dev {

// The alliance the player belongs to, or none.
std::optional<std::int64_t> allianceOf(Context& ctx, std::int64_t player);
// The alliance's record {alliance_id, name, image, relationships}, or null when none is kept.
Json allianceRecord(Context& ctx, std::int64_t alliance);
// The powers of the player's alliance that have not ended, [{id, endtime}]; empty without one.
Json alliancePowers(Context& ctx, std::int64_t player);
// Whether the player's alliance holds the power now.
bool allianceHolds(Context& ctx, std::int64_t player, const std::string& power);
// A load or page reply's alliance keys: the owner's record and powers on the player's own main
// yard, the visitor's powers as the attacker's elsewhere.
void addAllianceFields(Context& ctx, Json& reply, std::int64_t owner, std::int64_t visitor, bool ownMainYard);
// Marks the cell records of alliance members with their alliance id ("aid") and returns those
// alliances' records, each once, in the order first met.
Json tagAlliances(Context& ctx, const std::vector<Json*>& records);
// The test control that makes alliances, members, relations and powers.
Reply allianceControl(Call& c);

}  // namespace qf::dev
