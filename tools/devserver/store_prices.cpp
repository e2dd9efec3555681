#include "store_prices.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "developed_yard.hpp"
#include "platform/core/value.hpp"
#include "store/RadudPrices.hpp"

namespace qf::dev {

namespace store_rules {

using Json = qf::json::Json;

// A field of a record, decoded when it was kept as JSON text.
Json fieldOf(const Json& record, const char* key) {
  if (!record.is_object() || !record.contains(key)) return Json();
  const Json& v = record[key];
  if (!v.is_string()) return v;
  try {
    return qf::json::decode(v.get<std::string>());
  } catch (const qf::json::DecodeError&) {
    return Json();
  }
}

double numberOf(const Json& record, const std::string& key, double fallback = 0) {
  if (!record.is_object() || !record.contains(key)) return fallback;
  const double v = qf::value::toNumber(record[key]);
  return std::isnan(v) ? fallback : v;
}

bool endsWithI(const std::string& code) { return !code.empty() && code.back() == 'I'; }

// --- resource packs ---

// "BR" + resource 1-4 + size 1-3, "I" for the realm's purse: the tenth of the cap, half of it,
// or what fills it; sold only while it fits (sizes 1 and 2 strictly below the cap).
std::optional<std::int64_t> packPrice(const std::string& code, const StoreYard& yard) {
  const bool realmPurse = endsWithI(code);
  if (code.size() != (realmPurse ? 5u : 4u)) return std::nullopt;
  const int r = code[2] - '0', size = code[3] - '0';
  if (r < 1 || r > 4 || size < 1 || size > 3) return std::nullopt;
  // A realm yard's own purse is the realm's; the main yard also keeps the realm's beside its own.
  if (yard.realmYard && !realmPurse) return std::nullopt;
  const Json purse = fieldOf(yard.stored, realmPurse && !yard.realmYard ? "iresources" : "resources");
  const std::string key = "r" + std::to_string(r);
  if (!purse.is_object() || !purse.contains(key + "max")) return std::nullopt;
  const double current = numberOf(purse, key), cap = numberOf(purse, key + "max");
  const double amount = size == 1 ? cap * 0.1 : size == 2 ? cap * 0.5 : cap - current;
  const bool room = size == 3 ? cap > current : current + amount < cap;
  if (!room) return std::nullopt;
  return qf::radud::resourceCost(amount);
}

// --- walls ---

constexpr int kWallTypes[] = {17, 18};
// Radud from level n - 1 to n, for n = 2 .. 5.
constexpr std::array<std::int64_t, 4> kWallSteps{3, 6, 10, 15};

bool isWall(const Json& b) {
  const int type = qf::value::toInt32(numberOf(b, "t"));
  return std::find(std::begin(kWallTypes), std::end(kWallTypes), type) != std::end(kWallTypes);
}

// "BLK" + level: every stored wall below the level, raised to it step by step. The main yard
// sells levels 2 to 5, a realm yard ("…I") 2 and 3.
std::optional<std::int64_t> wallPrice(const std::string& code, const StoreYard& yard) {
  const bool realmCode = endsWithI(code);
  if (realmCode != yard.realmYard || code.size() != (realmCode ? 5u : 4u)) return std::nullopt;
  const int target = code[3] - '0';
  if (target < 2 || target > (realmCode ? 3 : 5)) return std::nullopt;
  const Json buildings = fieldOf(yard.stored, "buildingdata");
  if (!buildings.is_object()) return std::nullopt;
  std::int64_t price = 0;
  int walls = 0;
  for (const auto& [id, b] : buildings.items()) {
    if (!isWall(b)) continue;
    const int level = std::max(1, qf::value::toInt32(numberOf(b, "l", 1)));
    if (level >= target) continue;
    ++walls;
    for (int step = level + 1; step <= target; ++step) price += kWallSteps[static_cast<std::size_t>(step - 2)];
  }
  if (walls == 0) return std::nullopt;
  return price;
}

// --- repairs ---

// Entry `level` (from 1) of a per-level list of a building record, 0 without one.
double atLevel(const Json& record, const char* list, int level) {
  if (!record.is_object() || !record.contains(list) || !record[list].is_array() || record[list].empty()) return 0;
  const Json& rows = record[list];
  const std::size_t at = std::min(static_cast<std::size_t>(std::max(1, level)), rows.size()) - 1;
  const double v = qf::value::toNumber(rows[at]);
  return std::isnan(v) ? 0 : v;
}

// The seconds a stored building's repair still takes, as the client estimates it: the health
// it lacks at the repair rate (its maximum over its repair time, at most an hour), after the
// repair has run since the save. None for a building of no known kind.
std::optional<double> repairLeft(const std::map<int, Json>& records, const Json& b, double elapsed) {
  auto it = records.find(qf::value::toInt32(numberOf(b, "t")));
  if (it == records.end()) return std::nullopt;
  const int level = qf::value::toInt32(numberOf(b, "l", 1));
  const double maximum = atLevel(it->second, "hp", level);
  const double seconds = std::min(3600.0, atLevel(it->second, "repairTime", level));
  if (!(seconds > 0) || !(maximum > 0)) return 0.0;
  const double rate = std::ceil(maximum / seconds);
  const double health = std::min(maximum, numberOf(b, "hp", maximum) + rate * elapsed);
  return std::max(0.0, std::trunc((maximum - health) / rate));
}

std::map<int, Json> recordsOf(const std::string& assetsDir, const StoreYard& yard) {
  return yard.realmYard ? realmRecords(assetsDir) : mainRecords(assetsDir);
}

double sinceSave(const StoreYard& yard) {
  return std::max(0.0, static_cast<double>(yard.now) - numberOf(yard.stored, "savetime", static_cast<double>(yard.now)));
}

// "FIX": the time price of the stored repairs longer than 300 s together, and 10 for each.
std::optional<std::int64_t> repairAllPrice(const std::string& assetsDir, const StoreYard& yard) {
  const Json buildings = fieldOf(yard.stored, "buildingdata");
  if (!buildings.is_object()) return std::nullopt;
  const std::map<int, Json> records = recordsOf(assetsDir, yard);
  const double elapsed = sinceSave(yard);
  double longSeconds = 0;
  int repairing = 0, longCount = 0;
  for (const auto& [id, b] : buildings.items()) {
    if (numberOf(b, "rE") <= 0) continue;
    const std::optional<double> left = repairLeft(records, b, elapsed);
    if (!left) return std::nullopt;  // a repair the server cannot time is not sold blind
    ++repairing;
    if (*left > 300) {
      longSeconds += *left;
      ++longCount;
    }
  }
  if (repairing == 0) return std::nullopt;
  return qf::radud::timeCost(longSeconds) + 10 * longCount;
}

// --- finishing the work the save ends ---

const Json& entryOf(const Json& records, const std::string& id) {
  static const Json none;
  if (!records.is_object()) return none;
  auto it = records.find(id);
  return it == records.end() ? none : *it;
}

// The seconds a stored building's work still took that the save's record of it no longer
// runs: its repair, build, upgrade or fortification (in the order the client picks them), or
// the lab's power-up. None when the save ends none of them.
std::optional<double> endedBuildingWork(const std::map<int, Json>& records, const Json& was, const Json& now,
                                        double elapsed, std::int64_t clock) {
  if (!now.is_object()) return std::nullopt;
  // A repair of a kind the server cannot time costs the most one can: its time is held to an hour.
  if (numberOf(was, "rE") > 0)
    return numberOf(now, "rE") <= 0 ? repairLeft(records, was, elapsed).value_or(3600) : std::optional<double>();
  for (const char* countdown : {"cB", "cU", "cF"})
    if (numberOf(was, countdown) > 0)
      return numberOf(now, countdown) <= 0 ? std::optional<double>(numberOf(was, countdown) - elapsed) : std::nullopt;
  // The lab's finish moves to a second from now when it is bought.
  const double finish = numberOf(was, "upt");
  if (finish > static_cast<double>(clock) + 1 && numberOf(now, "upt") <= static_cast<double>(clock) + 1)
    return finish - static_cast<double>(clock);
  return std::nullopt;
}

// The seconds of every piece of work the save ends before its time, or none when it ends none:
// the buildings' (each building runs one), the locker's unlock and the academy's training.
std::optional<std::vector<double>> endedWork(const std::string& assetsDir, const StoreYard& yard) {
  std::vector<double> ended;
  const double elapsed = sinceSave(yard);
  const double clock = static_cast<double>(yard.now);
  const Json before = fieldOf(yard.stored, "buildingdata");
  if (before.is_object() && yard.sent.buildingdata.is_object()) {
    const std::map<int, Json> records = recordsOf(assetsDir, yard);
    for (const auto& [id, was] : before.items())
      if (auto left = endedBuildingWork(records, was, entryOf(yard.sent.buildingdata, id), elapsed, yard.now))
        ended.push_back(*left);
  }
  // An unlock ends with its end at now (state 1) or the kind unlocked (state 2).
  const Json locker = fieldOf(yard.stored, "lockerdata");
  if (locker.is_object() && yard.sent.lockerdata.is_object())
    for (const auto& [id, was] : locker.items()) {
      const Json& now = entryOf(yard.sent.lockerdata, id);
      if (numberOf(was, "t") != 1 || numberOf(was, "e") <= clock || !now.is_object()) continue;
      if (numberOf(now, "t") == 2 || numberOf(now, "e") <= clock) ended.push_back(numberOf(was, "e") - clock);
    }
  // A training ends with its end a second from now.
  const Json academy = fieldOf(yard.stored, "academy");
  if (academy.is_object() && yard.sent.academy.is_object())
    for (const auto& [id, was] : academy.items()) {
      const Json& now = entryOf(yard.sent.academy, id);
      if (numberOf(was, "time") <= clock + 1 || !now.is_object()) continue;
      if (numberOf(now, "time") <= clock + 1) ended.push_back(numberOf(was, "time") - clock);
    }
  if (ended.empty()) return std::nullopt;
  return ended;
}

// "SP4": the time price of each piece of work the save ends (a forged save ending several pays
// for each).
std::optional<std::int64_t> finishPrice(const std::string& assetsDir, const StoreYard& yard) {
  const auto ended = endedWork(assetsDir, yard);
  if (!ended) return std::nullopt;
  std::int64_t price = 0;
  for (double seconds : *ended) price += qf::radud::timeCost(std::max(0.0, seconds));
  return price;
}

}  // namespace store_rules

std::optional<std::int64_t> yardStorePrice(const std::string& assetsDir, const std::string& code, const StoreYard& yard) {
  using namespace store_rules;
  if (code.rfind("BR", 0) == 0) return packPrice(code, yard);
  if (code.rfind("BLK", 0) == 0) return wallPrice(code, yard);
  if (code == "FIX") return repairAllPrice(assetsDir, yard);
  if (code.rfind("SP4", 0) == 0) return finishPrice(assetsDir, yard);
  return std::nullopt;
}

}  // namespace qf::dev
