/*
 * Works out what outposts yield per resource, pays it to the player over elapsed time and prepares
 * the records for saving. On load, updateLoadData reduces each outpost's entry to four rates and
 * adds them to the totals it is given. autobank then pays from BASE's totals in map room 2, or
 * from a yard buff in map room 3. On save, updateSaveData copies the processed records and, on an
 * outpost, replaces that outpost's own share with fresh rates. The totals and the processed
 * records have to change together, because a later update subtracts the recorded share from the
 * total.
 */
#include "buildings/autobanking/AutoBankManager.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "baseBuffs/BaseBuffHandler.hpp"
#include "baseBuffs/buffs/YardBuffs.hpp"
#include "buildings/BRESOURCE.hpp"
#include "catalogue/building_props.hpp"
#include "catalogue/catalogue.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGGER.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;

namespace {

std::string rkey(int r) { return "r" + std::to_string(r); }

double altitude() { return static_cast<double>(GLOBAL::_averageAltitude().Get()); }

// A whole number of an object's key; 0 when absent or unreadable.
double whole(const Json& o, const std::string& key) {
  if (!o.is_object()) return 0;
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return 0;
  const double v = value::toNumber(*it);
  return std::isfinite(v) ? std::trunc(v) : 0;
}

Json zeroRecord() { return Json{{"r1", 0}, {"r2", 0}, {"r3", 0}, {"r4", 0}}; }

// Keeps just the numbered resource keys: anything else in the record is dropped, and a missing
// resource becomes 0.
Json incomeRecord(const Json& from) {
  Json out = Json::object();
  for (int r = 1; r < AutoBankManager::k_MAX_RESOURCES; ++r) out[rkey(r)] = whole(from, rkey(r));
  return out;
}

// Levels count from 1, so level 1 reads the first entry. Level 0 or one past the table gives none,
// which the callers turn into 0.
std::optional<int> produceAt(const catalogue::BuildingProps* props, std::int64_t level) {
  if (!props || !props->produce || level < 1 || level > static_cast<std::int64_t>(props->produce->size()))
    return std::nullopt;
  return (*props->produce)[static_cast<std::size_t>(level - 1)];
}

// The boost still counts in the very second it ends. A power of 0 counts as no boost, so autobank
// multiplies by 1 and not by 0.
bool boostRunning() {
  return GLOBAL::_harvesterOverdrive() >= GLOBAL::Timestamp() &&
         GLOBAL::_harvesterOverdrivePower().Get() != 0;
}

}  // namespace

AutoBankManager::AutoBankManager(const Token* token) {
  if (!token) throw std::logic_error("AutoBankManager is a static class not to be instantiated");
}

// Each harvester yields its production times the average altitude over the cell height, cut to a
// whole number and at least 1. Production 10 at altitude 100 gives 20 on height 50, 3 on height
// 300 and 1 on height 5000.
Json AutoBankManager::outpostListIncome(Json& entry) {
  Json income = zeroRecord();
  if (!entry.is_object()) return income;
  double height = whole(entry, "height");
  if (height == 0) height = 100;
  // The entry itself is changed here: with the height gone, the loop meets the building records.
  // The caller overwrites the entry with the result afterwards.
  entry.erase("height");
  for (const auto& [k, b] : entry.items()) {
    (void)k;
    if (!b.is_object()) continue;
    const double type = whole(b, "t");
    if (type < 1 || type > 4) continue;
    double level = whole(b, "l");
    if (level == 0) level = 1;
    const catalogue::BuildingProps* props =
        GLOBAL::catalogue().record(catalogue::Table::Outpost, static_cast<int>(type));
    const double p = produceAt(props, static_cast<std::int64_t>(level)).value_or(0);
    const std::string key = rkey(static_cast<int>(type));
    income[key] = value::toNumber(income[key]) + std::max(std::trunc(p * altitude() / height), 1.0);
  }
  return income;
}

