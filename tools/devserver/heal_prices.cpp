#include "heal_prices.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/md5.hpp"
#include "platform/core/value.hpp"
#include "production_prices.hpp"
#include "store/RadudPrices.hpp"
#include "siege_prices.hpp"

namespace qf::dev {

// Named, so that a unity build of the devserver keeps these apart from the other tables' helpers.
namespace heal_rules {
namespace {

using Json = qf::json::Json;

constexpr int kHousingType = 15;
// The fewest heal slots a yard is taken to have: the realm's compound heals up to four at once.
constexpr int kLeastSlots = 4;
// Seconds the client's clock may run ahead of the server's.
constexpr std::int64_t kClockSlack = 10;

// A JSON text field of the load reply, decoded (it may come as text, sometimes twice).
Json decodedField(const Json& yard, const char* key) {
  Json v = yard.is_object() && yard.contains(key) ? yard[key] : Json();
  try {
    for (int i = 0; i < 2 && v.is_string(); ++i) v = qf::json::decode(v.get<std::string>());
  } catch (const qf::json::DecodeError&) {
    return Json();
  }
  return v;
}

double numberOf(const Json& object, const char* key, double fallback = 0) {
  if (!object.is_object() || !object.contains(key)) return fallback;
  const double v = qf::value::toNumber(object[key]);
  return std::isnan(v) ? fallback : v;
}

struct HealStats {
  double health = 0, hTime = 0, hResource = 0;  // whole numbers, at the academy level
};

struct Creep {
  double health;
  std::uint32_t owner;
  bool queued;
};

struct Kind {
  std::string id;
  bool blocked = false;
  HealStats stats;
  std::vector<Creep> creeps;
};

struct Roster {
  std::vector<Kind> kinds;
  std::vector<std::string> queue;
};

// Entry level - 1 of a stat list (the last past its end), as the third-generation map has it:
// the heal lists read a quarter of the tripled hatch price and time.
double statAt(const Json& props, const char* stat, int level) {
  if (!props.is_object() || !props.contains(stat) || !props[stat].is_array()) return 0;
  const Json& list = props[stat];
  const int n = std::min(level, static_cast<int>(list.size()));
  if (n < 1) return 0;
  const auto at = static_cast<std::size_t>(n - 1);
  const bool heal = std::string(stat) == "hResource" || std::string(stat) == "hTime";
  const char* source = std::string(stat) == "hResource" ? "cResource" : "cTime";
  double v = qf::value::toNumber(list[at]);
  if (heal && props.contains("hResource") && props.contains(source) && props[source].is_array() &&
      !props[source].empty()) {
    const Json& from = props[source];
    v = 0.25 * (3 * qf::value::toNumber(from[std::min(at, from.size() - 1)]));
  }
  return static_cast<double>(qf::value::toInt64(v));
}

// A kind's heal stats at the level the academy holds for it (or the kind it follows).
HealStats statsOf(const Json& table, const Json& academy, const std::string& id, bool& blocked) {
  HealStats s;
  if (!table.is_object() || !table.contains(id)) return s;
  const Json& row = table[id];
  blocked = row.is_object() && row.contains("blocked") && qf::value::toNumber(row["blocked"]) != 0;
  const std::string dependent = row.value("dependent", std::string());
  const std::string source = dependent.empty() ? id : dependent;
  const Json* record = academy.is_object() && academy.contains(source) ? &academy[source]
                       : source == "C12" && academy.is_object() && academy.contains("C100") ? &academy["C100"]
                                                                                            : nullptr;
  const int level = record ? qf::value::toInt32(numberOf(*record, "level", 1)) : 1;
  const Json& props = row.value("props", Json::object());
  s.health = statAt(props, "health", level);
  s.hTime = statAt(props, "hTime", level);
  s.hResource = statAt(props, "hResource", level);
  return s;
}

bool monsterKey(const std::string& key) {
  return key.rfind("C", 0) == 0 || key.rfind("IC", 0) == 0;
}

// The housed monsters as a yard stores them; kinds kept as counts are at full health.
Roster rosterOf(const Json& table, const Json& yard) {
  Roster r;
  const Json monsters = decodedField(yard, "monsters");
  const Json academy = decodedField(yard, "academy");
  if (!monsters.is_object()) return r;
  for (const auto& [key, list] : monsters.items()) {
    if (!monsterKey(key) || !list.is_array() || list.empty()) continue;
    Kind k;
    k.id = key == "C100" ? "C12" : key;
    k.stats = statsOf(table, academy, k.id, k.blocked);
    for (const Json& c : list) {
      const double h = numberOf(c, "health");
      k.creeps.push_back({h > 0 ? h : 1, qf::value::toUint32(numberOf(c, "ownerID")), numberOf(c, "q") != 0});
    }
    r.kinds.push_back(std::move(k));
  }
  if (monsters.contains("Q") && monsters["Q"].is_array())
    for (const Json& id : monsters["Q"])
      if (id.is_string()) r.queue.push_back(id.get<std::string>());
  return r;
}

// The roster with every monster healed by what `slots` heal slots give in `seconds`.
Roster healedFor(Roster r, double seconds, int slots) {
  for (Kind& k : r.kinds) {
    if (!(k.stats.health > 0) || !(k.stats.hTime > 0)) continue;
    const double gain = k.stats.health / k.stats.hTime * slots * seconds;
    for (Creep& c : k.creeps) c.health = std::min(std::max(c.health, k.stats.health), c.health + gain);
  }
  return r;
}

std::optional<std::uint32_t> bunkerOf(const std::string& id) {
  if (id.empty() || id[0] != 'B') return std::nullopt;
  return qf::value::toUint32(qf::value::textToNumber(id.substr(1)));
}

struct Selected {
  int count = 0;
  double current = 0;
};

Selected selected(const Kind& k, std::uint32_t house, bool markedOnly) {
  Selected s;
  for (const Creep& c : k.creeps) {
    if (c.owner != house || (markedOnly && !c.queued)) continue;
    ++s.count;
    s.current += std::min(c.health, k.stats.health);
  }
  return s;
}

double kindSeconds(const Kind& k, std::uint32_t house, bool all) {
  const Selected s = selected(k, house, !all);
  if (s.count == 0) return 0;
  return (s.count * k.stats.health - s.current) / (k.stats.health / k.stats.hTime);
}

double kindCost(const Kind& k, std::uint32_t house, bool queuedOnly) {
  const Selected s = selected(k, house, queuedOnly);
  if (s.count == 0) return 0;
  return k.stats.hResource * (s.count - s.current / k.stats.health);
}

// A row's total over its kinds: a kind's housed monsters, or a bunker's of every kind (each
// kind's part cut to a whole number as it is added).
template <typename Part>
double rowTotal(const Roster& r, const std::string& id, Part part) {
  if (const auto b = bunkerOf(id)) {
    std::int64_t sum = 0;
    for (const Kind& k : r.kinds) sum = qf::value::toInt64(static_cast<double>(sum) + part(k, *b));
    return static_cast<double>(sum);
  }
  for (const Kind& k : r.kinds)
    if (k.id == id) return static_cast<double>(qf::value::toInt64(part(k, 0u)));
  return 0;
}

double seconds(const Roster& r, const std::string& id, bool all) {
  return rowTotal(r, id, [all](const Kind& k, std::uint32_t house) { return kindSeconds(k, house, all); });
}

double cost(const Roster& r, const std::string& id, bool queuedOnly) {
  return rowTotal(r, id, [queuedOnly](const Kind& k, std::uint32_t house) { return kindCost(k, house, queuedOnly); });
}

// The quickest single monster of a row to heal: a partial heal marks at least one.
double quickestOne(const Roster& r, const std::string& id) {
  const auto b = bunkerOf(id);
  double least = 0;
  for (const Kind& k : r.kinds) {
    if (!b && k.id != id) continue;
    for (const Creep& c : k.creeps) {
      if (c.owner != (b ? *b : 0u) || !(c.health < k.stats.health)) continue;
      Kind one{k.id, k.blocked, k.stats, {c}};
      const double s = std::trunc(kindSeconds(one, c.owner, true));
      if (s > 0 && (least == 0 || s < least)) least = s;
    }
  }
  return least;
}

std::int64_t timeCost(double secs, double factor) {
  const std::int32_t whole = qf::value::toInt32(secs);
  if (whole <= 0) return 0;
  return std::max<std::int64_t>(1, qf::value::toInt64(static_cast<double>(timePrice(whole, false)) * factor));
}

std::int64_t radudFor(double amount) { return qf::radud::resourceCost(amount); }

// The window's rows: each kind with a housed monster (the window shows no blocked kind, the
// yard's heal-all offer does), and each bunker holding monsters.
std::vector<std::string> rowsOf(const Roster& r, bool withBlocked = false) {
  std::vector<std::string> rows;
  for (const Kind& k : r.kinds) {
    for (const Creep& c : k.creeps) {
      const std::string id = c.owner == 0 ? k.id : "B" + std::to_string(c.owner);
      if ((c.owner != 0 || withBlocked || !k.blocked) && std::find(rows.begin(), rows.end(), id) == rows.end())
        rows.push_back(id);
    }
  }
  return rows;
}

bool queued(const Roster& r, const std::string& id) {
  return std::find(r.queue.begin(), r.queue.end(), id) != r.queue.end();
}

struct Range {
  std::int64_t least, most;
};

// Whether a row holds a monster below full health (only among those not marked for healing).
bool hurt(const Roster& r, const std::string& id, bool unmarkedOnly = false) {
  const auto b = bunkerOf(id);
  for (const Kind& k : r.kinds) {
    if (!b && k.id != id) continue;
    for (const Creep& c : k.creeps)
      if (c.owner == (b ? *b : 0u) && c.health < k.stats.health && !(unmarkedOnly && c.queued)) return true;
  }
  return false;
}

// What a heal purchase can cost for the change from `before` to `after`, each range from
// `before` healed since its save (the least) to `before` as saved (the most).
std::vector<Range> rangesOf(const std::string& code, const Roster& before, const Roster& healed, const Roster& after,
                            double factor, double purseCap) {
  std::vector<Range> out;
  std::vector<std::string> rows;
  for (const std::string& id : rowsOf(before, code == "MHTOPUP")) {
    const bool finished = hurt(before, id) && !hurt(after, id);
    // A top-up queues the row, or pays for what of a queued row is not yet marked.
    const bool toppedUp = queued(after, id) && (!queued(before, id) || hurt(before, id, true));
    if (code == "MHTOPUP" ? toppedUp : finished) rows.push_back(id);
  }
  if (rows.empty()) return out;
  if (code == "HSM") {
    // The row's queued monsters; a row the saved queue lacks may have been queued since, in part.
    for (const std::string& id : rows) {
      if (queued(before, id))
        out.push_back({timeCost(seconds(healed, id, false), factor), timeCost(seconds(before, id, false), factor)});
      else
        out.push_back({timeCost(quickestOne(healed, id), factor), timeCost(seconds(before, id, true), factor)});
    }
  } else if (code == "HAM") {
    // Every row's time over all its hurt monsters, and the goo of those not healing; only when
    // every hurt row was healed.
    const std::vector<std::string> every = rowsOf(before);
    if (std::any_of(every.begin(), every.end(),
                    [&](const std::string& id) { return hurt(before, id) && hurt(after, id); }))
      return out;
    Range all{0, 0};
    for (const std::string& id : rows) {
      all.least += timeCost(seconds(healed, id, true), factor) + (queued(before, id) ? 0 : radudFor(cost(healed, id, false)));
      all.most += timeCost(seconds(before, id, true), factor) + radudFor(cost(before, id, false));
    }
    out.push_back(all);
  } else {
    // The goo of one row, or of every row the top-up queued, less what the purses may have
    // held (up to their caps).
    double unmarked = 0, total = 0;
    for (const std::string& id : rows) {
      const double most = cost(before, id, false);
      out.push_back({radudFor(cost(healed, id, false) - purseCap), radudFor(most)});
      unmarked += cost(healed, id, false) - cost(healed, id, true);
      total += most;
    }
    out.push_back({radudFor(unmarked - purseCap), radudFor(total)});
  }
  return out;
}

int healSlots(const Json& yard) {
  int housings = 0;
  const Json buildings = decodedField(yard, "buildingdata");
  if (buildings.is_object())
    for (const auto& [key, b] : buildings.items())
      if (qf::value::toInt32(numberOf(b, "t")) == kHousingType) ++housings;
  return std::max(kLeastSlots, housings);
}

// The most goo both purses may hold; unbounded when a cap is not known.
double purseCap(const Json& yard) {
  double cap = 0;
  for (const char* set : {"resources", "iresources"}) {
    const Json purse = decodedField(yard, set);
    if (!purse.is_object() || !purse.contains("r4max")) {
      if (set == std::string("resources")) return INFINITY;
      continue;
    }
    cap += std::max(0.0, numberOf(purse, "r4max"));
  }
  return cap;
}

}  // namespace
}  // namespace heal_rules

double healTimeFactor(std::int64_t player) {
  const std::string hex = md5Hex("healcosts" + std::to_string(player));
  const int group = std::stoi(hex.substr(hex.size() - 2), nullptr, 16);
  if (group < 84) return 0.8625;
  if (group < 168) return 1.4375;
  return 1.15;
}

std::optional<bool> healPriceMatches(const std::string& assetsDir, const std::string& itemCode, std::int64_t asked,
                                     std::int64_t player, const HealYards& yards, std::int64_t now) {
  if (itemCode != "MHTOPUP" && itemCode != "HSM" && itemCode != "HAM") return std::nullopt;
  using namespace heal_rules;
  const Json table = creatureTable(assetsDir);
  const double factor = healTimeFactor(player);
  // The change the save makes, and the one the last save made.
  Json sent = yards.stored;
  if (!yards.sentMonsters.is_null()) sent["monsters"] = yards.sentMonsters;
  const std::pair<const Json*, const Json*> changes[] = {{&yards.stored, &sent}, {&yards.earlier, &yards.stored}};
  for (const auto& [from, to] : changes) {
    if (!from->is_object()) continue;
    const Roster before = rosterOf(table, *from);
    const double since =
        static_cast<double>(std::max<std::int64_t>(0, now - qf::value::toInt64(numberOf(*from, "savetime"))) + kClockSlack);
    const Roster healed = healedFor(before, since, healSlots(*from));
    for (const Range& r : rangesOf(itemCode, before, healed, rosterOf(table, *to), factor, purseCap(*from)))
      if (r.most >= 1 && asked >= std::max<std::int64_t>(1, std::min(r.least, r.most)) && asked <= r.most) return true;
  }
  return false;
}

}  // namespace qf::dev
