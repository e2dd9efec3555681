#pragma once
// The Radud prices of the housed monsters' heal purchases, worked out from the stored monster
// records and the creature table, never from the client's number: "MHTOPUP" buys the goo a
// heal lacks, "HSM" finishes one kind's (or one bunker's) queued heal at once, "HAM" heals
// every housed monster at once.
//
// The client's price follows its monsters' health, which heals on the client between saves,
// and the window saves the heal itself at once, so its purchase usually arrives one save
// later. A purchase is therefore matched against what the save heals (or queues) and against
// what the save before it did, each priced from the health before the change (the most a heal
// can cost) down to that health healed by as much as the housing could heal since (the least).
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/json.hpp"

namespace qf::dev {

// The yard a heal purchase is priced by: load replies of the yard as stored before the save and
// as it was before the last save (null when unknown), and the monsters the save sends (null
// when it sends none).
struct HealYards {
  qf::json::Json stored, earlier, sentMonsters;
};

// Whether `asked` is a price the heal purchase can carry for what the save, or the save before
// it, heals or queues; none for any other code. `player`: the buyer's id, whose test group
// sets the time price's factor.
std::optional<bool> healPriceMatches(const std::string& assetsDir, const std::string& itemCode, std::int64_t asked,
                                     std::int64_t player, const HealYards& yards, std::int64_t now);

// The factor of the heal time price for a player: 0.8625, 1.4375 or 1.15 by the last two hex
// digits of MD5("healcosts" + id).
double healTimeFactor(std::int64_t player);

}  // namespace qf::dev
