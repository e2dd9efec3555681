#include "developed_yard.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "champion_prices.hpp"
#include "platform/core/random.hpp"

namespace qf::dev {

namespace {

using Json = qf::json::Json;

Json readJsonFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::stringstream text;
  text << in.rdbuf();
  return qf::json::decode(text.str());
}

}  // namespace

// The main yard's building records by type, from the catalogue's family files, with the
// figures the first two map generations use in place of the third's (as the client does).
namespace {
// The catalogue's family files, in name order.
std::vector<std::filesystem::path> familyFiles(const std::string& assetsDir) {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(assetsDir) / "catalogue"))
    if (e.path().extension() == ".json" && e.path().filename() != "types.json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}
}  // namespace

std::map<int, Json> mainRecords(const std::string& assetsDir) {
  std::map<int, Json> out;
  const std::vector<std::filesystem::path> files = familyFiles(assetsDir);
  for (const auto& f : files) {
    const Json family = readJsonFile(f);
    if (family.contains("main"))
      for (const auto& [key, record] : family["main"].items()) out[std::stoi(key)] = record;
  }
  for (const auto& f : files) {
    const Json family = readJsonFile(f);
    if (!family.contains("secondSet")) continue;
    for (const auto& [key, fields] : family["secondSet"].items()) {
      auto it = out.find(std::stoi(key));
      if (it == out.end()) continue;
      for (const char* field : {"costs", "quantity", "capacity", "hp", "repairTime"})
        if (fields.contains(field)) it->second[field] = fields[field];
    }
  }
  return out;
}

namespace {
// The main records with one table's own laid over them.
std::map<int, Json> recordsOver(const std::string& assetsDir, const char* table) {
  std::map<int, Json> out = mainRecords(assetsDir);
  for (const auto& f : familyFiles(assetsDir)) {
    const Json family = readJsonFile(f);
    if (family.contains(table))
      for (const auto& [key, record] : family[table].items()) out[std::stoi(key)] = record;
  }
  return out;
}
}  // namespace

std::map<int, Json> realmRecords(const std::string& assetsDir) { return recordsOver(assetsDir, "ashdeep"); }
std::map<int, Json> outpostRecords(const std::string& assetsDir) { return recordsOver(assetsDir, "outpost"); }

namespace {

std::int64_t whole(const Json& j, const char* key) {
  return j.is_object() && j.contains(key) && j[key].is_number() ? j[key].get<std::int64_t>() : 0;
}

// The first entry of a per-level list, 0 without one.
std::int64_t firstOf(const Json& row, const char* stat) {
  const Json& props = row.contains("props") ? row["props"] : Json();
  if (!props.is_object() || !props.contains(stat) || !props[stat].is_array() || props[stat].empty()) return 0;
  return props[stat][0].get<std::int64_t>();
}

constexpr int kBunkerType = 22;
constexpr int kMapRoomType = 11;
constexpr int kCageType = 114, kChamberType = 119;
// The cage and the chamber stand on their pens' squares; their records' sizes are not those.
constexpr std::pair<int, int> kChampionPlan[] = {{kCageType, 160}, {kChamberType, 100}};
constexpr int kChampionEdge = 860, kChampionBand = 100;
constexpr int kBaiterType = 19;
// The General Store, where the player spends Radud; it opens the store window.
constexpr int kStoreType = 12;

struct Planned {
  int type = 0;
  int level = 0;
  int size = 0;
  int x = 0, y = 0;
};

// Which buildings the yard gets, in the order their requirements need: harvesters and
// storages are kept to two of a kind so everything fits the yard.
constexpr std::pair<int, int> kPlan[] = {{14, 1},  {8, 1},  {1, 2},  {2, 2},  {3, 2}, {4, 2}, {6, 2},
                                         {15, 99}, {13, 99}, {5, 99}, {51, 99}, {16, 1}, {9, 1}, {kBaiterType, 1}};
// The academy and the monster lab, after the locker they need.
constexpr std::pair<int, int> kProductionPlan[] = {{26, 1}, {116, 1}};
// The tutorial stages whose lessons a hatchery and a goo factory in the yard skip to.
constexpr int kHatcheryLesson = 150, kTutorialClose = 180;
// Their records give no size: both stand on a 100 square.
constexpr int kProductionSide = 100;

// The defences: every tower and trap the town hall allows, with the side of its footprint
// (the records' "size" of a trap is its blast radius), packed in a band around the middle;
// then the wooden blocks around them.
constexpr std::pair<int, int> kDefencePlan[] = {{20, 70}, {21, 70}, {23, 70}, {25, 70},
                                                {115, 70}, {118, 70}, {24, 20}, {117, 20}};
constexpr int kWoodenBlock = 17;
// The realm's towers on the surface, where the realm below is open.
constexpr std::pair<int, int> kRealmDefencePlan[] = {{129, 70}, {136, 70}, {137, 70}};
// The requirement type standing for the realm's town hall.
constexpr int kUnderhall = 999;

constexpr int kTownHall = 14, kOutpostCore = 112;

class Planner {
 public:
  Planner(const std::map<int, Json>& records, int townHall, int underhall = 0)
      : records_(records), townHall_(townHall), underhall_(underhall) {}
  // An outpost's plan: its core (level 1) stands for the town hall, and no building goes
  // above `levelCap`.
  static Planner outpost(const std::map<int, Json>& records, int levelCap) {
    Planner p(records, 1);
    p.core_ = kOutpostCore;
    p.levelCap_ = levelCap;
    return p;
  }

