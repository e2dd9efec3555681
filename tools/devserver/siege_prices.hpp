#pragma once
// The Radud prices of the siege purchases, worked out from the stored yard and the save that
// carries the purchase, never from the client's numbers: "BRAU" and "BRAB" buy what the
// Ashdeep stock lacks for the job the save starts in the siege lab or factory; "IBSW"
// finishes a lab or factory job at once (the time price of what is left of a running job,
// or the whole job's instant price when none ran).
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/json.hpp"

namespace qf::dev {

// What a save sends of the yard, decoded.
struct SentYard {
  qf::json::Json buildingdata, siege;
};

// The price of a siege purchase code, or none for any other code. `stored` is the load
// reply of the yard as stored before the save (its stock, jobs, levels and save time);
// `now` the server's clock. A siege purchase the save shows no job for costs 0.
std::optional<std::int64_t> siegePurchasePrice(const std::string& assetsDir, const std::string& itemCode,
                                               const qf::json::Json& stored, const SentYard& sent,
                                               std::int64_t now);

// Radud for finishing that many seconds at once: free up to 300 (unless `freeShort` is
// false), then the smaller of 20 an hour (rounded up) and the whole part of sqrt(seconds x 0.8).
std::int64_t timePrice(double seconds, bool freeShort = true);
// Radud for a set of resources (and seconds) bought at once: the time's price and
// ceil(sqrt(resources / 2) ^ 0.75).
std::int64_t buyPrice(double resources, double seconds, bool freeShort = true);

// The siege weapons' tables as the client has them compiled in (assets/siege).
qf::json::Json siegeWeaponTables(const std::string& assetsDir);

}  // namespace qf::dev
