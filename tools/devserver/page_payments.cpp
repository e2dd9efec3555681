/*
 * Keeps a player's page payments, login extras and promotions, and the page flags common to all
 * players, as JSON documents in the Store. Each change reads a document, edits it in memory and
 * writes it back whole; the apply and add functions lay the stored members over a reply. Promotion
 * deliveries also reach the main yard's inventory through holdItems. For "fbpromos",
 * acknowledgedPromoItems has to run before endPromos, which removes the entry it reads.
 */
#include "page_payments.hpp"

#include <algorithm>

#include "routes.hpp"
#include "store.hpp"
#include "store_items.hpp"
#include "yard_records.hpp"

namespace qf::dev {

namespace {

std::string paymentsKey(std::int64_t player) { return "page/payments/" + std::to_string(player); }
std::string loginKey(std::int64_t player) { return "page/login/" + std::to_string(player); }
std::string promoKey(std::int64_t player) { return "page/promotion/" + std::to_string(player); }
constexpr const char* kFlagsKey = "page/flags";

// A value of another JSON type than the fallback's gives the fallback, so callers can push, index
// or iterate without testing the type again.
Json stored(Store& store, const std::string& key, Json fallback) {
  Json j = decodedOr(store.value(key), fallback);
  return j.type() == fallback.type() ? j : fallback;
}
void put(Store& store, const std::string& key, const Json& j) { store.putValue(key, qf::json::encode(j)); }

}  // namespace

// Only the first cost entry decides: [25] is page-paid, while [0] and an empty list are not.
bool pagePaidItem(const Json& table, const std::string& code) {
  if (!table.is_object() || !table.contains(code)) return false;
  const Json& item = table[code];
  if (!item.is_object() || !item.contains("fbc_cost") || !item["fbc_cost"].is_array()) return false;
  const Json& cost = item["fbc_cost"];
  return !cost.empty() && cost[0].is_number() && cost[0].get<double>() > 0;
}

// The list keeps duplicates: two payments for one code leave two entries and allow two takes.
void recordPagePayment(Store& store, std::int64_t player, const std::string& code) {
  Json paid = stored(store, paymentsKey(player), Json::array());
  paid.push_back(code);
  put(store, paymentsKey(player), paid);
}

bool takePagePayment(Store& store, std::int64_t player, const std::string& code) {
  Json paid = stored(store, paymentsKey(player), Json::array());
  const auto it = std::find(paid.begin(), paid.end(), Json(code));
  if (it == paid.end()) return false;
  // Erasing by iterator removes this one entry, so a second payment for the same code still waits.
  paid.erase(it);
  put(store, paymentsKey(player), paid);
  return true;
}

void setLoginExtras(Store& store, std::int64_t player, const Json& extras) {
  Json now = stored(store, loginKey(player), Json::object());
  for (const auto& [k, v] : extras.items()) now[k] = v;
  put(store, loginKey(player), now);
}

void applyLoginExtras(Store& store, std::int64_t player, Json& reply) {
  const Json extras = stored(store, loginKey(player), Json::object());
  for (const auto& [k, v] : extras.items()) reply[k] = v;
}

void setPageFlag(Store& store, const std::string& name, const Json& value) {
  Json flags = stored(store, kFlagsKey, Json::object());
  // Null means removal here, so a null flag is not stored and cannot blank a reply's own flag.
  if (value.is_null())
    flags.erase(name);
  else
    flags[name] = value;
  put(store, kFlagsKey, flags);
}

void applyPageFlags(Store& store, Json& reply) {
  const Json flags = stored(store, kFlagsKey, Json::object());
  if (flags.empty()) return;
  // Indexing a missing "flags" creates a null, which this turns into an object before the members
  // go in.
  if (!reply["flags"].is_object()) reply["flags"] = Json::object();
  for (const auto& [k, v] : flags.items()) reply["flags"][k] = v;
}

void setPromotion(Store& store, std::int64_t player, const Json& promotion) {
  put(store, promoKey(player), promotion);
}

void addPromotions(Store& store, std::int64_t player, Json& reply) {
  Json promo = stored(store, promoKey(player), Json::object());
  if (promo.empty()) return;
  for (const char* key : {"promotiontimer", "purchasereceive", "fbpromos"})
    if (promo.contains(key)) reply[key] = promo[key];
  // A delivery is handed over once, and its store items are held from then on (the yard's
  // saves can only lower what it holds).
  if (promo.contains("purchasereceive")) {
    // The items are written to the yard before the delivery leaves the stored promotion; if
    // holding them throws, the delivery is still there for the next load.
    holdItems(store, player, promo["purchasereceive"]);
    promo.erase("purchasereceive");
    // A timer that names the delivery goes with it, or later loads would announce a delivery that
    // is gone.
    if (promo.value("promotiontimer", Json()) == "purchasereceive") promo.erase("promotiontimer");
    put(store, promoKey(player), promo);
  }
}

void addHeldItems(Json& inventory, const Json& items) {
  if (!items.is_array()) return;
  if (!inventory.is_object()) inventory = Json::object();
  for (const Json& entry : items) {
    if (!entry.is_array() || entry.size() < 2 || !entry[0].is_string() || !entry[1].is_number()) continue;
    const std::string code = entry[0].get<std::string>();
    if (code == "BIGCUP") continue;  // a stored building, kept with the yard's own records
    const std::string key = inventoryKey(code);
    const std::int64_t now = inventory.contains(key) && inventory[key].is_number() ? qf::value::toInt64(inventory[key]) : 0;
    // Counts add up, also for a code listed twice: 3 held and an entry of 2 give 5. A negative
    // amount adds 0, so this never lowers a count.
    inventory[key] = now + std::max<std::int64_t>(0, qf::value::toInt64(entry[1]));
  }
}

void holdItems(Store& store, std::int64_t player, const Json& items) {
  if (!items.is_array()) return;
  // The whole record is read and written back, so the yard's other members survive the change.
  Json record = readYard(store, YardRoot::Base, player, 0);
  addHeldItems(record["inventory"], items);
  writeYard(store, YardRoot::Base, player, 0, record);
}

Json acknowledgedPromoItems(Store& store, std::int64_t player, const Json& ids) {
  const Json promo = stored(store, promoKey(player), Json::object());
  if (!promo.contains("fbpromos") || !ids.is_array()) return Json();
  const Json& want = promo["fbpromos"].value("ids", Json::array());
  // Order and extra ids don't matter: wanted [7, 9] is met by [9, 7, 3] but not by [7]. With no
  // wanted ids, any array meets it.
  const bool all = want.is_array() && std::all_of(want.begin(), want.end(), [&](const Json& id) {
                     return std::find(ids.begin(), ids.end(), id) != ids.end();
                   });
  if (!all) return Json();
  const Json items = promo["fbpromos"].value("items", Json());
  return items.is_array() ? items : Json::array();
}

void endPromos(Store& store, std::int64_t player) {
  Json promo = stored(store, promoKey(player), Json::object());
  promo.erase("fbpromos");
  put(store, promoKey(player), promo);
}

}  // namespace qf::dev
