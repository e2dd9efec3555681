#pragma once
// The store's side on the devserver: its own item table (what every code costs, how long it
// runs, whether it is bought again and again), what a yard owns and holds, and the price of
// a save's store purchase as the server reckons it.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/json.hpp"

namespace qf::dev {

using Json = qf::json::Json;

class Store;

// Every item the client's store sells, by code: ours, with the items a test has set over it.
Json storeItemTable(Store& store);
// A test's item record in place of the table's (a null record takes it back out).
void setStoreItem(Store& store, const std::string& code, const Json& record);
// Codes the client prices from the yard (packs, walls, repairs, finishing, healing): their
// table price is a placeholder the client overwrites.
bool clientPriced(const std::string& code);
// The Radud a fixed-price item costs the yard that owns `owned`: c[q], or c[0] for a
// repeatable one; none for an unknown or client-priced code, or one bought out.
std::optional<std::int64_t> fixedStorePrice(const Json& table, const Json& owned, const std::string& code);
// A bought item in the owned records: q grows (by the quantity for a repeatable item), a
// timed one runs from now for its du.
void recordStorePurchase(const Json& table, Json& owned, const std::string& code, std::int64_t now);
// The inventory key of a code: speed-ups are held under their first three characters.
std::string inventoryKey(const std::string& code);
// The inventory a save may leave: each stored count lowered to what the save sends, never
// raised, and codes it does not hold stay out.
Json loweredInventory(const Json& stored, const Json& sent);

// The held items a save leaves (`inventory`), and the uses the yard has already given items up
// for without naming them yet (`spent`, by key). A save sends the count after every use the
// client made, also the uses whose purchases wait behind it, so an item use ("inv=1", under
// key `used`, empty for none) takes one held item unless an earlier save already gave it up:
// however its save is sent again, a use counts once. `sent` is the inventory the save sends,
// null when it sends none. None when the use names an item neither held nor given up.
struct HeldItems {
  Json inventory, spent;
};
std::optional<HeldItems> heldAfterSave(const Json& stored, const Json& spent, const Json* sent, const std::string& used);

// The record field that keeps `HeldItems::spent` with the yard.
inline constexpr const char* kSpentItemsField = "inventoryspent";

}  // namespace qf::dev