  // The highest level whose requirements the yard planned so far meets; 0 for none.
  int levelFor(int type) const {
    const Json& costs = records_.at(type)["costs"];
    if (type == core_) return std::min<int>(townHall_, static_cast<int>(costs.size()));
    for (int level = std::min(static_cast<int>(costs.size()), levelCap_); level >= 1; --level)
      if (met(costs[static_cast<std::size_t>(level - 1)])) return level;
    return 0;
  }
  int allowed(int type) const {
    const Json& quantity = records_.at(type)["quantity"];
    if (!quantity.is_array() || quantity.empty()) return 0;
    // A record whose build needs the realm's town hall counts by that hall's level.
    const int gating = needsUnderhall(records_.at(type)) ? underhall_ : townHall_;
    const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(gating), quantity.size() - 1);
    return quantity[at].get<int>();
  }
  void add(int type) {
    const int level = levelFor(type);
    if (level < 1) return;
    const int size = static_cast<int>(whole(records_.at(type), "size"));
    planned_.push_back({type, level, size > 0 ? size : kProductionSide, 0, 0});
  }
  std::vector<Planned>& planned() { return planned_; }

 private:
  static bool needsUnderhall(const Json& record) {
    if (!record.contains("costs")) return false;
    const Json& costs = record["costs"];
    if (!costs.is_array() || costs.empty() || !costs[0].contains("re")) return false;
    const Json& re = costs[0]["re"];
    return re.is_array() && !re.empty() && re[0].is_array() && !re[0].empty() && re[0][0] == kUnderhall;
  }
  bool met(const Json& cost) const {
    if (!cost.contains("re")) return true;
    for (const Json& r : cost["re"]) {
      const int type = r[0].get<int>(), count = r[1].get<int>(), level = r[2].get<int>();
      const int have = type == core_        ? (townHall_ >= level ? 1 : 0)
                       : type == kUnderhall ? (underhall_ >= level ? 1 : 0)
                                            : static_cast<int>(std::count_if(planned_.begin(), planned_.end(), [&](const Planned& p) {
                                      return p.type == type && p.level >= level;
                                    }));
      if (have < count) return false;
    }
    return true;
  }
  const std::map<int, Json>& records_;
  int townHall_;
  int underhall_;
  int core_ = kTownHall;
  int levelCap_ = 1 << 20;
  std::vector<Planned> planned_;
};

