/*
 * Builds what one store row shows from the item table, the owned data, the inventory and the state
 * of the yard. storeRow drives it: it settles the texts into the item, asks problemOf for a reason
 * against using the item, and then picks price, status and button state. A problem takes
 * precedence over being sold out, and being sold out over the ordinary buy or use look. The result
 * is a snapshot, so a row has to be built again after the selected building, the stock or the
 * walls change.
 */
#include "store/StoreRows.hpp"

#include <array>
#include <map>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BWALL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "store/STORE.hpp"
#include "store/SpeedUps.hpp"
#include "store/WallUpgrade.hpp"
#include "yard/BASE.hpp"
#include "yard/QUEUE.hpp"

namespace qf {

namespace {

using Json = value::Json;

constexpr const char* kRed = "#CC0000";
constexpr const char* kBlue = "#0000CC";
constexpr const char* kCount = "#0000ff";
constexpr const char* kPagePrice = "#335280";
constexpr int kMaxWorkers = 5;
// Stands in for the hall level in an outpost. At 7 it clears each hall gate in neededWallTargets,
// the highest of which is 6.
constexpr int kOutpostTownHall = 7;

bool endsWith(const std::string& s, char c) { return !s.empty() && s.back() == c; }
std::string bold(const std::string& s) { return "<b>" + s + "</b>"; }
std::string coloured(const std::string& s, const char* colour) {
  return "<font color=\"" + std::string(colour) + "\">" + s + "</font>";
}
// A missing key, or a value that is no object, reads as 0, so callers treat an absent "q", "du" or
// "e" like a zero one.
std::int64_t num(const Json& j, const char* key) {
  return j.is_object() && j.contains(key) ? value::toInt64(value::toNumber(j[key])) : 0;
}
std::string str(const Json& j, const char* key) {
  return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}
const Json& list(const Json& item, const char* key) {
  // The function returns a reference, so the fallback must outlive the call; a local array would
  // dangle.
  static const Json kEmpty = Json::array();
  return item.contains(key) && item[key].is_array() ? item[key] : kEmpty;
}
double priceAt(const Json& prices, std::int64_t tier) {
  // A tier outside the list costs 0 instead of reading past the end. This happens once all tiers
  // are owned, and the sold-out branch then replaces the price.
  return tier >= 0 && tier < static_cast<std::int64_t>(prices.size()) ? value::toNumber(prices[tier]) : 0;
}

struct TextKeys {
  const char* title;
  const char* body;
};
// Items whose window texts differ from the table's.
const std::map<std::string, TextKeys>& fixedTexts() {
  static const std::map<std::string, TextKeys> table{
      {"BST", {"str_code_bst_title2", "str_code_bst_body2"}},
      {"ENL", {"str_code_enl_title2", "str_code_enl_body2"}},
      {"ENLI", {"str_code_enl_title2", "str_code_enl_body2"}},
      {"HOD", {"str_code_hod_title2", "str_code_hod_body2"}},
      {"HOD2", {"str_code_hod2_title2", "str_code_hod2_body2"}},
      {"HOD3", {"str_code_hod3_title2", "str_code_hod3_body2"}},
      {"HODI", {"str_code_hodi_title2", "str_code_hodi_body2"}},
      {"HOD2I", {"str_code_hod2i_title2", "str_code_hod2i_body2"}},
      {"HOD3I", {"str_code_hod3i_title2", "str_code_hod3i_body2"}},
      {"PRO1", {"str_code_pro1_title2", "str_code_pro1_body2"}},
      {"PRO2", {"str_code_pro2_title2", "str_code_pro2_body2"}},
      {"PRO3", {"str_code_pro3_title2", "str_code_pro3_body2"}},
      {"TOD", {"str_code_tod_title", "str_code_tod_body"}},
      {"TODI", {"str_code_tod_title", "todi_body"}},
      {"MOD", {"str_code_mod_title", "str_code_mod_body"}},
      {"MDOD", {"str_code_mdod_title", "str_code_mdod_body"}},
      {"MSOD", {"str_code_msod_title", "str_code_msod_body"}},
  };
  return table;
}

// No value means that the item keeps the texts it already has in the table. BEW codes match by
// prefix, and BIP has a different body in the Ashdeep yards.
std::optional<TextKeys> textKeys(const std::string& code) {
  if (code.starts_with("BEW")) return TextKeys{"str_code_bew_title2", "str_code_bew_body2"};
  if (code == "BIP")
    return TextKeys{"str_code_bip_title",
                    BASE::isAshdeepMainYardOrOutpost() ? "str_code_bipi_body2" : "str_code_bip_body2"};
  const auto it = fixedTexts().find(code);
  if (it == fixedTexts().end()) return std::nullopt;
  return it->second;
}

// Settles the row's title and description and writes them into the item.
void settleTexts(const std::string& code, Json& item) {
  // These texts depend on the selected building, so each build of the row overwrites what the last
  // one wrote into the item.
  if (code.starts_with("SP")) {
    const speedups::Texts t = speedups::texts(code, GLOBAL::_selectedBuilding());
    item["t"] = t.title;
    item["d"] = t.description;
  } else if (const auto keys = textKeys(code)) {
    item["t"] = KEYS::Get(keys->title);
    item["d"] = KEYS::Get(keys->body);
  }
}

// The wall targets some wall of the yard still needs, indexed by target level.
std::array<bool, 6> neededWallTargets(int townHall) {
  std::array<bool, 6> needed{};
  // A wall that can take one step needs that target and all above it, so need(3) marks 3, 4 and 5.
  // Slots 0 and 1 are never set.
  const auto need = [&](int from) {
    for (int t = from; t <= 5; ++t) needed[static_cast<std::size_t>(t)] = true;
  };
  const bool realm = BASE::isAshdeepMainYardOrOutpost();
  for (const auto& [id, b] : BASE::_buildingsWalls()) {
    (void)id;
    if (!b || !walls::standing(*b)) continue;  // the upgrade passes a ruin by
    const std::int64_t level = b->_lvl.Get();
    // Such a wall marks 2 to 5, which is all there is to mark, so the remaining walls need no
    // look.
    if (level == 1 && townHall >= 3) {
      need(2);
      break;
    }
    if (level == 2 && townHall >= 4) {
      need(3);
      if (realm) continue;
    }
    // The hall must be two levels above the wall for its next step. With a hall at level 5, a wall
    // at level 3 marks targets 4 and 5, while one at level 4 marks nothing.
    if (level == 3 && townHall >= 5) need(4);
    if (level == 4 && townHall >= 6) need(5);
  }
  return needed;
}

std::string wallProblem(const std::string& code) {
  // Besides refusing malformed codes, this keeps the digit within 2 to 5 and so within the six
  // slots indexed below. A code that fails gets no problem line.
  if (code.size() < 4 || code[3] < '2' || code[3] > '5') return {};
  const int target = code[3] - '0';
  const bool outpost = BASE::isOutpost();
  const BFOUNDATION* hall = GLOBAL::_bTownhall();
  const int townHall = outpost ? kOutpostTownHall : (hall ? static_cast<int>(hall->_lvl.Get()) : 0);
  // The hall level is checked before the walls, so a hall that is too low is named even if no wall
  // needs the step. Target 4 asks for a hall at level 5. Outposts skip this.
  if (!outpost && townHall < target + 1) return KEYS::Get("upgradeth", Json{{"v1", target + 1}});
  return neededWallTargets(townHall)[static_cast<std::size_t>(target)] ? std::string() : KEYS::Get("str_prob_notneeded");
}

// The first rule that fits gives the message, and an empty string means no objection. A resource
// pack is refused here when its first price is 0 and none is held; a held one passes whatever its
// price.
std::string problemOf(const std::string& code, const Json& item, std::int64_t held) {
  if (code.starts_with("BR") && priceAt(list(item, "c"), 0) == 0 && held == 0)
    return KEYS::Get("str_prob_cantbuymore");
  if (code.starts_with("SP")) return speedups::problem(code, GLOBAL::_selectedBuilding(), held > 0);
  if (code.starts_with("HOD") && !GLOBAL::_bHatchery()) return KEYS::Get("str_prob_nohatcheries");
  if (code == "FIX" && STORE::_repairCount() == 0) return KEYS::Get("str_prob_notneeded");
  if (code.starts_with("BLK")) return wallProblem(code);
  return {};
}

// The third character is the resource number. Codes ending in "I" are measured against the
// separate _iresources store, except in the Ashdeep yards, where they never count as full here;
// the others are measured against _resources.
bool packFull(const std::string& code) {
  if (!code.starts_with("BR") || code.size() < 3 || code[2] < '1' || code[2] > '4') return false;
  const int n = code[2] - '0';
  if (!endsWith(code, 'I')) return static_cast<double>(BASE::_resources().get(n)) >= BASE::_resources().cap(n);
  if (BASE::isAshdeepMainYardOrOutpost()) return false;
  return static_cast<double>(BASE::_iresources().get(n)) >= BASE::_iresources().cap(n);
}

// A cooldown goes before everything else, then repeatable items. For a list of three prices, tier
// 0 gives the "x times" line with 3, and tier 2 gives the "of" line with 2 and 3.
std::string buyLine(const Json& item, bool repeatable, std::int64_t tier, std::size_t tiers) {
  if (num(item, "du") > 0)
    return KEYS::Get("str_buy_cooldown", Json{{"v1", GLOBAL::ToTime(static_cast<double>(num(item, "du")))}});
  if (repeatable) return KEYS::Get("str_buyoften");
  if (tier == 0) return tiers == 1 ? KEYS::Get("str_buy_once") : KEYS::Get("str_buy_xtimes", Json{{"v1", tiers}});
  return KEYS::Get("str_buy_xtimesof", Json{{"v1", tier}, {"v2", tiers}});
}

std::string soldOutLine(const std::string& code, const Json& item, std::int64_t tier, std::size_t tiers) {
  if (num(item, "du") > 0) {
    const Json& owned = STORE::_storeData();
    const double end = owned.is_object() && owned.contains(code) ? static_cast<double>(num(owned[code], "e")) : 0;
    // The owned record's "e" is an end timestamp, so subtracting the current time gives the wait
    // until the item can be bought again.
    const double left = end - static_cast<double>(GLOBAL::Timestamp());
    return coloured(KEYS::Get("store_rebuy", Json{{"v1", GLOBAL::ToTime(left, true)}}), kRed);
  }
  if (tier == 0) return coloured(KEYS::Get("str_purchased"), kBlue);
  return coloured(KEYS::Get("str_purchased_xtimes", Json{{"v1", tier}, {"v2", tiers}}), kBlue);
}

}  // namespace

std::optional<StoreRowLook> storeRow(const std::string& code) {
  Json& items = STORE::_storeItems();
  if (!items.is_object() || !items.contains(code) || !items[code].is_object()) return std::nullopt;
  Json& item = items[code];
  StoreRowLook row;
  row.code = code;
  const std::int64_t held = STORE::GetInventory(code);
  row.frame = held > 0 ? 2 : 1;

  // Texts first: writing them may move the record's other members.
  settleTexts(code, item);
  // An item is page-paid when its first "fbc_cost" entry is above zero. That list then supplies
  // the price, while the number of tiers still comes from "c".
  const bool pagePaid = !list(item, "fbc_cost").empty() && value::toNumber(list(item, "fbc_cost")[0]) > 0;
  const Json prices = pagePaid ? list(item, "fbc_cost") : list(item, "c");
  const bool repeatable = item.contains("i") && value::truthy(item["i"]);
  // The tier is how many have been bought, used as an index into the prices: with two owned, the
  // third price applies. Repeatable items stay at tier 0 and so at the first price.
  const std::int64_t tier = repeatable ? 0 : num(STORE::_storeData().is_object() && STORE::_storeData().contains(code)
                                                     ? STORE::_storeData()[code]
                                                     : Json(nullptr),
                                                 "q");
  const std::size_t tiers = list(item, "c").size();

  std::string textA = bold(str(item, "t")) + "<br>" + str(item, "d");
  if (code == "BIP" && STORE::owns(code)) {
    const std::int64_t q = num(STORE::_storeData()[code], "q");
    // The line shows the total after the next purchase: with 3 owned it says 40. From 10 owned on,
    // nothing is added.
    if (q < 10) textA += " " + KEYS::Get("store_total%increase", Json{{"v1", (q + 1) * 10}});
  }

  // Must follow the reading of the stock, since a held item escapes some refusals. The result also
  // decides below whether a price of 0 is shown as free.
  row.problem = problemOf(code, item, held);
  const double price = priceAt(prices, tier);
  std::string priceText = bold(GLOBAL::FormatNumber(price));
  if (pagePaid)
    priceText = bold(coloured(GLOBAL::FormatNumber(price), kPagePrice));
  else if (price == 0 && row.problem.empty())
    priceText = bold(coloured(KEYS::Get("str_buy_free"), kBlue));
  const std::string countText = bold(coloured(std::to_string(held), kCount));
  const std::string heldLine = coloured(KEYS::Get("store_inyourinventory", Json{{"v1", held}}), kBlue);

  std::string status;
  if (!row.problem.empty()) {
    row.veil = true;
    row.priceColumn = held > 0 ? countText : priceText;
    status = coloured(row.problem, kRed);
    row.enabled = false;
  } else {
    // A pending purchase disables the button but leaves the veil off, so the row still looks
    // available.
    row.enabled = !BASE::_pendingPurchase();
    // With three prices and three bought, 3 >= 3 makes the item sold out; an empty price list does
    // so from the start. BEW also ends at five workers, and a resource pack ends when its store is
    // full.
    const bool soldOut = (tier >= static_cast<std::int64_t>(tiers) && !repeatable) ||
                         (code.starts_with("BEW") && QUEUE::_workerCount() >= kMaxWorkers) || packFull(code);
    if (soldOut) {
      row.veil = true;
      row.enabled = false;
      if (held > 0) {
        // With some in stock the row shows the count and the inventory line in place of the
        // sold-out texts, though the button stays disabled.
        row.priceColumn = countText;
        status = heldLine;
      } else {
        row.priceColumn = coloured(KEYS::Get("str_prob_soldout"), kRed);
        status = soldOutLine(code, item, tier, tiers);
      }
    } else {
      row.veil = false;
      row.highlight = true;
      row.priceColumn = held > 0 ? countText : priceText;
      status = held > 0 ? heldLine : coloured(buyLine(item, repeatable, tier, tiers), kBlue);
    }
  }
  row.textA = textA + " ";
  row.status = status + " ";
  row.buttonKey = held > 0 ? "btn_use" : "btn_buy";
  // Longer speed-up codes share the icon of their first three characters, the same cut
  // STORE::InventoryKey makes for the stock.
  row.iconLabel = code.starts_with("SP") ? code.substr(0, 3) : code;
  return row;
}

}  // namespace qf
