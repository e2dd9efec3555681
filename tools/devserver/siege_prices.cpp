#include "siege_prices.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/core/value.hpp"
#include "store/RadudPrices.hpp"

namespace qf::dev {

namespace {

using Json = qf::json::Json;

constexpr int kSiegeFactoryType = 133;
constexpr int kSiegeLabType = 134;
constexpr int kTopWeaponLevel = 10;

// A member of an object, null where there is none.
const Json& memberOf(const Json& object, const char* key) {
  static const Json none;
  if (!object.is_object()) return none;
  auto it = object.find(key);
  return it == object.end() ? none : *it;
}

double numberIn(const Json& object, const std::string& key) {
  if (!object.is_object() || !object.contains(key)) return 0;
  const double v = qf::value::toNumber(object[key]);
  return std::isnan(v) ? 0 : v;
}

// The building record of the type in a yard's "buildingdata", or null.
Json buildingOfType(const Json& buildings, int type) {
  if (!buildings.is_object()) return Json();
  for (const auto& [key, b] : buildings.items())
    if (b.is_object() && qf::value::toInt32(numberIn(b, "t")) == type) return b;
  return Json();
}

// Weapon id -> seconds left of a building record's jobs as the client reads them at load
// (the older form holds end times on the clock of the save).
Json jobsOf(const Json& building, double savetime) {
  Json jobs = Json::object();
  if (!building.is_object()) return jobs;
  if (building.contains("unlockingWeapons") && !building["unlockingWeapons"].is_array()) {
    if (building["unlockingWeapons"].is_object())
      for (const auto& [id, end] : building["unlockingWeapons"].items())
        jobs[id] = qf::value::toNumber(end) - savetime;
    return jobs;
  }
  if (building.contains("unlockingWeapons2") && building["unlockingWeapons2"].is_object())
    for (const auto& [id, left] : building["unlockingWeapons2"].items()) jobs[id] = qf::value::toNumber(left);
  return jobs;
}

int levelOf(const Json& siege, const std::string& id) {
  if (!siege.is_object() || !siege.contains(id)) return 0;
  return std::clamp(qf::value::toInt32(numberIn(siege[id], "level")), 0, kTopWeaponLevel);
}

int quantityOf(const Json& siege, const std::string& id) {
  if (!siege.is_object() || !siege.contains(id)) return 0;
  return qf::value::toInt32(numberIn(siege[id], "quantity"));
}

struct JobCost {
  double resources[4] = {0, 0, 0, 0};
  double seconds = 0;
  bool exists = false;
};

// The cost of the weapon's job in that building at the weapon's level: the next level's
// upgrade in the lab, a build at the level in the factory.
JobCost jobCost(const Json& tables, const std::string& id, bool lab, int level) {
  JobCost out;
  if (!tables.is_object() || !tables.contains(id)) return out;
  const Json& rows = memberOf(tables[id], lab ? "upgradeCosts" : "buildCosts");
  const int index = lab ? level : level - 1;
  if (!rows.is_array() || index < 0 || index >= static_cast<int>(rows.size())) return out;
  const Json& row = rows[static_cast<std::size_t>(index)];
  for (std::size_t n = 0; n < 4; ++n) out.resources[n] = qf::value::toNumber(row.at(n));
  out.seconds = qf::value::toNumber(row.at(4));
  out.exists = true;
  return out;
}

// What the stored Ashdeep stock lacks of a job's resources, bought at once (no time part).
std::int64_t shortfallPrice(const JobCost& cost, const Json& stock) {
  double lack = 0;
  for (int n = 1; n <= 4; ++n)
    lack += std::max(cost.resources[n - 1] - numberIn(stock, "r" + std::to_string(n)), 0.0);
  return buyPrice(lack, 0);
}

// "BRAU" / "BRAB": the job the save starts in the building.
std::int64_t buyResourcesPrice(const Json& tables, const Json& stored, const SentYard& sent, bool lab) {
  const int type = lab ? kSiegeLabType : kSiegeFactoryType;
  const Json jobs = jobsOf(buildingOfType(sent.buildingdata, type), 0);
  if (jobs.empty()) return 0;
  const std::string id = jobs.begin().key();
  const JobCost cost = jobCost(tables, id, lab, levelOf(memberOf(stored, "siege"), id));
  return cost.exists ? shortfallPrice(cost, memberOf(stored, "iresources")) : 0;
}

// "IBSW": a job the stored yard ran and the save no longer holds, by the seconds left now;
// else a lab level or a factory weapon the save gained with no job, by the whole job.
std::int64_t instantFinishPrice(const Json& tables, const Json& stored, const SentYard& sent, std::int64_t now) {
  const double savetime = numberIn(stored, "savetime");
  const double elapsed = std::max(0.0, static_cast<double>(now) - savetime);
  for (bool lab : {true, false}) {
    const int type = lab ? kSiegeLabType : kSiegeFactoryType;
    const Json before = jobsOf(buildingOfType(memberOf(stored, "buildingdata"), type), savetime);
    const Json after = jobsOf(buildingOfType(sent.buildingdata, type), savetime);
    for (const auto& [id, left] : before.items())
      if (!after.contains(id)) return timePrice(std::max(0.0, qf::value::toNumber(left) - elapsed));
  }
  if (!sent.siege.is_object()) return 0;
  for (const auto& [id, weapon] : sent.siege.items()) {
    const int level = levelOf(memberOf(stored, "siege"), id);
    JobCost cost;
    if (levelOf(sent.siege, id) > level)
      cost = jobCost(tables, id, true, level);
    else if (quantityOf(sent.siege, id) > 0 && quantityOf(memberOf(stored, "siege"), id) <= 0)
      cost = jobCost(tables, id, false, level);
    if (!cost.exists) continue;
    const double resources = cost.resources[0] + cost.resources[1] + cost.resources[2] + cost.resources[3];
    return buyPrice(resources, cost.seconds);
  }
  return 0;
}

}  // namespace

std::int64_t timePrice(double seconds, bool freeShort) { return qf::radud::timeCost(seconds, freeShort); }

std::int64_t buyPrice(double resources, double seconds, bool freeShort) {
  return qf::radud::timeCost(seconds, freeShort) + qf::radud::resourceCost(resources);
}

Json siegeWeaponTables(const std::string& assetsDir) {
  std::ifstream in(assetsDir + "/siege/siege_weapons.json", std::ios::binary);
  if (!in) return Json::object();
  try {
    return qf::json::decode(std::string(std::istreambuf_iterator<char>(in), {}));
  } catch (const qf::json::DecodeError&) {
    return Json::object();
  }
}

std::optional<std::int64_t> siegePurchasePrice(const std::string& assetsDir, const std::string& itemCode,
                                               const Json& stored, const SentYard& sent, std::int64_t now) {
  if (itemCode != "BRAU" && itemCode != "BRAB" && itemCode != "IBSW") return std::nullopt;
  const Json tables = siegeWeaponTables(assetsDir);
  if (itemCode == "IBSW") return instantFinishPrice(tables, stored, sent, now);
  return buyResourcesPrice(tables, stored, sent, itemCode == "BRAU");
}

}  // namespace qf::dev
