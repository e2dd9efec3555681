// Re-pricing the store items whose price follows the yard: resource packs, the instant finish
// of the selected building, repairing everything, healing everything and the wall upgrades;
// with their titles and descriptions.
#include <array>
#include <optional>

#include "buildings/ACADEMY.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BWALL.hpp"
#include "buildings/Bunker.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/MONSTERLAB.hpp"
#include "player/Player.hpp"
#include "shell/HubText.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "shell/KEYS.hpp"
#include "store/STORE.hpp"
#include "store/WallUpgrade.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

// The item's record when the server's table holds it; re-pricing leaves absent codes alone.
Json* item(const std::string& code) {
  Json& items = STORE::_storeItems();
  if (!items.is_object()) return nullptr;
  auto it = items.find(code);
  return it == items.end() || !it->is_object() ? nullptr : &*it;
}

// The price is stored as a one-entry list because the buying code reads "c" as a list of tiers. An
// empty title or description keeps the text the item already has.
void price(const std::string& code, std::int64_t c, const std::string& title = {}, const std::string& desc = {}) {
  Json* i = item(code);
  if (!i) return;
  (*i)["c"] = Json::array({c});
  if (!title.empty()) (*i)["t"] = title;
  if (!desc.empty()) (*i)["d"] = desc;
}

void texts(const std::string& code, const std::string& titleKey, const std::string& descKey) {
  Json* i = item(code);
  if (!i) return;
  (*i)["t"] = KEYS::Get(titleKey);
  (*i)["d"] = KEYS::Get(descKey);
}

std::string number(double n) { return GLOBAL::FormatNumber(n); }

// The three packs of one resource, from its amount, capacity and name.
void pricePacks(int r, const std::string& suffix, double current, double cap, const std::string& name) {
  // Codes are built as BR, resource, size and suffix, so "BR23I" fills resource 2 in the realm;
  // resourcePack reads the resource back from the same position.
  const std::string stem = "BR" + std::to_string(r);
  for (int size = 1; size <= 3; ++size) {
    Json* i = item(stem + std::to_string(size) + suffix);
    if (!i) continue;
    const double amount = size == 1 ? cap * 0.1 : size == 2 ? cap * 0.5 : cap - current;
    // With 700 of 1000 held, the 10% pack reaches 800 and has room, the 50% pack would reach 1200
    // and has none, and the fill pack gives 300. A 10% or 50% pack that would land exactly on the
    // capacity also counts as having no room.
    const bool room = size == 3 ? cap > current : current + amount < cap;
    const std::string pct = size == 1 ? "str_top_10pct" : "str_top_50pct";
    if (size == 3) {
      (*i)["t"] = KEYS::Get("str_top_fill_label", Json{{"v1", name}});
      (*i)["d"] = room ? KEYS::Get("str_top_fill", Json{{"v1", number(amount)}, {"v2", name}})
                       : KEYS::Get("str_resourcesfull", Json{{"v1", name}});
    } else {
      (*i)["t"] = KEYS::Get("str_top_extra", Json{{"v1", number(amount)}, {"v2", name}});
      (*i)["d"] = room ? KEYS::Get(pct, Json{{"v1", name}, {"v2", name}, {"v3", number(current + amount)}})
                       : KEYS::Get(pct + "_noroom", Json{{"v1", name}});
    }
    (*i)["c"] = Json::array({room ? radud::resourceCost(amount) : 0});
    (*i)["quantity"] = room ? amount : 0.0;
  }
}

// A resource with no entry in the name list is still priced, with an empty name in its texts.
void pricePackSet(ResourceSet& set, const std::vector<std::string>& names, const std::string& suffix) {
  for (int r = 1; r <= 4; ++r) {
    const std::string name = r <= static_cast<int>(names.size()) ? hub::text(names[r - 1]) : std::string();
    pricePacks(r, suffix, static_cast<double>(set.get(r)), set.cap(r), name);
  }
}

