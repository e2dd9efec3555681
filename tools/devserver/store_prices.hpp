#pragma once
// The Radud prices of the store items the client prices from its own yard, reckoned again from
// the stored yard with the client's own formulas: the resource packs ("BR" + resource + size,
// "I" for the realm's purse), the wall upgrades ("BLK" + level), repairing everything ("FIX")
// and the instant finish ("SP4") of the work the save ends. Healing everything ("HAMS") is
// matched as the housing's heal-all purchase is (heal_prices.hpp).
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/json.hpp"
#include "production_prices.hpp"

namespace qf::dev {

// Where a store price is reckoned: the load reply of the yard as stored before the save, what
// the save sends of its buildings, locker and academy (null where it leaves them out), whether
// the yard is one of the realm's, and the server's clock.
// `sentFields` holds the save's "resources", "iresources" and "buildinghealthdata" (each only
// when sent), `asked` the Radud the purchase names.
struct StoreYard {
  const qf::json::Json& stored;
  const SentProduction& sent;
  bool realmYard = false;
  std::int64_t now = 0;
  qf::json::Json sentFields = qf::json::Json::object();
  std::int64_t asked = 0;
  bool outpost = false;  // a yard of the outposts' building table
};

// The price of a yard-priced store code; none for another code, or when the yard the save leaves
// gives nothing to price it by (a pack without room, no standing wall below the level, no
// repair running, no work the save ends). Packs are priced on the purse after the save's
// changes, a fill at the price named when the save fills the purse (its start cannot be told
// from the save); the finish of work the save itself begins at the price named, held between
// what the work cost at its start and after running since the stored save.
std::optional<std::int64_t> yardStorePrice(const std::string& assetsDir, const std::string& code, const StoreYard& yard);

// The code a heal-all store purchase is matched as among the housing's heal purchases.
inline const char* kHealAllStoreCode = "HAMS";
inline const char* kHealAllHousingCode = "HAM";

}  // namespace qf::dev
