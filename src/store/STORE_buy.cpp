// Buying: the buy button's click (paying from the inventory or the Radud balance), the
// completion that charges, applies and records the item and hands it to the next save, and
// the thank-you popup with its feed post.
#include <algorithm>
#include <cmath>
#include <set>

#include "buildings/ACADEMY.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BWALL.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/MONSTERLAB.hpp"
#include "baseplanner/PLANNER.hpp"
#include "player/Player.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/MAP.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "store/STORE.hpp"
#include "store/WallUpgrade.hpp"
#include "store/popup_purchase.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "yard/BASE.hpp"
#include "yard/QUEUE.hpp"

namespace qf {

namespace {

using Json = value::Json;

// The pointer leads into the live store table, so it is good only while that entry stays in place;
// BuyB copies the item for this reason. Null means the code is absent or its entry is not an
// object.
const Json* itemOf(const std::string& code) {
  const Json& items = STORE::_storeItems();
  if (!items.is_object()) return nullptr;
  auto it = items.find(code);
  return it == items.end() || !it->is_object() ? nullptr : &*it;
}

bool isSpeedUp(const std::string& code) { return code.starts_with("SP"); }

std::int64_t numberAt(const Json& item, const char* key) {
  return item.contains(key) ? value::toInt64(value::toNumber(item[key])) : 0;
}
bool repeatable(const Json& item) { return item.contains("i") && value::truthy(item["i"]); }
// How many of the item are on record, read from the record's "q"; an unowned code or a record that
// is not an object counts as 0.
std::int64_t ownedCount(const std::string& code) {
  if (!STORE::owns(code)) return 0;
  const Json& r = STORE::_storeData()[code];
  return r.is_object() ? numberAt(r, "q") : 0;
}
// The shared static empty array lets callers take a reference whether or not the item has the
// list, so a missing list reads as one without entries.
const Json& listOf(const Json& item, const char* key) {
  static const Json kEmpty = Json::array();
  return item.contains(key) && item[key].is_array() ? item[key] : kEmpty;
}
// Only the first entry of "fbc_cost" decides whether the page takes the payment; later tiers are
// not looked at.
bool pagePaid(const Json& item) {
  const Json& l = listOf(item, "fbc_cost");
  return !l.empty() && value::toNumber(l[0]) > 0;
}
// Every tier of an item that is not repeatable has been bought.
bool soldOut(const std::string& code, const Json& item) {
  // Each entry of "c" is one tier. With three prices the item sells out at a count of 3, while an
  // owned item with no price list counts as sold out at once.
  return STORE::owns(code) && !repeatable(item) &&
         ownedCount(code) >= static_cast<std::int64_t>(listOf(item, "c").size());
}
// The list's first entry, or the entry of the next tier for an owned item that is not repeatable.
std::int64_t priceFrom(const std::string& code, const Json& item, const char* key) {
  // With prices [100, 200, 300] and one tier owned, k is 1 and the price is 200. An index past the
  // end gives 0, and repeatable items stay on the first entry.
  const Json& l = listOf(item, key);
  std::size_t k = 0;
  if (STORE::owns(code) && !repeatable(item)) k = static_cast<std::size_t>(std::max<std::int64_t>(0, ownedCount(code)));
  return k < l.size() ? value::toInt64(value::toNumber(l[k])) : 0;
}
// The amount an item gives where a count is needed: its quantity, 1 when missing or 0.
std::int64_t quantityOf(const Json& item) {
  const std::int64_t q = numberAt(item, "quantity");
  return q == 0 ? 1 : q;
}

// An unknown code is skipped; each one is logged once.
void unknownItem(const std::string& code) {
  static std::set<std::string> logged;
  if (logged.insert(code).second) LOGGER::Log("err", "STORE: no item " + code);
}

// --- immediate effects ---

template <class... Values>
void reportStat(const Values&... values) {
  LOGGER::Stat(Json::array({Json(values)...}));
}

// The caller has checked that the fourth character is '2' to '5', which keeps target inside kYard.
// Walls already at or above the target keep their level, though any build or upgrade in progress
// on them is completed too.
void upgradeWalls(const std::string& code) {
  const int target = code[3] - '0';
  for (BWALL* w : InstanceManager::getInstancesByClass<BWALL>()) {
    if (!w || !walls::standing(*w)) continue;  // a ruin stays as it is
    // Work under way is completed first, so the loop below raises a wall with no countdown left,
    // one level per Upgraded call.
    if (w->_countdownBuild.Get() > 0) w->Constructed();
    if (w->_countdownUpgrade.Get() > 0) w->Upgraded();
    while (w->_lvl.Get() < target) w->Upgraded();
  }
  static constexpr const char* kRealm[] = {"", "", "msg_wallsgranite", "msg_wallsforgedsteel"};
  static constexpr const char* kYard[] = {"", "", "msg_wallsstone", "msg_wallsmetal", "msg_wallsgold",
                                          "msg_wallsblackdiamond"};
  // The realm table ends at level 3, so a higher target there yields an empty key and no message.
  const char* key = BASE::isAshdeepMainYardOrOutpost() ? (target <= 3 ? kRealm[target] : "") : kYard[target];
  if (*key) GLOBAL::Message("<b>" + KEYS::Get(key) + "</b>");
}

// The third character picks the resource and the quantity was set by the last re-pricing. A
// quantity of 1000 funds 1000 and adds 300 points; both amounts are rounded up.
void resourcePack(const std::string& code, const Json& item) {
  const int resource = code[2] - '0';
  const double quantity = item.contains("quantity") ? value::toNumber(item["quantity"]) : 0;
  // The final 'I' sends the funds to the realm's resources only in build mode.
  const bool realm = GLOBAL::_loadmode() == "build" && code.back() == 'I';
  BASE::Fund(resource, std::ceil(quantity), false, nullptr, realm);
  BASE::PointsAdd(std::ceil(quantity * 0.3));
}

// Health decides, not a running repair: a damaged building is restored even when no repair has
// been started on it.
void repairAll() {
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) {
    if (!b || !(b->health() < b->maxHealth())) continue;
    b->Repaired();
  }
}

// SP4 falls to the default of 0 because speedUp treats it as finishing outright and needs no
// seconds.
std::int64_t speedUpSeconds(const std::string& code) {
  switch (code.size() >= 3 ? code[2] : '\0') {
    case '1': return 300;
    case '2': return 3600;
    case '3': return 7200;
    default: return 0;
  }
}

// A countdown shortened by the bought seconds; true when the work is finished by it.
bool shorten(SecNum& countdown, std::int64_t seconds, bool finishing) {
  // With 500 seconds left, a 300 second item leaves 200 and returns false; with 300 or fewer left
  // the countdown becomes 0 and the caller must complete the work.
  const std::int64_t left = countdown.Get() - seconds;
  if (left <= 0 || finishing) {
    countdown.Set(0);
    return true;
  }
  countdown.Set(static_cast<double>(left));
  return false;
}
// An end time moved earlier; a finishing item, or one past `floor`, puts it at `finished`.
bool moveEnd(std::int64_t& end, std::int64_t seconds, bool finishing, std::int64_t floor, std::int64_t finished) {
  // With an end of 1000, 300 seconds bought and a floor of 900, the end would be 700, so it
  // becomes `finished`. An end exactly on the floor is kept and reported as not done.
  end -= seconds;
  if (finishing || end < floor) {
    end = finished;
    return true;
  }
  return false;
}

// The first case that applies to the selected building's work.
void speedUp(BFOUNDATION& b, const std::string& code, std::int64_t price) {
  // The order of the cases below matches selectedWork in the pricing code, so the work that was
  // priced is the work that gets shortened. Each case ends in a return, which keeps one purchase
  // from touching two jobs.
  const std::int64_t seconds = speedUpSeconds(code);
  const bool finishing = code.size() >= 3 && code[2] == '4';
  const std::int64_t now = GLOBAL::Timestamp();
  if (b._repairing != 0) {
    const double left = b.getEstimatedRepairTimeRemaining();
    // Nothing left to repair finishes it (a division by no time would stall it).
    bool done = finishing || code.size() < 3 || code[2] == '1' || !(left > 0);
    if (!done) {
      // Repairs have no countdown to cut, so the bought time is turned into health. For 10000
      // maximum health and 7200 seconds left, the rate is ceil(1.39) = 2 per second, and SP2 adds
      // 2 * 3600 = 7200.
      b.health = b.health() + std::ceil(b.maxHealth() / left) * static_cast<double>(seconds);
      done = b.health() > b.maxHealth();
    }
    if (done) b.Repaired();
    reportStat(26, b._type, 0, done ? 1 : 0, price);
    return;
  }
  if (b._countdownBuild.Get() != 0) {
    const bool done = shorten(b._countdownBuild, seconds, finishing);
    if (done) {
      b.Constructed();
      b.Update();
    }
    reportStat(1, b._type, 0, done ? 1 : 0, price);
    return;
  }
  if (b._countdownUpgrade.Get() != 0) {
    const bool done = shorten(b._countdownUpgrade, seconds, finishing);
    if (done) {
      b.Upgraded();
      b.Update();
      reportStat(2, b._type, b._lvl.Get(), 1, price);
    } else {
      // The level is still the old one here, so 1 is added to report the level being worked
      // toward, as the finished case does after Upgraded.
      reportStat(2, b._type, b._lvl.Get() + 1, 0, price);
    }
    return;
  }
  if (b._countdownFortify.Get() != 0) {
    const bool done = shorten(b._countdownFortify, seconds, finishing);
    if (done) {
      b.Fortified();
      b.Update();
    }
    reportStat(67, b._type, b._lvl.Get() + (done ? 0 : 1), done ? 1 : 0, price);
    return;
  }
  if (b._type == 8 && !CREATURELOCKER::_unlocking().empty()) {
    const std::string id = CREATURELOCKER::_unlocking();
    Json& data = CREATURELOCKER::_lockerData();
    bool done = false;
    // Only a record whose "t" is 1 has its end moved; otherwise the purchase is still reported, as
    // not done.
    if (data.contains(id) && data[id].is_object() && numberAt(data[id], "t") == 1) {
      std::int64_t end = numberAt(data[id], "e");
      done = moveEnd(end, seconds, finishing, now, now);
      data[id]["e"] = end;
    }
    reportStat(3, CREATURELOCKER::kindNumber(id), 0, done ? 1 : 0, price);
    CREATURELOCKER::Update();
    return;
  }
  if (b._type == ACADEMY::ID && !ACADEMY::_monsterID().empty()) {
    const std::string id = ACADEMY::_monsterID();
    const auto& player = GLOBAL::player();
    if (player && player->m_upgrades.contains(id)) {
      AcademyRecord& r = player->m_upgrades.find(id)->second;
      std::int64_t end = r.time.value_or(0);
      // The finished end is one second ahead of the clock here and in the lab, while the locker
      // uses the current second itself.
      const bool done = moveEnd(end, seconds, finishing, now, now + 1);
      r.time = end;
      reportStat(4, CREATURELOCKER::kindNumber(id), r.level + (done ? 0 : 1), done ? 1 : 0, price);
    }
    ACADEMY::Update();
    return;
  }
  if (b._type == 116) {
    MONSTERLAB* lab = MONSTERLAB::lab();
    // A lab that is not powering anything is left alone and nothing is reported.
    if (!lab || !lab->powering()) return;
    const bool done = moveEnd(lab->_upgradeFinishTime, seconds, finishing, now, now + 1);
    reportStat(51, CREATURELOCKER::kindNumber(lab->_upgrading), lab->_upgradeLevel, done ? 1 : 0, price);
  }
}

// Handles only the effects that happen at the moment of purchase. A code that matches no branch
// does nothing here; timed and lasting effects come from the owned record when ProcessPurchases
// reads it.
void applyAtOnce(const std::string& code, const Json& item, bool fromInventory, std::int64_t price) {
  if (code == "BEW") {
    QUEUE::Spawn(1);
  } else if (code.size() >= 4 && code.starts_with("BLK") && code[3] >= '2' && code[3] <= '5') {
    upgradeWalls(code);
  } else if (code.size() >= 3 && code.starts_with("BR") && code[2] >= '1' && code[2] <= '4') {
    resourcePack(code, item);
  } else if (code.starts_with("HOD")) {
    if (fromInventory) reportStat(76, "overdriveused");
  } else if (isSpeedUp(code)) {
    // Without a selected building the speed-up has no target and changes nothing.
    if (BFOUNDATION* b = GLOBAL::_selectedBuilding()) speedUp(*b, code, price);
  } else if (code == "FIX") {
    repairAll();
  } else if (code == "HAMS") {
    if (const auto& player = GLOBAL::player()) player->healInstantAll();
  }
}

void recordPurchase(const std::string& code, const Json& item) {
  Json& owned = STORE::_storeData();
  if (!owned.is_object()) owned = Json::object();
  // A repeatable item adds its whole quantity to "q", whereas a tiered one adds 1, because "q" is
  // then the index of the next price.
  const std::int64_t step = repeatable(item) ? quantityOf(item) : 1;
  Json& r = owned[code];
  if (r.is_object()) {
    r["q"] = numberAt(r, "q") + step;
  } else {
    r = Json{{"q", step}};
  }
  // A timed item bought again restarts from now instead of adding to the time left: with du 3600
  // bought at 4000, the end is 7600 even if the old end was 5000.
  const std::int64_t du = numberAt(item, "du");
  if (du > 0) {
    const std::int64_t now = GLOBAL::Timestamp();
    r["s"] = now;
    r["e"] = now + du;
  }
}

// The quantity the save carries: the Radud paid for items the server prices from the yard,
// else the amount the item gives.
std::int64_t handedQuantity(const std::string& code, const Json& item, std::int64_t price) {
  // These codes have prices that Variables computes from the yard, so the amount paid has to
  // travel with the save.
  if (code.starts_with("BR") || code.starts_with("SP4") || code.starts_with("BLK") || code == "FIX" || code == "HAMS")
    return price;
  return quantityOf(item);
}

}  // namespace