// Packs the buildings, largest first, into free 10-unit cells of the yard within `edge` of
// its middle, leaving the square within `keepOut` free, with a cell between neighbours; one
// that finds no room is left out.
constexpr int kYardEdge = 380, kCell = 10;
constexpr int kDefenceEdge = kYardEdge + 100;
void packBuildings(std::vector<Planned>& planned, int edge = kYardEdge, int keepOut = 0) {
  const int n = 2 * edge / kCell;
  std::vector<char> used(static_cast<std::size_t>(n * n), 0);
  for (int y = (edge - keepOut) / kCell; y < (edge + keepOut) / kCell; ++y)
    for (int x = (edge - keepOut) / kCell; x < (edge + keepOut) / kCell; ++x) used[static_cast<std::size_t>(y * n + x)] = 1;
  auto freeAt = [&](int cx, int cy, int side) {
    if (cx + side > n || cy + side > n) return false;
    for (int y = cy; y < cy + side; ++y)
      for (int x = cx; x < cx + side; ++x)
        if (used[static_cast<std::size_t>(y * n + x)]) return false;
    return true;
  };
  std::vector<std::size_t> order(planned.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return planned[a].size > planned[b].size; });
  std::vector<bool> placed(planned.size(), false);
  for (std::size_t i : order) {
    Planned& p = planned[i];
    const int side = (p.size + kCell - 1) / kCell + 1;
    for (int cy = 0; cy < n && !placed[i]; ++cy)
      for (int cx = 0; cx < n && !placed[i]; ++cx) {
        if (!freeAt(cx, cy, side)) continue;
        for (int y = cy; y < cy + side; ++y)
          for (int x = cx; x < cx + side; ++x) used[static_cast<std::size_t>(y * n + x)] = 1;
        p.x = -edge + cx * kCell;
        p.y = -edge + cy * kCell;
        placed[i] = true;
      }
  }
  std::vector<Planned> kept;
  for (std::size_t i = 0; i < planned.size(); ++i)
    if (placed[i]) kept.push_back(planned[i]);
  planned = std::move(kept);
}

// The wooden blocks in closed square rings around the defences, the first just outside them
// and each next one 20 further out, until the town hall's number is reached.
void ringOfWalls(std::vector<Planned>& planned, int count, int level) {
  constexpr int side = 20;
  for (int ring = 0; count > 0; ++ring) {
    const int low = -kDefenceEdge - side * (ring + 1), high = kDefenceEdge + side * ring;
    for (int y = low; y <= high && count > 0; y += side)
      for (int x = low; x <= high && count > 0; x += side) {
        if (x != low && x != high && y != low && y != high) continue;
        planned.push_back({kWoodenBlock, level, side, x, y});
        --count;
      }
  }
}

// The client's points for building a type and upgrading it to the level, and the base value
// of it standing at that level.
std::int64_t costSum(const Json& cost) {
  return whole(cost, "r1") + whole(cost, "r2") + whole(cost, "r3") + whole(cost, "r4");
}
std::int64_t buildingPoints(const Json& record, int type, int level) {
  const Json& costs = record["costs"];
  const Json& first = costs[0];
  std::int64_t points = static_cast<std::int64_t>(
                            std::floor(static_cast<double>(whole(first, "time")) / 2.0 + static_cast<double>(costSum(first)) / 10.0)) +
                        (type == 14 ? 100 : 0);
  for (int l = 2; l <= level; ++l) {
    const Json& c = costs[static_cast<std::size_t>(l - 2)];
    points += static_cast<std::int64_t>(std::floor(static_cast<double>(whole(c, "time") + costSum(c)) / 3.0));
  }
  return points;
}
std::int64_t valueSum(const Json& record, int level) {
  const Json& c = record["costs"][static_cast<std::size_t>(level - 1)];
  return whole(c, "time") + costSum(c);
}

struct Kind {
  std::string id;
  std::int64_t storage = 0, time = 0;
};