// The seconds the selected building's work still takes, or none.
std::optional<double> selectedWork(BFOUNDATION& b) {
  // Countdowns already hold seconds left, while the locker, academy and lab store end times, so
  // now is subtracted for those three. The cases run in the same order as in speedUp; changing one
  // without the other would price one job and shorten another.
  const double now = static_cast<double>(GLOBAL::Timestamp());
  if (b._repairing != 0) return b.getEstimatedRepairTimeRemaining();
  if (b._countdownBuild.Get() > 0) return static_cast<double>(b._countdownBuild.Get());
  if (b._countdownUpgrade.Get() > 0) return static_cast<double>(b._countdownUpgrade.Get());
  if (b._countdownFortify.Get() > 0) return static_cast<double>(b._countdownFortify.Get());
  if (b._type == 8) {
    // Takes the first record whose "t" is 1 as the unlock in progress.
    for (const auto& [id, record] : CREATURELOCKER::_lockerData().items())
      if (record.is_object() && value::toInt64(record.value("t", Json(0))) == 1)
        return value::toNumber(record.value("e", Json(0))) - now;
    return std::nullopt;
  }
  if (b._type == ACADEMY::ID) {
    const auto& player = GLOBAL::player();
    const std::string& id = ACADEMY::_monsterID();
    if (!player || id.empty() || !player->m_upgrades.contains(id)) return std::nullopt;
    const auto& time = player->m_upgrades.find(id)->second.time;
    return time ? std::optional<double>(static_cast<double>(*time) - now) : std::nullopt;
  }
  if (b._type == 116) {
    MONSTERLAB* lab = MONSTERLAB::lab();
    if (lab && lab->powering()) return static_cast<double>(lab->_upgradeFinishTime) - now;
  }
  return std::nullopt;
}

void priceInstantFinish() {
  BFOUNDATION* b = GLOBAL::_selectedBuilding();
  if (!b) return;  // the last price stays for a caller that sets it itself
  const std::optional<double> left = selectedWork(*b);
  // With no work on the selected building the instant finish is priced at 0.
  price("SP4", left ? radud::timeCost(*left) : 0);
}

// Counts every building under repair but charges only for repairs with more than 300 seconds left.
// For 200, 400 and 1000 seconds the text says 3 and the price is timeCost(1400) + 20.
void priceRepairs(int& repairing) {
  repairing = 0;
  double longSeconds = 0;
  int longCount = 0;
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) {
    if (!b || b->_repairing == 0) continue;
    ++repairing;
    const double left = b->getEstimatedRepairTimeRemaining();
    if (left > 300) {
      longSeconds += left;
      ++longCount;
    }
  }
  price("FIX", radud::timeCost(longSeconds) + 10 * longCount, KEYS::Get("str_repairbdgs"),
        KEYS::Get("desc_repairbdgs", Json{{"v1", repairing}}));
}

// One kind's share of the healing price. Each kind is rated by itself and the results are added,
// so the total is a sum of healPart values, not healPart of the combined time.
std::int64_t kindPart(Player& player, const std::string& id) {
  const double resources = player.getResourceCostByID(id) - player.getResourceCostByID(id, true);
  const double seconds = player.getSecsTillDoneByID(id, true);
  return radud::healPart(resources, seconds, GLOBAL::ABTestHealingTimeRadudMod());
}

void priceHealAll() {
  const std::shared_ptr<Player> player = GLOBAL::player();
  if (!player) return;
  const int damaged = player->getNumDamagedCreeps();
  // With nobody damaged the item keeps its previous price and texts.
  if (damaged <= 0) return;
  price("HAMS", STORE::GetHealAllRadudCost(), KEYS::Get("str_healmons"),
        KEYS::Get("str_healmons_desc", Json{{"v1", damaged}}));
}