std::function<void(Event*)> STORE::Buy(const std::string& code) {
  // The handler captures just the code and looks everything up at click time, so a row drawn
  // earlier still buys at the current price and against the current inventory.
  return [code](Event*) {
    // Checked before the inventory is touched, so a click during a pending purchase does not use
    // up a held item.
    if (BASE::purchasePending()) return;
    const Json* item = itemOf(code);
    if (!item) return unknownItem(code);
    if (soldOut(code, *item)) {
      GLOBAL::Message(KEYS::Get("str_prob_alreadyhave"));
      return;
    }
    // Page-paid items leave here and come back through SocialCreditPurchaseB, which calls BuyB
    // once the page reports success.
    if (pagePaid(*item)) return SocialCreditPurchase(code);
    const std::int64_t price = priceFrom(code, *item, "c");
    auto& inventory = _storeInventory();
    auto held = inventory.find(InventoryKey(code));
    // A held copy is used before any Radud is spent. Its entry is erased when the count reaches 0,
    // and BuyB is told not to charge.
    if (held != inventory.end() && held->second.Get() > 0) {
      held->second.Set(static_cast<double>(held->second.Get() - 1));
      if (held->second.Get() <= 0) inventory.erase(held);
      return BuyB(code, true);
    }
    if (BASE::_credits().Get() >= price) return BuyB(code);
    POPUPS::DisplayGetRadud();
  };
}

