#include "building_prices.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "developed_yard.hpp"
#include "platform/core/value.hpp"
#include "siege_prices.hpp"

namespace qf::dev {

namespace {

using Json = qf::json::Json;
using Amounts = std::array<double, 4>;

double numberIn(const Json& object, const std::string& key, double fallback = 0) {
  if (!object.is_object() || !object.contains(key)) return fallback;
  const double v = qf::value::toNumber(object[key]);
  return std::isnan(v) ? fallback : v;
}

struct Step {
  Amounts resources{};
  double seconds = 0;
};

// Row `index` of a record's cost list ("costs" or "fortify_costs"), or none.
std::optional<Step> stepOf(const std::map<int, Json>& records, int type, const char* list, int index) {
  auto it = records.find(type);
  if (it == records.end() || !it->second.contains(list) || !it->second[list].is_array()) return std::nullopt;
  const Json& rows = it->second[list];
  if (index < 0 || index >= static_cast<int>(rows.size())) return std::nullopt;
  Step s;
  for (int n = 1; n <= 4; ++n) s.resources[static_cast<std::size_t>(n - 1)] = numberIn(rows[static_cast<std::size_t>(index)], "r" + std::to_string(n));
  s.seconds = numberIn(rows[static_cast<std::size_t>(index)], "time");
  return s;
}

// What the client charges to finish a step at once: the first three resources' price and the
// time's (free up to 300 s), times 0.95, cut.
std::int64_t instantPrice(const Step& s) {
  const double resources = s.resources[0] + s.resources[1] + s.resources[2];
  const double seconds = s.seconds <= 300 ? 0 : s.seconds;
  return static_cast<std::int64_t>(std::trunc(static_cast<double>(buyPrice(resources, seconds)) * 0.95));
}

// The building steps a save shows, by kind.
struct Changes {
  std::vector<Step> started;  // upgrades, fortifications and constructions begun
  std::optional<Step> upgradedAtOnce, fortifiedAtOnce, builtAtOnce;
  // A new building still counting down: the instant road saves its purchase before the
  // building is finished, so that save shows it begun.
  std::optional<Step> placed;
};

Changes changesOf(const std::map<int, Json>& records, const Json& before, const Json& after) {
  Changes out;
  if (!after.is_object()) return out;
  for (const auto& [id, now] : after.items()) {
    if (!now.is_object()) continue;
    const int type = qf::value::toInt32(numberIn(now, "t"));
    const bool known = before.is_object() && before.contains(id) && before[id].is_object();
    if (!known) {
      const std::optional<Step> first = stepOf(records, type, "costs", 0);
      if (!first) continue;
      if (numberIn(now, "cB") > 0) {
        out.started.push_back(*first);
        if (!out.placed) out.placed = first;
      } else
        out.builtAtOnce = first;
      continue;
    }
    const Json& was = before[id];
    const int level = qf::value::toInt32(numberIn(was, "l", 1));
    const int fort = qf::value::toInt32(numberIn(was, "fort"));
    if (numberIn(now, "cU") > 0 && numberIn(was, "cU") <= 0) {
      if (auto s = stepOf(records, type, "costs", level)) out.started.push_back(*s);
    } else if (numberIn(now, "l", 1) > level) {
      out.upgradedAtOnce = stepOf(records, type, "costs", level);
    }
    if (numberIn(now, "cF") > 0 && numberIn(was, "cF") <= 0) {
      if (auto s = stepOf(records, type, "fortify_costs", fort)) out.started.push_back(*s);
    } else if (numberIn(now, "fort") > fort) {
      out.fortifiedAtOnce = stepOf(records, type, "fortify_costs", fort);
    }
  }
  return out;
}

// "BRTOPUP": what the stored stock lacks of the steps begun; with none begun (the building
// refused the step after the purchase), the resources the save adds.
std::optional<std::int64_t> topoffPrice(const Changes& changes, const Json& stock, const Json& sent) {
  double lack = 0;
  if (!changes.started.empty()) {
    Amounts need{};
    for (const Step& s : changes.started)
      for (std::size_t n = 0; n < 4; ++n) need[n] += s.resources[n];
    for (std::size_t n = 0; n < 4; ++n) lack += std::max(0.0, need[n] - numberIn(stock, "r" + std::to_string(n + 1)));
    return buyPrice(lack, 0);
  }
  for (int n = 1; n <= 4; ++n) lack += std::max(0.0, numberIn(sent, "r" + std::to_string(n)));
  if (lack <= 0) return std::nullopt;
  return buyPrice(lack, 0);
}

}  // namespace

bool buildingRoadCode(const std::string& itemCode) {
  return itemCode == "BRTOPUP" || itemCode == "IU" || itemCode == "IF" || itemCode == "IB";
}

std::optional<std::int64_t> buildingPurchasePrice(const std::string& assetsDir, const std::string& itemCode,
                                                  const Json& stored, const Json& sentBuildings,
                                                  const Json& sentResources, BuildingTable table) {
  if (!buildingRoadCode(itemCode)) return std::nullopt;
  const std::map<int, Json> records = table == BuildingTable::Outpost ? outpostRecords(assetsDir)
                                      : table == BuildingTable::Realm ? realmRecords(assetsDir)
                                                                      : mainRecords(assetsDir);
  const Json before = stored.is_object() && stored.contains("buildingdata") ? stored["buildingdata"] : Json();
  const Changes changes = changesOf(records, before, sentBuildings);
  if (itemCode == "BRTOPUP")
    return topoffPrice(changes, stored.is_object() && stored.contains("resources") ? stored["resources"] : Json(),
                       sentResources);
  if (itemCode == "IU" && changes.upgradedAtOnce) return instantPrice(*changes.upgradedAtOnce);
  if (itemCode == "IF" && changes.fortifiedAtOnce) return instantPrice(*changes.fortifiedAtOnce);
  // The build window never asks less than 5 for an instant build.
  const std::optional<Step>& built = changes.builtAtOnce ? changes.builtAtOnce : changes.placed;
  if (itemCode == "IB" && built) return std::max<std::int64_t>(5, instantPrice(*built));
  return std::nullopt;
}

}  // namespace qf::dev
