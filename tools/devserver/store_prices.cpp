#include "store_prices.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "developed_yard.hpp"
#include "platform/core/value.hpp"
#include "store/RadudPrices.hpp"
#include "store/WallUpgrade.hpp"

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

// A field the save sends, null when it sends none.
Json sentField(const StoreYard& yard, const char* name) {
  return yard.sentFields.is_object() && yard.sentFields.contains(name) ? yard.sentFields[name] : Json();
}

// --- resource packs ---

// "BR" + resource 1-4 + size 1-3, "I" for the realm's purse: the tenth of the cap, half of it,
// or what fills it; sold only while it fits (sizes 1 and 2 strictly below the cap).
// The purse is the one the client priced the pack on: the stored one after the resource
// changes the save brings, which also hold the pack itself (the client adds it before it
// saves). A save that sends no changes of the purse is priced on the stored one.
// `harvested`: the most the purse can have gained since the stored save, when the server can
// tell it; a fill named below what the purse could have lacked then is refused.
std::optional<std::int64_t> packPrice(const std::string& code, const StoreYard& yard, std::optional<double> harvested) {
  const bool realmPurse = endsWithI(code);
  if (code.size() != (realmPurse ? 5u : 4u)) return std::nullopt;
  const int r = code[2] - '0', size = code[3] - '0';
  if (r < 1 || r > 4 || size < 1 || size > 3) return std::nullopt;
  // A realm yard's own purse is the realm's; the main yard also keeps the realm's beside its own.
  if (yard.realmYard && !realmPurse) return std::nullopt;
  const char* field = realmPurse && !yard.realmYard ? "iresources" : "resources";
  const Json purse = fieldOf(yard.stored, field);
  const Json sent = sentField(yard, field);
  const std::string key = "r" + std::to_string(r);
  const bool capSent = sent.is_object() && sent.contains(key + "max");
  if (!capSent && !(purse.is_object() && purse.contains(key + "max"))) return std::nullopt;
  const double cap = numberOf(capSent ? sent : purse, key + "max");
  const double stored = numberOf(purse, key);
  const bool changes = sent.is_object() && sent.contains(key) && sent[key].is_number();
  const double after = stored + (changes ? numberOf(sent, key) : 0);
  if (size == 3) {
    // What fills the purse leaves no trace of what it held before: the save that fills it is
    // charged the fill price it names, when the purse could have needed that much.
    if (changes && after >= std::floor(cap) && cap > 0) {
      const std::int64_t asked = yard.asked;
      const std::int64_t least =
          harvested ? qf::radud::resourceCost(cap - std::min(cap, stored + *harvested)) : std::int64_t{1};
      if (asked >= std::max<std::int64_t>(1, least) && asked <= qf::radud::resourceCost(cap)) return asked;
      return std::nullopt;
    }
    const double current = after;
    if (!(cap > current)) return std::nullopt;
    return qf::radud::resourceCost(cap - current);
  }
  const double amount = size == 1 ? cap * 0.1 : cap * 0.5;
  // The pack's own amount, as the client adds it (whole, held to the cap), out of the changes.
  const double current = changes ? after - std::ceil(amount) : after;
  if (!(current + amount < cap)) return std::nullopt;
  return qf::radud::resourceCost(amount);
}

// The record under an id, or null.
const Json& entryOf(const Json& records, const std::string& id) {
  static const Json none;
  if (!records.is_object()) return none;
  auto it = records.find(id);
  return it == records.end() ? none : *it;
}

// --- walls ---

bool isWall(const Json& b) {
  const int type = qf::value::toInt32(numberOf(b, "t"));
  return type == 17 || type == 18;
}

double sinceSave(const StoreYard& yard);

// The id a building record is known by: its "id", else its key.
std::string idOf(const std::string& key, const Json& record) {
  return record.is_object() && record.contains("id") ? qf::value::toText(record["id"]) : key;
}

// Whether a wall as the save leaves it is one the upgrade raises, by the client's rule: its
// health as the client loads it (the yard's damaged-health list over the record's "hp", the
// save's list over the stored one; no health is full health) and its repair ("rE").
bool standingWall(const StoreYard& yard, const std::string& id, const Json& record) {
  const Json sentHealth = sentField(yard, "buildinghealthdata");
  const Json health = sentHealth.is_object() ? sentHealth : fieldOf(yard.stored, "buildinghealthdata");
  double hp = 1;
  if (health.is_object() && health.contains(id))
    hp = numberOf(health, id, 1);
  else if (record.is_object() && record.contains("hp"))
    hp = numberOf(record, "hp", 1);
  return qf::walls::standing(hp, numberOf(record, "rE") > 0);
}