void STORE::BuyB(const std::string& code, bool fromInventory) {
  const Json* found = itemOf(code);
  if (!found) return unknownItem(code);
  const Json item = *found;  // the record is re-priced while the purchase applies
  const bool paidByPage = !fromInventory && pagePaid(item);
  // Taken once, before anything changes: recordPurchase raises the owned count, and asking again
  // afterwards would give the next tier's price.
  const std::int64_t price = priceFrom(code, item, paidByPage ? "fbc_cost" : "c");
  if (soldOut(code, item)) {
    GLOBAL::Message(KEYS::Get("str_prob_alreadyhave"));
    return;
  }
  // The save carries one purchase: a second one is refused before anything is charged or
  // applied, so no effect goes unrecorded.
  if (!paidByPage && price > 0 && BASE::purchasePending()) {
    GLOBAL::ErrorMessage(KEYS::Get("msg_err_purchase"), GLOBAL::ERROR_ORANGE_BOX_ONLY);
    return;
  }
  // BuyB does not compare the balance with the price; the click handler does that, so any other
  // caller that charges Radud must check first.
  if (!paidByPage && !fromInventory) BASE::_credits().Set(static_cast<double>(BASE::_credits().Get() - price));
  applyAtOnce(code, item, fromInventory, price);
  if (isSpeedUp(code)) QUESTS::Check();
  // The record has to exist before ProcessPurchases runs below, since the running effects are
  // computed from the records.
  recordPurchase(code, item);
  BASE::CalcResources();
  UI2::Update();
  ProcessPurchases();
  // Must follow ProcessPurchases, which has just set the new map width and height.
  if (code == "ENL" || code == "ENLI") MAP::swapBG(MAP::texture());
  // Resources are calculated a second time because ProcessPurchases has only now raised the
  // packing factor.
  if (code == "BIP") BASE::CalcResources();
  if (paidByPage) {
    BASE::Save(0, false, true);
  } else if (price > 0) {
    // An inventory item is handed over as a single use, with a speed-up code cut to its first
    // three characters; a Radud purchase carries the quantity from handedQuantity.
    if (fromInventory)
      BASE::Purchase(isSpeedUp(code) ? code.substr(0, 3) : code, 1, "store", true);
    else
      BASE::Purchase(code, handedQuantity(code, item, price), "store");
  } else {
    BASE::Save();
  }
  // Items with a truthy "a" close the store; for the others the current tab and page are drawn
  // again, which shows the new owned state.
  if (item.contains("a") && value::truthy(item["a"])) {
    state().tutorialBlock = false;
    Hide();
  } else {
    Switch(state().tab, state().page);
  }
  reportStat(13, code, price);
  if (!fromInventory) BuyC(code, price);
}

void STORE::BuyC(const std::string& code, std::int64_t price) {
  // Up to stage 200 of the tutorial no thank-you popup or message appears, and the planner is not
  // refreshed either.
  if (TUTORIAL::_stage() <= 200) return;
  if (code == "ENL" || code == "ENLI") PLANNER::Update();
  if (popup_purchase::shows(code)) {
    POPUPS::Push(popup_purchase::Create(code));
    return;
  }
  const Json* item = itemOf(code);
  // Items that close the store, and those that cost nothing, get no completion message. A missing
  // item would show an empty title.
  if (price > 0 && !(item && item->contains("a") && value::truthy((*item)["a"])))
    GLOBAL::Message(KEYS::Get("msg_purchase_complete", Json{{"v1", item ? item->value("t", Json("")) : Json("")}}));
}

}  // namespace qf