// Returns the time from which income is owed. The totals are added to whatever gip already holds,
// so a second call on the same set would count the outposts twice.
std::int64_t AutoBankManager::updateLoadData(Json& raw, ResourceSet& gip, Json& processed,
                                             std::int64_t lastProcessed, std::int64_t lastStart) {
  s_logCounter() = 10;
  if (!raw.is_object()) return lastStart;
  // The home yard's own entry is taken out first so that it is not summed as an outpost.
  raw.erase(k_OPKEY_BASE + value::numberToText(GLOBAL::_homeBaseID()));
  std::int64_t start = lastProcessed;
  // A time stored in the data wins over the caller's. It is erased because the loop below would
  // otherwise take it for an outpost.
  if (const double t = whole(raw, k_OPKEY_TIME); t != 0) {
    start = value::toInt64(t);
    raw.erase(k_OPKEY_TIME);
  }
  const std::int64_t now = GLOBAL::Timestamp();
  // Income reaches back at most kIncomeWindow, however long the absence was.
  if (now - start > kIncomeWindow) start = now - kIncomeWindow;

  const std::string& mode = GLOBAL::mode();
  if (mode == "build" || mode == "attack") {
    for (auto& [key, entry] : raw.items()) {
      if (entry.is_string()) break;  // what follows a text is not read
      Json income;
      // An entry with the twigs key already holds rates and is only tidied; any other is a
      // building list, replaced in raw by its computed rates.
      if (entry.is_object() && entry.contains(k_OPKEY_TWIGS)) {
        income = incomeRecord(entry);
      } else {
        income = outpostListIncome(entry);
        entry = income;
      }
      processed[key] = income;
      for (int r = 1; r < k_MAX_RESOURCES; ++r) gip.amount(r).Add(value::toNumber(income[rkey(r)]));
    }
    processed[k_OPKEY_TIME] = start;
  }
  return start;
}

// A negative time pays nothing. The log counter drops by one on each call, so short ticks are
// logged about once in ten calls.
void AutoBankManager::autobank(int seconds, bool log) {
  ++state().autobankCalls;
  state().lastSeconds = seconds;
  const MapRoomManager& maps = MapRoomManager::instance();
  const double span = std::max(0, seconds);
  if (maps.isInMapRoom2()) {
    const double power = boostRunning() ? static_cast<double>(GLOBAL::_harvesterOverdrivePower().Get()) : 1;
    std::array<double, k_MAX_RESOURCES> funded{};
    double total = 0;
    for (int r = 1; r < k_MAX_RESOURCES; ++r) {
      const double income = static_cast<double>(BASE::_GIP().get(r));
      if (income == 0) continue;
      // Rates are per ten seconds: an income of 50 over 60 seconds without a boost asks for 300.
      // Logs and points use what Fund returns, not what was asked.
      funded[static_cast<std::size_t>(r)] =
          BASE::Fund(r, income * power * span / 10, false, nullptr, false, false);
      total += funded[static_cast<std::size_t>(r)];
    }
    // A span over ten seconds is logged at once with its true amount. A short tick stands for ten
    // like it, so 5 funded is logged as 50.
    if (seconds > 10 || s_logCounter() == 0) {
      for (int r = 1; r < k_MAX_RESOURCES; ++r)
        if (const double f = funded[static_cast<std::size_t>(r)]; f > 0)
          LOGGER::Stat(Json::array({96, r, f * (seconds > 10 ? 1 : 10)}));
      s_logCounter() = 10;
    }
    // Points are rounded up: 100 funded gives 37.5, so 38 points.
    if (total > 0) BASE::PointsAdd(std::ceil(total * 0.375));
  } else if (maps.isInMapRoom3()) {
    if (const BaseBuff* buff = BaseBuffHandler::instance().getBuffByName(AutoBankBaseBuff::k_NAME)) {
      const bool logging = log || s_logCounter() == 0;
      // The buff's value is per second, without the division by ten used above, and each resource
      // gets the full amount: 5 over 60 seconds pays 300 of each.
      const double amount = buff->getValue() * span;
      for (int r = 1; r < k_MAX_RESOURCES; ++r) {
        BASE::Fund(r, amount, false, nullptr, false, false);
        if (logging && amount != 0) LOGGER::Stat(Json::array({96, r, amount}));
      }
      if (logging) s_logCounter() = 10;
    }
  }
  --s_logCounter();
}