// The level the client holds a stored wall at: an old block record (type 18) loads as a
// level-2 wooden block.
std::int64_t wallLevel(const Json& b) {
  if (qf::value::toInt32(numberOf(b, "t")) == 18) return 2;
  return std::max(1, qf::value::toInt32(numberOf(b, "l", 1)));
}

// "BLK" + level: every wall below the level that the save leaves standing, raised to it step
// by step; the main yard sells levels 2 to 5, a realm yard ("…I") 2 and 3. The walls are the
// stored ones at their stored levels, less those the save no longer holds (recycled since),
// with those it brings that were never stored (placed since, at level 1). A stored wall's
// upgrade whose time has run out since that save may have ended for the client, a level up:
// the client's price then lies between the two, and the one it names there is taken.
std::optional<std::int64_t> wallPrice(const std::string& code, const StoreYard& yard) {
  const bool realmCode = endsWithI(code);
  if (realmCode != yard.realmYard || code.size() != (realmCode ? 5u : 4u)) return std::nullopt;
  const int target = code[3] - '0';
  if (target < 2 || target > (realmCode ? 3 : 5)) return std::nullopt;
  const Json buildings = fieldOf(yard.stored, "buildingdata");
  if (!buildings.is_object()) return std::nullopt;
  const Json& sent = yard.sent.buildingdata;
  std::map<std::string, const Json*> sentById;
  if (sent.is_object())
    for (const auto& [key, b] : sent.items()) sentById[idOf(key, b)] = &b;

  // The client's clock may run a second ahead of the server's.
  const double elapsed = sinceSave(yard) + 1;
  std::int64_t most = 0, least = 0;
  int walls = 0;
  const auto count = [&](std::int64_t level, std::int64_t ended) {
    if (level >= target) return;
    ++walls;
    most += qf::walls::upgradeRadud(level, target);
    least += qf::walls::upgradeRadud(ended, target);
  };
  std::set<std::string> stored;
  for (const auto& [key, b] : buildings.items()) {
    if (!isWall(b)) continue;
    const std::string id = idOf(key, b);
    stored.insert(id);
    const auto now = sentById.find(id);
    if (sent.is_object() && now == sentById.end()) continue;  // recycled since
    if (!standingWall(yard, id, sent.is_object() ? *now->second : b)) continue;
    const std::int64_t level = wallLevel(b);
    const double upgrade = numberOf(b, "cU");
    count(level, upgrade > 0 && upgrade <= elapsed ? level + 1 : level);
  }
  for (const auto& [id, b] : sentById)
    if (isWall(*b) && !stored.contains(id) && standingWall(yard, id, *b)) count(1, 1);
  if (walls == 0) return std::nullopt;
  if (least == most) return most;
  if (yard.asked >= least && yard.asked <= most) return yard.asked;
  return std::nullopt;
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

// The most the main yard's harvesters of resource r (their type is r) could have brought into
// the purse since the stored save: all each can hold, and what it has made since.
double harvestSinceSave(const std::string& assetsDir, const StoreYard& yard, int r) {
  const Json buildings = fieldOf(yard.stored, "buildingdata");
  const std::map<int, Json> records = mainRecords(assetsDir);
  const auto it = records.find(r);
  if (!buildings.is_object() || it == records.end()) return 0;
  const double elapsed = sinceSave(yard);
  double most = 0;
  for (const auto& [key, b] : buildings.items()) {
    if (!b.is_object() || qf::value::toInt32(numberOf(b, "t")) != r) continue;
    const int level = qf::value::toInt32(numberOf(b, "l", 1));
    const double cycle = atLevel(it->second, "cycleTime", level);
    most += atLevel(it->second, "capacity", level) + (cycle > 0 ? atLevel(it->second, "produce", level) * elapsed / cycle : 0);
  }
  return most;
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

// A piece of work the save ends: the seconds it still took as the stored yard shows it, and
// for how long it may have run unseen (work the save itself begins).
struct EndedWork {
  double seconds = 0;
  double ran = 0;
};
// Work begun in the save ran since the stored save, held to these bounds (the clocks of the
// client and the server need not agree to the second).
constexpr double kLeastBegunRun = 30, kMostBegunRun = 600;

// The building records work is timed by: a second-generation outpost's are its own.
std::map<int, Json> costRecordsOf(const std::string& assetsDir, const StoreYard& yard) {
  return yard.outpost ? outpostRecords(assetsDir) : recordsOf(assetsDir, yard);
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

// The seconds of row `index` of a record's cost list, none without that row.
std::optional<double> stepSeconds(const std::map<int, Json>& records, int type, const char* list, int index) {
  auto it = records.find(type);
  if (it == records.end() || !it->second.contains(list) || !it->second[list].is_array()) return std::nullopt;
  const Json& rows = it->second[list];
  if (index < 0 || index >= static_cast<int>(rows.size())) return std::nullopt;
  return numberOf(rows[static_cast<std::size_t>(index)], "time");
}

// The builder's tools shorten the work begun while they run, as the client times it.
bool builderTools(const StoreYard& yard) {
  const Json owned = fieldOf(yard.stored, "storedata");
  const Json& tools = entryOf(owned, "BST");
  return tools.is_object() && !(tools.contains("e") && numberOf(tools, "e") < static_cast<double>(yard.now));
}

// The whole seconds of a step begun now: an upgrade or fortification under the build-time
// factor, a new building's construction less a fifth of it.
double begunSeconds(double seconds, bool tools, bool construction) {
  if (!tools) return seconds;
  return construction ? std::trunc(seconds - seconds * 0.2) : std::trunc(seconds * 0.8);
}

// The seconds of the work a save both begins and ends on a building, which the stored yard
// never showed running: the new building's construction, or the step up in level or
// fortification. None when the save shows no such step, or the work still runs.
std::optional<double> begunAndEndedWork(const std::map<int, Json>& records, const Json& was, const Json& now,
                                        bool tools) {
  if (!now.is_object()) return std::nullopt;
  for (const char* countdown : {"cB", "cU", "cF", "rE"})
    if (numberOf(now, countdown) > 0 || numberOf(was, countdown) > 0) return std::nullopt;
  const int type = qf::value::toInt32(numberOf(now, "t"));
  if (!was.is_object()) {
    const auto seconds = stepSeconds(records, type, "costs", 0);
    return seconds ? std::optional<double>(begunSeconds(*seconds, tools, true)) : std::nullopt;
  }
  const int level = qf::value::toInt32(numberOf(was, "l", 1)), fort = qf::value::toInt32(numberOf(was, "fort"));
  std::optional<double> seconds;
  if (numberOf(now, "l", 1) > level) seconds = stepSeconds(records, type, "costs", level);
  else if (numberOf(now, "fort") > fort) seconds = stepSeconds(records, type, "fortify_costs", fort);
  return seconds ? std::optional<double>(begunSeconds(*seconds, tools, false)) : std::nullopt;
}

// The unlocks and trainings the save both begins and ends (the stored yard shows neither
// running): an unlock of a kind the stored locker has no entry for, that the save holds
// unlocked; a training the save has end a second from now, of a kind the stored academy had
// not in training. Each is timed by the creature table, as the client starts it.
void addBegunProduction(const std::string& assetsDir, const StoreYard& yard, const Json& locker, const Json& academy,
                        std::vector<EndedWork>& ended) {
  const bool unlocks = yard.sent.lockerdata.is_object(), trainings = yard.sent.academy.is_object();
  if (!unlocks && !trainings) return;
  const Json table = creatureTable(assetsDir);
  const double clock = static_cast<double>(yard.now);
  const double ran = std::clamp(sinceSave(yard), kLeastBegunRun, kMostBegunRun);
  if (unlocks && locker.is_object() && !locker.empty())
    for (const auto& [id, now] : yard.sent.lockerdata.items()) {
      if (!entryOf(locker, id).is_null() || numberOf(now, "t") != 2 || !table.contains(id)) continue;
      ended.push_back({numberOf(table[id], "time"), ran});
    }
  if (trainings)
    for (const auto& [id, now] : yard.sent.academy.items()) {
      const Json& was = entryOf(academy, id);
      const double end = numberOf(now, "time");
      if (numberOf(was, "time") > 0 || end <= 0 || end > clock + 1 || !table.contains(id)) continue;
      const int level = std::max(1, qf::value::toInt32(numberOf(was, "level", 1)));
      if (numberOf(now, "level", 1) != level) continue;
      const Json& steps = table[id].value("trainingCosts", Json::array());
      const std::size_t at = static_cast<std::size_t>(level) - 1;
      if (!steps.is_array() || at >= steps.size() || !steps[at].is_array() || steps[at].size() < 2) continue;
      ended.push_back({qf::value::toNumber(steps[at][1]), ran});
    }
}

// The seconds of every piece of work the save ends before its time, or none when it ends none:
// the buildings' (each building runs one), the locker's unlock and the academy's training.
std::optional<std::vector<EndedWork>> endedWork(const std::string& assetsDir, const StoreYard& yard) {
  std::vector<EndedWork> ended;
  const double elapsed = sinceSave(yard);
  const double clock = static_cast<double>(yard.now);
  const Json before = fieldOf(yard.stored, "buildingdata");
  if (before.is_object() && yard.sent.buildingdata.is_object()) {
    const std::map<int, Json> records = recordsOf(assetsDir, yard);
    for (const auto& [id, was] : before.items())
      if (auto left = endedBuildingWork(records, was, entryOf(yard.sent.buildingdata, id), elapsed, yard.now))
        ended.push_back({*left});
    // Work begun after the stored save (a start only asks for a save a little later, while the
    // finish saves at once) ran at most since then: it cost from its whole time down to that.
    const std::map<int, Json> costs = costRecordsOf(assetsDir, yard);
    const bool tools = builderTools(yard);
    const double ran = std::clamp(elapsed, kLeastBegunRun, kMostBegunRun);
    // (A yard never saved with its buildings shows none of them begun.)
    static const Json kNothing = Json::object();
    const Json& sent = before.empty() ? kNothing : yard.sent.buildingdata;
    for (const auto& [id, now] : sent.items())
      if (auto seconds = begunAndEndedWork(costs, entryOf(before, id), now, tools)) ended.push_back({*seconds, ran});
  }
  const Json locker = fieldOf(yard.stored, "lockerdata");
  const Json academy = fieldOf(yard.stored, "academy");
  addBegunProduction(assetsDir, yard, locker, academy, ended);
  // An unlock ends with its end at now (state 1) or the kind unlocked (state 2).
  if (locker.is_object() && yard.sent.lockerdata.is_object())
    for (const auto& [id, was] : locker.items()) {
      const Json& now = entryOf(yard.sent.lockerdata, id);
      if (numberOf(was, "t") != 1 || numberOf(was, "e") <= clock || !now.is_object()) continue;
      if (numberOf(now, "t") == 2 || numberOf(now, "e") <= clock) ended.push_back({numberOf(was, "e") - clock});
    }
  // A training ends with its end a second from now.
  if (academy.is_object() && yard.sent.academy.is_object())
    for (const auto& [id, was] : academy.items()) {
      const Json& now = entryOf(yard.sent.academy, id);
      if (numberOf(was, "time") <= clock + 1 || !now.is_object()) continue;
      if (numberOf(now, "time") <= clock + 1) ended.push_back({numberOf(was, "time") - clock});
    }
  if (ended.empty()) return std::nullopt;
  return ended;
}

// "SP4": the time price of each piece of work the save ends (a forged save ending several pays
// for each). Work begun in the save may have run a little: the price the purchase names is
// taken between what the work cost when it began and what it cost after running its most.
std::optional<std::int64_t> finishPrice(const std::string& assetsDir, const StoreYard& yard) {
  const auto ended = endedWork(assetsDir, yard);
  if (!ended) return std::nullopt;
  std::int64_t most = 0, least = 0;
  for (const EndedWork& w : *ended) {
    most += qf::radud::timeCost(std::max(0.0, w.seconds));
    least += qf::radud::timeCost(std::max(0.0, w.seconds - w.ran));
  }
  return std::clamp(yard.asked, least, most);
}

}  // namespace store_rules

std::optional<std::int64_t> yardStorePrice(const std::string& assetsDir, const std::string& code, const StoreYard& yard) {
  using namespace store_rules;
  if (code.rfind("BR", 0) == 0) {
    // The main yard's own purse gains only through its harvesters between two saves.
    const bool mainPurse = !yard.realmYard && !yard.outpost && code.size() == 4;
    return packPrice(code, yard,
                     mainPurse ? std::optional<double>(harvestSinceSave(assetsDir, yard, code[2] - '0')) : std::nullopt);
  }
  if (code.rfind("BLK", 0) == 0) return wallPrice(code, yard);
  if (code == "FIX") return repairAllPrice(assetsDir, yard);
  if (code.rfind("SP4", 0) == 0) return finishPrice(assetsDir, yard);
  return std::nullopt;
}

}  // namespace qf::dev
