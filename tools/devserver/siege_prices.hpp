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

// The siege weapons' tables as the client has them compiled in (assets/siege).
qf::json::Json siegeWeaponTables(const std::string& assetsDir);

}  // namespace qf::dev