// Resources per wall from level n - 1 to n, for n = 2 .. 5 (the Radud are the server's too).
constexpr std::array<double, 4> kWallStepResources{10000, 100000, 200000, 400000};

void priceWalls(int target, const std::string& code, const std::string& descKey, const std::string& title) {
  std::int64_t radud = 0;
  double resources = 0;
  int raised = 0;
  for (BWALL* w : InstanceManager::getInstancesByClass<BWALL>()) {
    if (!w || !walls::standing(*w)) continue;  // the upgrade passes a ruin by
    // A level below 1 is treated as 1, so the first step is 2 and the index step - 2 never goes
    // negative.
    const int level = std::max<std::int64_t>(1, w->_lvl.Get());
    if (level >= target) continue;
    ++raised;
    radud += walls::upgradeRadud(level, target);
    // Raising a wall from level 1 to 3 adds 10000 + 100000 = 110000 resources. This sum only
    // appears in the description; the price is the Radud total from upgradeRadud.
    for (int step = level + 1; step <= target; ++step) resources += kWallStepResources[static_cast<std::size_t>(step - 2)];
  }
  price(code, radud, title, KEYS::Get(descKey, Json{{"v1", raised}, {"v2", number(resources)}}));
}

}  // namespace

// Also usable without a store refresh: it returns the cost and writes nothing to the item table.
// Without a player it is 0.
std::int64_t STORE::GetHealAllRadudCost() {
  const std::shared_ptr<Player> player = GLOBAL::player();
  if (!player) return 0;
  std::int64_t sum = 0;
  std::vector<std::string> kinds;
  // The ids are copied out first, so kindPart can query the player without the monster list being
  // walked at the same time.
  for (const MonsterData& entry : player->monsterList()) kinds.push_back(entry.m_creatureID);
  for (const std::string& id : kinds) sum += kindPart(*player, id);
  if (!BASE::isAshdeepMainYardOrOutpost())
    for (Bunker* bunker : InstanceManager::getInstancesByClass<Bunker>())
      if (bunker) sum += kindPart(*player, "B" + std::to_string(bunker->_id));
  return sum;
}

// Run this before showing or selling items whose price follows the yard, since buying takes price
// and quantity from the table as last written here.
void STORE::Variables() {
  rebuildLayout();
  const bool realm = BASE::isAshdeepMainYardOrOutpost();
  // In the realm the yard's own resources fill the codes ending in "I". In other yards they fill
  // the plain codes, and the line below prices the "I" packs from the second resource set.
  pricePackSet(BASE::_resources(), GLOBAL::_resourceNames(), realm ? "I" : "");
  if (!realm) pricePackSet(BASE::_iresources(), GLOBAL::iresourceNames(), "I");
  priceInstantFinish();
  // The count of buildings under repair is kept in the store's state as well as in the item's
  // text.
  priceRepairs(state().repairCount);
  priceHealAll();
  if (realm) {
    // Wall targets stop at 3 in the realm and at 5 elsewhere, the same limits as the message
    // tables in upgradeWalls.
    priceWalls(2, "BLK2I", "bi_wall_2_str_desc", hub::text("#bi_wall_2#"));
    priceWalls(3, "BLK3I", "bi_wall_3_str_desc", hub::text("#bi_wall_3#"));
    texts("EXHI", "store_exc_title", "store_exhi_desc");
  } else {
    priceWalls(2, "BLK2", "desc_stonewalls", KEYS::Get("str_stonewalls"));
    priceWalls(3, "BLK3", "desc_metalwalls", KEYS::Get("str_metalwalls"));
    priceWalls(4, "BLK4", "desc_goldwalls", KEYS::Get("str_goldwalls"));
    priceWalls(5, "BLK5", "desc_blackwalls", KEYS::Get("str_blackwalls"));
    texts("POD", "store_pod_title", "store_pod_desc");
    texts("EXH", "store_exh_title", "store_exh_desc");
  }
}

}  // namespace qf
