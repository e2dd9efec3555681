/*
 * Prices a bunker purchase by comparing two snapshots of the yard, the stored one and the one the
 * save sends. Both building lists are reduced to counts by bunker and kind, and the growth is
 * summed by kind over the whole yard. What housing lost of a kind is then taken off before the
 * store price applies.
 */
#include "bunker_prices.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/value.hpp"
#include "windows/BunkerStorePrices.hpp"

namespace qf::dev {

namespace {

using Json = qf::json::Json;
using BunkerCounts = std::map<std::string, std::int64_t>;

constexpr int kPricedBunkerType = 22;

// A list counts by its length and a number is cut down to a whole, so 2.7 gives 2; negative,
// non-finite and other values give 0.
std::int64_t bunkerPriceWholeOf(const Json& v) {
  if (v.is_array()) return static_cast<std::int64_t>(v.size());
  if (!v.is_number()) return 0;
  const double n = std::floor(v.get<double>());
  return std::isfinite(n) && n > 0 ? qf::value::toInt64(n) : 0;
}

// What a yard's monster bunkers hold, by bunker record key and kind.
std::map<std::string, BunkerCounts> bunkerPriceBunkerContents(const Json& buildings) {
  std::map<std::string, BunkerCounts> out;
  if (!buildings.is_object()) return out;
  for (const auto& [key, b] : buildings.items()) {
    if (!b.is_object() || !b.contains("t") || qf::value::toInt32(qf::value::toNumber(b["t"])) != kPricedBunkerType) continue;
    BunkerCounts& held = out[key];
    if (b.contains("m") && b["m"].is_object())
      for (const auto& [kind, n] : b["m"].items()) held[kind] = bunkerPriceWholeOf(n);
  }
  return out;
}

// The roster by kind: the housing record's "housed" part, or the plain kind-to-count form.
BunkerCounts bunkerPriceRosterOf(const Json& monsters) {
  BunkerCounts out;
  const Json& housed = monsters.is_object() && monsters.contains("housed") ? monsters["housed"] : monsters;
  if (!housed.is_object()) return out;
  for (const auto& [kind, n] : housed.items()) out[kind] = bunkerPriceWholeOf(n);
  return out;
}

std::int64_t bunkerPriceCountOf(const BunkerCounts& counts, const std::string& kind) {
  auto it = counts.find(kind);
  return it == counts.end() ? 0 : it->second;
}

}  // namespace

std::optional<std::int64_t> bunkerPurchasePrice(const std::string& itemCode, const Json& stored,
                                                const Json& sentBuildings, const Json& sentMonsters) {
  if (itemCode != "BUNK") return std::nullopt;
  const Json none;
  const std::map<std::string, BunkerCounts> before = bunkerPriceBunkerContents(stored.is_object() ? stored.value("buildingdata", none) : none);
  BunkerCounts added;
  for (const auto& [key, held] : bunkerPriceBunkerContents(sentBuildings)) {
    auto was = before.find(key);
    for (const auto& [kind, n] : held) {
      // A bunker the stored yard lacks held nothing, so its whole content counts as added.
      const std::int64_t had = was == before.end() ? 0 : bunkerPriceCountOf(was->second, kind);
      // Bunkers are compared one by one: a drop in one is not set against a rise in another.
      if (n > had) added[kind] += n - had;
    }
  }
  // Monsters that left housing in the same save walked in and were paid for in putty.
  const BunkerCounts rosterBefore = bunkerPriceRosterOf(stored.is_object() ? stored.value("monsters", none) : none);
  // Needs the stored roster when the save sends none, as an empty one reads as housing fully
  // emptied and lowers the price.
  const BunkerCounts rosterAfter = bunkerPriceRosterOf(sentMonsters);
  std::int64_t price = 0;
  for (const auto& [kind, n] : added) {
    const std::optional<std::int64_t> each = qf::bunkerStorePrice(kind);
    if (!each) continue;
    // With 5 added and housing going from 10 to 8, 2 walked in and 3 are charged; a roster that
    // grew takes off nothing.
    const std::int64_t fromHousing = std::max<std::int64_t>(0, bunkerPriceCountOf(rosterBefore, kind) - bunkerPriceCountOf(rosterAfter, kind));
    price += *each * std::max<std::int64_t>(0, n - fromHousing);
  }
  // A "BUNK" save that adds nothing is priced 0, which differs from none.
  return price;
}

}  // namespace qf::dev