void AutoBankManager::setLocalGIP(Json& out) {
  const Json& processed = BASE::_processedGIP();
  if (!processed.is_object()) return;
  // In map room 3 only the time is written, and only if the processed data has one.
  if (MapRoomManager::instance().isInMapRoom3()) {
    if (processed.contains(k_OPKEY_TIME)) out[k_OPKEY_TIME] = GLOBAL::Timestamp();
    return;
  }
  for (const auto& [key, v] : processed.items()) {
    if (key == k_OPKEY_TIME) {
      // An attack on an outpost leaves the owner's start time where it was.
      const bool keep = (GLOBAL::mode() == "attack" && BASE::isOutpost()) || BASE::isMainYardAshdeepOnly();
      out[k_OPKEY_TIME] = keep ? BASE::_lastProcessedGIP() : GLOBAL::Timestamp();
    } else {
      out[key] = incomeRecord(v);
    }
  }
}

Json AutoBankManager::updateSaveData() {
  Json out = Json::object();
  // The stored records go in first, so the fresh rates for the current outpost overwrite its older
  // copy.
  setLocalGIP(out);
  const MapRoomManager& maps = MapRoomManager::instance();
  if (maps.isInMapRoom2()) return updateBuildingResources(out);
  if (maps.isInMapRoom3()) return BASE::resourceCells();
  return nullptr;
}

Json& AutoBankManager::updateBuildingResources(Json& out) {
  if (!MapRoomManager::instance().isInMapRoom2() || !BASE::isOutpost()) return out;
  Json rates = zeroRecord();
  IMapRoomCell* cell = GLOBAL::_currentCell();
  const double height = cell ? cell->cellHeight() : 0;
  for (BRESOURCE* h : InstanceManager::getInstancesByClass<BRESOURCE>()) {
    if (!h || h->_type < 1 || h->_type > 4 || !(h->health() > 0)) continue;
    // A harvester being upgraded already counts at its next level: level 3 under upgrade is rated
    // as 4. Past the end of the table production is 0, and the minimum of 1 applies.
    const std::int64_t level = h->_lvl.Get() + (h->_countdownUpgrade.Get() > 0 ? 1 : 0);
    const double p = produceAt(h->_buildingProps, level).value_or(0);
    // A cell without a height gives 1 per harvester.
    const double income = height == 0 ? 1 : std::max(std::trunc(p * altitude() / height), 1.0);
    const std::string key = rkey(h->_type);
    rates[key] = value::toNumber(rates[key]) + income;
  }
  const std::string key = k_OPKEY_BASE + std::to_string(BASE::_baseID());
  Json& processed = BASE::_processedGIP();
  if (!processed.is_object()) processed = Json::object();
  Json& raw = BASE::_rawGIP();
  if (!raw.is_object()) raw = Json::object();
  // The old share must leave the total before its record is overwritten. Going from 20 to 25 then
  // raises the total by 5 instead of 25.
  if (processed.contains(key))
    for (int r = 1; r < k_MAX_RESOURCES; ++r) BASE::_GIP().amount(r).Add(-whole(processed[key], rkey(r)));
  processed[key] = rates;
  raw[key] = rates;
  for (int r = 1; r < k_MAX_RESOURCES; ++r) BASE::_GIP().amount(r).Add(value::toNumber(rates[rkey(r)]));
  out[key] = rates;
  return out;
}

// The cell keys are themselves times written as text; the largest is returned. Keys that give no
// finite number are passed over, and 0 means none was found.
std::int64_t AutoBankManager::lastMapRoom3Time() {
  const Json& cells = BASE::resourceCells();
  std::int64_t best = 0;
  if (!cells.is_object()) return 0;
  for (const auto& [key, v] : cells.items()) {
    (void)v;
    const double t = std::trunc(value::toNumber(Json(key)));
    if (std::isfinite(t) && t > static_cast<double>(best)) best = value::toInt64(t);
  }
  return best;
}

}  // namespace qf
