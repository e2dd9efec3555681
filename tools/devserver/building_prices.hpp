#pragma once
// The Radud prices of the building purchases, worked out from the stored yard and the save
// that carries the purchase, never from the client's numbers: "BRTOPUP" buys what the stored
// stock lacks for the building step the save starts (or, when the building refused the step,
// the resources the save brings in); "IU", "IF" and "IB" finish an upgrade, a fortification
// or a new building at once (a new building still counting down in the save of its "IB" counts: the
// instant road saves the purchase before finishing it). A purchase the save shows no such change
// for is left unpriced.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/json.hpp"

namespace qf::dev {

// The building table a yard's purchases are priced by.
enum class BuildingTable { Main, Outpost, Realm };

// The purchase codes priced here.
bool buildingRoadCode(const std::string& itemCode);

// The price of a building purchase code, or none for any other code or when the save shows
// nothing to price it by. `stored` is the load reply of the yard as stored before the save;
// `sentBuildings` and `sentResources` what the save sends (null where it leaves them out).
std::optional<std::int64_t> buildingPurchasePrice(const std::string& assetsDir, const std::string& itemCode,
                                                  const qf::json::Json& stored, const qf::json::Json& sentBuildings,
                                                  const qf::json::Json& sentResources,
                                                  BuildingTable table = BuildingTable::Main);

}  // namespace qf::dev
