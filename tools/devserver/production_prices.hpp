#pragma once
// The Radud prices of the monster-production purchases, worked out from the stored yard and
// the save that carries the purchase, never from the client's numbers: "IUN" unlocks a kind
// at once, "ITR" trains a kind one level at once, "IPU" grants a power-up level at once, "FQ"
// finishes the hatcheries' running monsters and queues at once. A purchase the save shows no
// such change for costs 0.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/json.hpp"

namespace qf::dev {

// What a save sends of the monster production, decoded (null where the save leaves it out).
struct SentProduction {
  qf::json::Json lockerdata, academy, buildingdata;
};

// The price of a production purchase code, or none for any other code. `stored` is the load
// reply of the yard as stored before the save; `now` the server's clock.
std::optional<std::int64_t> productionPurchasePrice(const std::string& assetsDir, const std::string& itemCode,
                                                    const qf::json::Json& stored, const SentProduction& sent,
                                                    std::int64_t now);

// The creature table as the client has it compiled in (assets/creatures), empty when unreadable.
qf::json::Json creatureTable(const std::string& assetsDir);

}  // namespace qf::dev