// The first unblocked surface kinds of the creature table, more as the town hall rises.
std::vector<Kind> rosterKinds(const std::string& assetsDir, int townHall) {
  const Json table = readJsonFile(std::filesystem::path(assetsDir) / "creatures" / "creatures.json");
  std::vector<Kind> kinds;
  const std::size_t wanted = static_cast<std::size_t>(std::clamp(townHall + 1, 2, 10));
  for (int n = 1; n <= 15 && kinds.size() < wanted; ++n) {
    const std::string id = "C" + std::to_string(n);
    if (!table.contains(id)) continue;
    const Json& row = table[id];
    if (row.contains("blocked") && row["blocked"].is_boolean() && row["blocked"].get<bool>()) continue;
    kinds.push_back({id, firstOf(row, "cStorage"), firstOf(row, "cTime")});
  }
  return kinds;
}

// The building record of the first building of the type, or none.
Json* firstOfType(Json& buildings, int type) {
  for (auto& [key, b] : buildings.items())
    if (whole(b, "t") == type) return &b;
  return nullptr;
}

// The monster production at work, each ending a minute from now: the locker unlocking the
// next kind, the academy training the first kind and the lab powering up the first kind it
// can (trained to level 2 for it). Returns the academy records.
constexpr std::int64_t kWorkLeft = 60;
constexpr const char* kLabKinds[] = {"C3", "C4", "C7", "C8", "C5", "C9", "C11", "C12", "C13", "C14"};
Json productionAtWork(const std::string& assetsDir, const std::vector<Kind>& kinds, Json& buildings, Json& locker,
                      std::int64_t now) {
  Json academy = Json::object();
  for (const Kind& k : kinds) academy[k.id] = Json{{"level", 1}};
  if (kinds.empty()) return academy;
  const Json table = readJsonFile(std::filesystem::path(assetsDir) / "creatures" / "creatures.json");
  if (firstOfType(buildings, 8)) {
    for (int n = 2; n <= 15; ++n) {
      const std::string id = "C" + std::to_string(n);
      if (locker.contains(id) || !table.contains(id)) continue;
      const Json& row = table[id];
      if (row.contains("blocked") && row["blocked"].is_boolean() && row["blocked"].get<bool>()) continue;
      locker[id] = Json{{"t", 1}, {"s", now - std::max<std::int64_t>(0, whole(row, "time") - kWorkLeft)}, {"e", now + kWorkLeft}};
      break;
    }
  }
  if (Json* school = firstOfType(buildings, 26)) {
    const std::string& id = kinds.front().id;
    const Json& steps = table[id]["trainingCosts"];
    // Up to 162 hours a stored end is read as the seconds still to run, so the training ends
    // a minute after the yard first opens.
    academy[id] = Json{{"level", 1}, {"time", kWorkLeft}, {"duration", steps.empty() ? Json(kWorkLeft) : steps[0][1]}};
    (*school)["upg"] = id;
  }
  if (Json* lab = firstOfType(buildings, 116)) {
    for (const char* id : kLabKinds) {
      if (!academy.contains(id) || academy[id].contains("time")) continue;
      academy[id]["level"] = 2;
      (*lab)["upg"] = id;
      (*lab)["upt"] = now + kWorkLeft;
      (*lab)["upl"] = 1;
      break;
    }
  }
  return academy;
}

}  // namespace

std::int64_t baiterMuskLimit(const std::string& assetsDir, const Json& buildingdata) {
  if (!buildingdata.is_object()) return 0;
  const std::map<int, Json> records = mainRecords(assetsDir);
  const auto record = records.find(kBaiterType);
  if (record == records.end() || !record->second.contains("capacity")) return 0;
  const Json& capacity = record->second["capacity"];
  if (!capacity.is_array() || capacity.empty()) return 0;
  std::int64_t most = 0;
  for (const auto& [key, b] : buildingdata.items()) {
    // One still being built holds no musk yet.
    if (whole(b, "t") != kBaiterType || whole(b, "cB") > 0) continue;
    const std::int64_t level = std::max<std::int64_t>(1, whole(b, "l"));
    const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(level - 1), capacity.size() - 1);
    most = std::max<std::int64_t>(most, capacity[at].get<std::int64_t>());
  }
  return most;
}

