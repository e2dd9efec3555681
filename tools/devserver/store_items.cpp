/*
 * Builds the item table, prices fixed items and works out what a yard owns and holds after a save.
 * storeItemTable lays the stored overrides over a built-in table, and the result feeds
 * fixedStorePrice and recordStorePurchase. The first reads the owned count `q` that the second
 * raises, so a purchase must be priced before it is recorded. Held items take a separate path
 * through heldAfterSave, which returns new values and leaves its inputs alone.
 */
#include "store_items.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/value.hpp"
#include "store.hpp"

namespace qf::dev {

namespace {

// A missing field, a value that is not a number and a record that is not an object all read as 0,
// so callers may pass null records.
std::int64_t whole(const Json& j, const char* key) {
  return j.is_object() && j.contains(key) && j[key].is_number() ? qf::value::toInt64(j[key].get<double>()) : 0;
}

// `prices` holds one price per tier and `du` is in seconds. Fields left at their defaults are not
// written, so readers must take a missing one as zero or false.
Json item(std::initializer_list<std::int64_t> prices, std::int64_t du = 0, bool repeatable = false,
          std::int64_t quantity = 0) {
  Json j{{"c", Json::array()}};
  for (std::int64_t p : prices) j["c"].push_back(p);
  if (du > 0) j["du"] = du;
  if (repeatable) j["i"] = 1;
  if (quantity > 0) j["quantity"] = quantity;
  return j;
}

Json buildTable() {
  constexpr std::int64_t kDay = 86400;
  Json t = Json::object();
  // Without the repeatable flag, the length of the list is also the number of times the item can
  // be bought: four here, at 250, 500, 1000 and then 1500.
  t["BEW"] = item({250, 500, 1000, 1500});
  t["BST"] = item({50}, 3 * kDay, true);
  t["ENL"] = item({100, 200, 300, 400, 500, 600});
  t["ENLI"] = item({150, 300, 450, 600, 750, 900});
  t["BIP"] = item({50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 750});
  for (const char* c : {"HOD", "HODI"}) t[c] = item({20}, kDay, true);
  for (const char* c : {"HOD2", "HOD2I"}) t[c] = item({40}, kDay, true);
  for (const char* c : {"HOD3", "HOD3I"}) t[c] = item({60}, kDay, true);
  t["POD"] = item({30}, kDay, true);
  for (const char* c : {"EXH", "EXHI"}) t[c] = item({40}, 3 * kDay, true);
  for (const char* c : {"TOD", "TODI", "MOD", "MDOD", "MSOD"}) t[c] = item({40}, kDay, true);
  t["CLOD"] = item({30}, kDay, true);
  t["PRO1"] = item({50}, kDay, true);
  t["PRO2"] = item({120}, 3 * kDay, true);
  t["PRO3"] = item({250}, 7 * kDay, true);
  t["SP1"] = item({1}, 0, true);
  t["SP2"] = item({10}, 0, true);
  t["SP3"] = item({18}, 0, true);
  // Priced by the client from the yard, and by the server again from the stored yard.
  t["SP4"] = item({0}, 0, true);
  t["FIX"] = item({0}, 0, true);
  t["HAMS"] = item({0}, 0, true);
  t["MUSK"] = item({5}, 0, true);
  // Gives 4 x 3 x 2 = 24 codes, from BR11 to BR43I.
  for (int r = 1; r <= 4; ++r)
    for (int size = 1; size <= 3; ++size)
      for (const char* realm : {"", "I"})
        t["BR" + std::to_string(r) + std::to_string(size) + realm] = item({0}, 0, true);
  for (const char* c : {"BLK2", "BLK3", "BLK4", "BLK5", "BLK2I", "BLK3I"}) t[c] = item({0}, 0, true);
  // A speed-up bought closes the store window.
  for (const char* c : {"SP1", "SP2", "SP3", "SP4"}) t[c]["a"] = 1;
  // Runs after all the entries are in, so that each code gets its title.
  for (auto& [code, it] : t.items()) {
    it["t"] = code;  // the client words its own titles
    it["d"] = "";
  }
  return t;
}

// "i" is a flag, read as the client reads it: an entry with "i": 0 is tiered.
bool repeatable(const Json& item) { return item.contains("i") && qf::value::truthy(item["i"]); }

}  // namespace

namespace {
constexpr const char* kOverrides = "store/items";
Json overrides(Store& store) {
  // Text that does not decode, or decodes to something other than an object, counts as no
  // overrides.
  try {
    Json o = qf::json::decode(store.value(kOverrides).value_or("{}"));
    if (o.is_object()) return o;
  } catch (const qf::json::DecodeError&) {
  }
  return Json::object();
}
}  // namespace

Json storeItemTable(Store& store) {
  // The built-in table is made once and copied for each call, so overrides never leak into it.
  static const Json base = buildTable();
  Json table = base;
  const Json set = overrides(store);  // items() does not keep a temporary alive
  // An override replaces the whole record and is not merged, so it must carry each field it needs,
  // such as `c`, `du` and `i`. It may also add a new code.
  for (const auto& [code, record] : set.items()) table[code] = record;
  return table;
}

void setStoreItem(Store& store, const std::string& code, const Json& record) {
  // All overrides share one stored value, so a change reads the set, alters one code and writes
  // everything back.
  Json o = overrides(store);
  if (record.is_null()) {
    o.erase(code);
  } else {
    o[code] = record;
  }
  store.putValue(kOverrides, qf::json::encode(o));
}

bool clientPriced(const std::string& code) {
  // rfind(..., 0) == 0 tests for a prefix, so longer codes such as BR11I match too, while FIX and
  // HAMS must match whole.
  return code.rfind("BR", 0) == 0 || code.rfind("SP4", 0) == 0 || code.rfind("BLK", 0) == 0 || code == "FIX" ||
         code == "HAMS";
}

std::optional<std::int64_t> fixedStorePrice(const Json& table, const Json& owned, const std::string& code) {
  // Giving none here keeps the placeholder 0 of a client-priced item from passing as its price.
  if (clientPriced(code) || !table.contains(code)) return std::nullopt;
  const Json& it = table[code];
  if (!it.is_object() || !it.contains("c") || !it["c"].is_array()) return std::nullopt;
  const Json& prices = it["c"];
  std::size_t tier = 0;
  if (!repeatable(it) && owned.is_object() && owned.contains(code))
    tier = static_cast<std::size_t>(std::max<std::int64_t>(0, whole(owned[code], "q")));
  // With ENL at q = 2 the price is c[2] = 300; at q = 6 its six prices are used up. A negative q
  // was raised to 0 above, since the unsigned cast would turn it into a huge tier.
  if (tier >= prices.size()) return std::nullopt;
  return prices[tier].is_number() ? qf::value::toInt64(prices[tier].get<double>()) : 0;
}

void recordStorePurchase(const Json& table, Json& owned, const std::string& code, std::int64_t now) {
  if (!table.contains(code)) return;
  const Json& it = table[code];
  if (!it.is_object()) return;
  if (!owned.is_object()) owned = Json::object();
  const std::int64_t quantity = std::max<std::int64_t>(1, whole(it, "quantity"));
  // A tiered item moves one step whatever its quantity, because `q` picks its next price and a
  // larger step would skip tiers.
  const std::int64_t step = repeatable(it) ? quantity : 1;
  Json& r = owned[code];
  if (!r.is_object()) r = Json{{"q", 0}};
  r["q"] = whole(r, "q") + step;
  if (const std::int64_t du = whole(it, "du"); du > 0) {
    // Buying again restarts the run: a second HOD bought an hour after the first ends 86400 s
    // after the second purchase.
    r["s"] = now;
    r["e"] = now + du;
  }
}

std::string inventoryKey(const std::string& code) { return code.rfind("SP", 0) == 0 ? code.substr(0, 3) : code; }

// With 5 stored, a sent 3 leaves 3, a sent 7 leaves 5, and a code missing from a sent object is
// dropped. When `sent` is not an object nothing is lowered, and only counts of zero or less fall
// out.
Json loweredInventory(const Json& stored, const Json& sent) {
  Json out = Json::object();
  if (!stored.is_object()) return out;
  for (const auto& [code, count] : stored.items()) {
    std::int64_t n = count.is_number() ? qf::value::toInt64(count.get<double>()) : 0;
    if (sent.is_object()) {
      const std::int64_t s = sent.contains(code) && sent[code].is_number() ? qf::value::toInt64(sent[code].get<double>()) : 0;
      n = std::min(n, std::max<std::int64_t>(0, s));
    }
    if (n > 0) out[code] = n;
  }
  return out;
}

// Example: 3 are stored, none spent, and a save names one use but sends 1. The use leaves 2 held,
// the inventory becomes 1 and the other item goes to `spent`. When the next save names that use
// and sends 1 again, it clears `spent` and the inventory stays 1.
std::optional<HeldItems> heldAfterSave(const Json& stored, const Json& spent, const Json* sent, const std::string& used) {
  Json held = loweredInventory(stored, Json());
  HeldItems out{Json::object(), spent.is_object() ? spent : Json::object()};
  if (!used.empty()) {
    if (const std::int64_t ahead = whole(out.spent, used.c_str()); ahead > 0) {
      // The last one is erased, not set to 0, so `spent` keeps no empty entries.
      if (ahead == 1)
        out.spent.erase(used);
      else
        out.spent[used] = ahead - 1;
    } else {
      const std::int64_t count = whole(held, used.c_str());
      if (count <= 0) return std::nullopt;
      held[used] = count - 1;
    }
  }
  // Without a sent inventory the held items are compared with themselves, so nothing beyond the
  // named use is given up.
  out.inventory = loweredInventory(held, sent ? *sent : held);
  // What the save gives up beyond the use it names was used on the client by a purchase a
  // later save names (the save before it failed and is sent again with the new count).
  for (const auto& [code, count] : held.items())
    if (const std::int64_t given = whole(held, code.c_str()) - whole(out.inventory, code.c_str()); given > 0)
      out.spent[code] = whole(out.spent, code.c_str()) + given;
  return out;
}

}  // namespace qf::dev
