#include "production_prices.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/core/value.hpp"
#include "siege_prices.hpp"

namespace qf::dev {

namespace {

using Json = qf::json::Json;

// The lab's power-up costs, [putty, hours] for levels 1 to 3, by kind.
const std::map<std::string, std::array<std::array<std::int64_t, 2>, 3>>& powerupCosts() {
  static const std::map<std::string, std::array<std::array<std::int64_t, 2>, 3>> table = {
      {"C3", {{{48000, 24}, {72000, 24}, {108000, 24}}}},
      {"C4", {{{96000, 30}, {128000, 30}, {144000, 30}}}},
      {"C7", {{{1000000, 32}, {1500000, 32}, {2000000, 32}}}},
      {"C8", {{{2000000, 36}, {3000000, 36}, {4500000, 36}}}},
      {"C5", {{{3560000, 48}, {4120000, 54}, {5120000, 60}}}},
      {"C9", {{{3000000, 48}, {4500000, 48}, {6000000, 48}}}},
      {"C11", {{{8000000, 72}, {12000000, 72}, {18000000, 72}}}},
      {"C12", {{{15000000, 144}, {22500000, 144}, {33750000, 144}}}},
      {"C13", {{{10000000, 96}, {15000000, 96}, {22500000, 96}}}},
      {"C14", {{{12000000, 120}, {18000000, 120}, {27000000, 120}}}},
  };
  return table;
}

const Json& productionEntryOf(const Json& records, const std::string& id) {
  static const Json none;
  if (!records.is_object()) return none;
  auto it = records.find(id);
  return it == records.end() ? none : *it;
}

double fieldOf(const Json& record, const char* key) {
  if (!record.is_object() || !record.contains(key)) return 0;
  const double v = qf::value::toNumber(record[key]);
  return std::isnan(v) ? 0 : v;
}

// "IUN": a kind the save holds unlocked that the stored locker had no entry for.
std::int64_t unlockPrice(const Json& table, const Json& stored, const Json& sent) {
  if (!sent.is_object()) return 0;
  for (const auto& [id, entry] : sent.items()) {
    if (fieldOf(entry, "t") != 2 || !productionEntryOf(stored, id).is_null() || !table.contains(id)) continue;
    const Json& row = table[id];
    return buyPrice(std::trunc(fieldOf(row, "resource")), std::trunc(fieldOf(row, "time")));
  }
  return 0;
}

// "ITR": a kind one level up in the save that the stored academy had not in training; the
// price of the step of its stored level.
std::int64_t trainingPrice(const Json& table, const Json& stored, const Json& sent) {
  if (!sent.is_object()) return 0;
  for (const auto& [id, record] : sent.items()) {
    const Json& before = productionEntryOf(stored, id);
    const double was = before.is_null() ? 1 : fieldOf(before, "level");
    if (fieldOf(record, "level") != was + 1 || fieldOf(before, "time") != 0 || !table.contains(id)) continue;
    const Json& steps = table[id].value("trainingCosts", Json::array());
    const std::size_t at = static_cast<std::size_t>(was) - 1;
    if (!steps.is_array() || at >= steps.size()) continue;
    return buyPrice(std::trunc(qf::value::toNumber(steps[at][0])), std::trunc(qf::value::toNumber(steps[at][1])));
  }
  return 0;
}

// "IPU": a kind whose power-up level the save raised, priced at each level it passed (the
// client buys one at a time, so a jump of two pays for both).
std::int64_t powerupPrice(const Json& stored, const Json& sent) {
  if (!sent.is_object()) return 0;
  for (const auto& [id, record] : sent.items()) {
    const int level = qf::value::toInt32(fieldOf(record, "powerup"));
    const int was = std::max(0, qf::value::toInt32(fieldOf(productionEntryOf(stored, id), "powerup")));
    auto costs = powerupCosts().find(id);
    if (level <= was || level < 1 || level > 3 || costs == powerupCosts().end()) continue;
    std::int64_t price = 0;
    for (int l = was + 1; l <= level; ++l) {
      const auto& [putty, hours] = costs->second[static_cast<std::size_t>(l - 1)];
      price += buyPrice(static_cast<double>(putty), static_cast<double>(hours * 3600), false);
    }
    return price;
  }
  return 0;
}

// A kind's hatch time at the level the stored academy holds for it (or for the kind it
// follows), as the hatcheries count it; 0 for a kind the table lacks.
double hatchTime(const Json& table, const Json& academy, const std::string& kind) {
  const std::string id = kind == "C100" ? "C12" : kind;
  if (!table.contains(id)) return 0;
  const Json& row = table[id];
  const std::string source = row.value("dependent", std::string());
  const Json& entry = productionEntryOf(academy, source.empty() ? id : source);
  const Json& times = row.contains("props") ? row["props"].value("cTime", Json::array()) : Json::array();
  if (!times.is_array() || times.empty()) return 0;
  const double level = std::max(1.0, entry.is_null() ? 1.0 : fieldOf(entry, "level"));
  const std::size_t at = std::min(static_cast<std::size_t>(level), times.size()) - 1;
  return std::max(0.0, qf::value::toNumber(times[at]));
}

// The hatching work a yard's hatcheries and control centre hold, in hatch seconds: each
// running monster by its countdown less `elapsed`, each queued one by its whole hatch time.
double hatchingWork(const Json& table, const Json& academy, const Json& buildings, double elapsed) {
  double work = 0;
  if (!buildings.is_object()) return work;
  for (const auto& [key, b] : buildings.items()) {
    const double type = fieldOf(b, "t");
    if (type != 13 && type != 16) continue;
    if (b.contains("rIP") && b["rIP"].is_string() && !b["rIP"].get<std::string>().empty())
      work += std::max(0.0, fieldOf(b, "rCP") - elapsed);
    const Json& queue = b.value("mq", Json::array());
    if (!queue.is_array()) continue;
    for (const Json& stack : queue) {
      if (!stack.is_array() || stack.size() < 2 || !stack[0].is_string()) continue;
      const double count = std::trunc(qf::value::toNumber(stack[1]));
      if (count > 0) work += hatchTime(table, academy, stack[0].get<std::string>()) * count;
    }
  }
  return work;
}

// "FQ": the hatching work the save no longer holds (finish-now delivered it), at four times
// the time price without free minutes, as the hatcheries price it.
std::int64_t finishQueuePrice(const Json& table, const Json& stored, const SentProduction& sent, std::int64_t now) {
  const Json& academy = productionEntryOf(stored, "academy");
  const double elapsed = std::max(0.0, static_cast<double>(now) - fieldOf(stored, "savetime"));
  const double before = hatchingWork(table, academy, productionEntryOf(stored, "buildingdata"), elapsed);
  const double after = hatchingWork(table, academy, sent.buildingdata, 0);
  return 4 * timePrice(std::max(0.0, std::trunc(before - after)), false);
}

}  // namespace

Json creatureTable(const std::string& assetsDir) {
  std::ifstream in(std::filesystem::path(assetsDir) / "creatures" / "creatures.json", std::ios::binary);
  if (!in) return Json::object();
  try {
    return qf::json::decode(std::string(std::istreambuf_iterator<char>(in), {}));
  } catch (const qf::json::DecodeError&) {
    return Json::object();
  }
}

std::optional<std::int64_t> productionPurchasePrice(const std::string& assetsDir, const std::string& itemCode,
                                                    const Json& stored, const SentProduction& sent, std::int64_t now) {
  if (itemCode == "FQ") return finishQueuePrice(creatureTable(assetsDir), stored, sent, now);
  if (itemCode == "IUN") return unlockPrice(creatureTable(assetsDir), productionEntryOf(stored, "lockerdata"), sent.lockerdata);
  if (itemCode == "ITR") return trainingPrice(creatureTable(assetsDir), productionEntryOf(stored, "academy"), sent.academy);
  if (itemCode == "IPU") return powerupPrice(productionEntryOf(stored, "academy"), sent.academy);
  return std::nullopt;
}

}  // namespace qf::dev