namespace {

// The champions' records as the client stores them: Vedar out at level 3, two feeds in, fed
// an hour ago; Rurid frozen at level 4 with half a day left before hunger.
Json raisedVedar(const std::string& assetsDir, std::int64_t now) {
  constexpr int kLevel = 3;
  return Json{{"t", 1},  {"l", kLevel}, {"hp", championStat(assetsDir, 1, "health", kLevel)},
              {"fd", 2}, {"ft", now + championStat(assetsDir, 1, "feedTime", kLevel) - 3600},
              {"fb", 0}, {"pl", 1},      {"status", 0}, {"log", "0"}};
}
Json frozenRurid(const std::string& assetsDir) {
  constexpr int kLevel = 4;
  return Json{{"t", 2},  {"l", kLevel}, {"hp", championStat(assetsDir, 2, "health", kLevel)},
              {"fd", 1}, {"ft", 43200}, {"fb", 0}, {"pl", 1}, {"status", 1}, {"log", "0,1"}};
}

}  // namespace

// The client plans raids on yards from level 9, which takes this many points.
constexpr std::int64_t kRaidedYardPoints = 28812;

Json developedYard(const std::string& assetsDir, const DevelopedYard& spec, std::int64_t now) {
  if (spec.townHall < 1 || spec.townHall > 10) throw std::invalid_argument("the town hall level is 1 to 10");
  const std::map<int, Json> records = spec.outpost ? outpostRecords(assetsDir) : mainRecords(assetsDir);
  Planner planner = spec.outpost ? Planner::outpost(records, spec.townHall) : Planner(records, spec.townHall, spec.underhall);
  for (auto [type, most] : kPlan) {
    if (spec.outpost && type == kTownHall) type = kOutpostCore;
    if (!records.count(type)) continue;
    if ((type == 13 || type == 16) && spec.tutorialStage < kHatcheryLesson) continue;
    if (type == 4 && spec.tutorialStage < kTutorialClose) continue;
    const int count = std::min(most, planner.allowed(type));
    for (int i = 0; i < count; ++i) planner.add(type);
  }
  for (const auto& [type, most] : kProductionPlan) {
    if (!records.count(type)) continue;
    const int count = std::min(most, planner.allowed(type));
    for (int i = 0; i < count; ++i) planner.add(type);
  }
  if (spec.mapRoom && !spec.outpost && records.count(kMapRoomType) && planner.allowed(kMapRoomType) > 0) {
    planner.add(kMapRoomType);
    std::vector<Planned>& planSoFar = planner.planned();
    if (!planSoFar.empty() && planSoFar.back().type == kMapRoomType && spec.mapRoomLevel > 0)
      planSoFar.back().level = std::min(planSoFar.back().level, spec.mapRoomLevel);
  }
  // One monster bunker where the town hall allows it.
  if (records.count(kBunkerType) && planner.allowed(kBunkerType) > 0) planner.add(kBunkerType);
  // The General Store of a main yard, packed among the rest and numbered after everything
  // else, so the other buildings keep their ids.
  if (spec.store && !spec.outpost && records.count(kStoreType) && planner.allowed(kStoreType) > 0) planner.add(kStoreType);
  std::vector<Planned>& planned = planner.planned();
  // The academy and the lab are packed before the harvesters of their size, so a full middle
  // leaves out a harvester rather than them; then they go back behind the rest (the town hall
  // keeps id 0).
  auto production = [](const Planned& p) {
    return std::any_of(std::begin(kProductionPlan), std::end(kProductionPlan),
                       [&p](const std::pair<int, int>& q) { return q.first == p.type; });
  };
  std::stable_partition(planned.begin(), planned.end(), production);
  packBuildings(planned);
  std::stable_partition(planned.begin(), planned.end(), [&](const Planned& p) { return !production(p); });
  std::vector<Planned> store;
  for (auto it = planned.begin(); it != planned.end();)
    if (it->type == kStoreType) {
      store.push_back(*it);
      it = planned.erase(it);
    } else {
      ++it;
    }
  std::vector<Planned> defences;
  auto planDefences = [&](const auto& plan) {
    for (const auto& [type, side] : plan) {
      if (!records.count(type) || planner.levelFor(type) < 1) continue;
      for (int i = planner.allowed(type); i > 0; --i) defences.push_back({type, planner.levelFor(type), side, 0, 0});
    }
  };
  planDefences(kDefencePlan);
  if (spec.underhall > 0) planDefences(kRealmDefencePlan);
  packBuildings(defences, kDefenceEdge, kYardEdge);
  planned.insert(planned.end(), defences.begin(), defences.end());
  if (records.count(kWoodenBlock) && planner.levelFor(kWoodenBlock) > 0)
    ringOfWalls(planned, planner.allowed(kWoodenBlock), planner.levelFor(kWoodenBlock));
  // The champion cage and the chamber where the town hall allows them, in a band of their own
  // outside the rings of walls, so the rest of the yard stays as it was.
  const std::size_t yardSize = planned.size();
  for (const auto& [type, side] : kChampionPlan) {
    if (!spec.champions || spec.outpost || !records.count(type) || planner.allowed(type) < 1) continue;
    const std::size_t before = planned.size();
    planner.add(type);
    if (planned.size() > before) planned.back().size = side;
  }
  std::vector<Planned> championHouses(planned.begin() + static_cast<std::ptrdiff_t>(yardSize), planned.end());
  planned.resize(yardSize);
  packBuildings(championHouses, kChampionEdge, kChampionEdge - 2 * kChampionBand);
  planned.insert(planned.end(), championHouses.begin(), championHouses.end());
  planned.insert(planned.end(), store.begin(), store.end());

  Random random(spec.seed);
  const std::vector<Kind> kinds = rosterKinds(assetsDir, spec.townHall);
  auto anyKind = [&]() -> const Kind& {
    return kinds[static_cast<std::size_t>(random.range(0, static_cast<std::int64_t>(kinds.size())))];
  };
  const bool centre = std::any_of(planned.begin(), planned.end(), [](const Planned& p) { return p.type == 16; });

  Json buildings = Json::object();
  Json h = Json::array(), hid = Json::array(), hstage = Json::array(), hcc = Json::array();
  std::int64_t capacity = 0, points = 0, value = 0;
  int id = 0, bunkerId = -1, chamberId = -1;
  bool cage = false;
  std::int64_t bunkerRoom = 0;
  for (const Planned& p : planned) {
    const Json& record = records.at(p.type);
    Json b{{"id", id}, {"t", p.type}, {"X", p.x}, {"Y", p.y}, {"l", p.level}};
    points += buildingPoints(record, p.type, p.level);
    // Traps add nothing to a yard's value, as the client counts it.
    if (!(record.contains("type") && record["type"] == "trap")) value += valueSum(record, p.level);
    if (p.type == 15) capacity += record["capacity"][static_cast<std::size_t>(p.level - 1)].get<std::int64_t>();
    if (p.type == kBunkerType) {
      bunkerId = id;
      bunkerRoom = record["capacity"][static_cast<std::size_t>(p.level - 1)].get<std::int64_t>() / 2;
    }
    if (p.type == kCageType) cage = true;
    if (p.type == kChamberType) chamberId = id;
    if (p.type == 13 && !kinds.empty()) {
      // Every hatchery is hatching; without a control centre each has its own queue.
      const Kind& hatching = anyKind();
      const std::int64_t countdown = 1 + random.range(0, std::max<std::int64_t>(1, hatching.time));
      Json queue = Json::array();
      if (!centre)
        for (int s = 0; s < 2; ++s) queue.push_back(Json::array({anyKind().id, 1 + random.range(0, 4)}));
      b["rIP"] = hatching.id;
      b["rCP"] = countdown;
      b["rPS"] = 1;
      if (!queue.empty()) b["mq"] = queue;
      h.push_back(Json::array({hatching.id, countdown, queue}));
      hid.push_back(id);
      hstage.push_back(1);
    }
    buildings[std::to_string(id)] = b;
    ++id;
  }
  if (centre && !kinds.empty())
    for (int s = 0; s < 3; ++s) hcc.push_back(Json::array({anyKind().id, 1 + random.range(0, 20)}));

  // Housed: between half and nine tenths of the room, kinds drawn at random.
  Json housed = Json::object(), locker = Json::object();
  const std::int64_t target = capacity * (50 + random.range(0, 41)) / 100;
  std::int64_t used = 0;
  for (int misses = 0; !kinds.empty() && misses < 20;) {
    const Kind& k = anyKind();
    if (k.storage <= 0 || used + k.storage > target) {
      ++misses;
      continue;
    }
    used += k.storage;
    housed[k.id] = whole(housed, k.id.c_str()) + 1;
  }
  for (const Kind& k : kinds) locker[k.id] = Json{{"t", 2}};
  const Json academy = productionAtWork(assetsDir, kinds, buildings, locker, now);

  // The bunker holds up to half its room: counts in its record ("m"), or on the third
  // generation roster records carrying its id beside the housed ones.
  Json stored = Json::object();
  for (std::int64_t room = bunkerRoom, misses = 0; bunkerId >= 0 && !kinds.empty() && misses < 20;) {
    const Kind& k = anyKind();
    if (k.storage <= 0 || k.storage > room) {
      ++misses;
      continue;
    }
    room -= k.storage;
    stored[k.id] = whole(stored, k.id.c_str()) + 1;
  }
  if (bunkerId >= 0 && !spec.thirdGeneration) buildings[std::to_string(bunkerId)]["m"] = stored;
  if (spec.thirdGeneration) {
    Json records = Json::object();
    auto put = [&records](const std::string& kind, std::int64_t n, int owner) {
      if (!records.contains(kind)) records[kind] = Json::array();
      for (std::int64_t i = 0; i < n; ++i)
        records[kind].push_back(Json{{"health", 2147483647}, {"ownerID", owner}, {"q", 0}});
    };
    for (const auto& [kind, n] : housed.items()) put(kind, n.get<std::int64_t>(), 0);
    for (const auto& [kind, n] : stored.items()) put(kind, n.get<std::int64_t>(), bunkerId);
    housed = records;
  }

  // A level-3 Vedar in the cage, and a frozen Rurid in the chamber beside it.
  Json champions = Json::array();
  if (cage) champions.push_back(raisedVedar(assetsDir, now));
  if (cage && chamberId >= 0) {
    champions.push_back(frozenRurid(assetsDir));
    Json entry = champions.back();
    entry["status"] = 5;  // its record is among the yard's champions
    buildings[std::to_string(chamberId)]["fz"] = qf::json::encode(Json::array({entry}));
  }

  const std::int64_t stock = 5000 * spec.townHall;
  // A yard raids may reach has come back three times since its last raid and was never hit,
  // so its next opening is the fourth and a raid is planned a minute after it.
  const Json raids = points >= kRaidedYardPoints ? Json{{"sessionsSinceLastAttack", 3}} : Json::object();
  // A standing baiter is full of musk, with nothing chosen yet.
  const std::int64_t musk = baiterMuskLimit(assetsDir, buildings);
  const Json baiter = musk > 0 ? Json{{"queue", Json::object()}, {"attackDir", 0}, {"musk", musk}} : Json::object();
  return Json{{"buildingdata", buildings},
              {"aiattacks", raids},
              {"monsterbaiter", baiter},
              {"monsters", Json{{"saved", now}, {"housed", housed}, {"h", h}, {"hid", hid}, {"hstage", hstage},
                                {"hcc", hcc}, {"hcount", h.size()}, {"space", capacity}}},
              {"lockerdata", locker},
              {"academy", academy},
              {"points", points},
              {"basevalue", static_cast<std::int64_t>(std::ceil(static_cast<double>(value) * 0.1))},
              {"resources", Json{{"r1", stock}, {"r2", stock}, {"r3", stock}, {"r4", stock}}},
              {"champion", champions.empty() ? Json("null") : Json(qf::json::encode(champions))},
              {"tutorialstage", 205}};
}

}  // namespace qf::dev
