/*
 * Decides which of the achievement ids a save reports are credited. A goal is a set of rules, each
 * a named stat with a minimum; a stat is worked out from the stored yards, or read from the saved
 * stats when no derivation is listed for it. Crediting reads the player's yards once and tests the
 * reported ids against that one snapshot before asking the store to add them. The store's answer
 * decides whether an id counts as newly credited.
 */
#include "achievements.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "champion_prices.hpp"
#include "world.hpp"
#include "yard_records.hpp"

namespace qf::dev {

namespace {

using Json = qf::json::Json;

struct Rule {
  const char* stat;
  double minimum;
};
struct Goal {
  std::vector<Rule> rules;
  // When false every rule must hold; when true one is enough. Goal 4 takes any one champion at
  // level 6, while goal 5 needs all three from the same list.
  bool any = false;
};

// The goals by id; 0 and 9 are never credited.
const std::map<std::int64_t, Goal>& goals() {
  static const std::vector<Rule> champions = {
      {"upgrade_champ1", 1}, {"upgrade_champ2", 1}, {"upgrade_champ3", 1}};
  static const std::map<std::int64_t, Goal> table = {
      {1, {{{"thlevel", 2}}}},
      {2, {{{"thlevel", 5}}}},
      {3, {{{"thlevel", 8}}}},
      {4, {champions, true}},
      {5, {champions}},
      {6, {{{"map2", 1}}}},
      {7, {{{"wmoutpost", 1}}}},
      {8, {{{"playeroutpost", 5}}}},
      {10, {{{"wm2hall", 1}}}},
      {11, {{{"monstersblended", 5000}}}},
      {12, {{{"blocksbuilt", 200}}}},
      {13, {{{"starterkit", 1}}}},
      {14, {{{"alliance", 1}}}},
      {15, {{{"stockpile", 1}}}},
      {16, {{{"heavytraps", 8}}}},
      {17, {{{"unlock_monster", 1}}}},
      {18, {{{"DESCENT_LEVEL", 1}}}},
      {19, {{{"DESCENT_LEVEL", 14}}}},
      {20, {{{"UNDERHALL_LEVEL", 5}}}},
      {21, {{{"ASHDEEP_QUESTS_COMPLETED", 10}}}},
      {22, {{{"thlevel", 10}}}},
  };
  return table;
}

double number(const Json& v) { return qf::value::toNumber(v); }

// Answers a shared null for a missing key or a non-object, so lookups can be chained without
// checks. The reference points into the record, which must outlive it.
const Json& field(const Json& record, const char* key) {
  static const Json none;
  return record.is_object() && record.contains(key) ? record[key] : none;
}

// Buildings of a yard record by type: the highest level, and how many stand.
double highestLevel(const Json& yard, int type) {
  // Stays 0 only when no building of the type stands: one stored below level 1 counts as level 1,
  // because the inner max starts at 1.0.
  double level = 0;
  const Json& buildings = field(yard, "buildingdata");
  if (buildings.is_object())
    for (const auto& [key, b] : buildings.items())
      if (number(field(b, "t")) == type) level = std::max(level, std::max(1.0, number(field(b, "l"))));
  return level;
}
double countOf(const Json& yard, int type) {
  double n = 0;
  const Json& buildings = field(yard, "buildingdata");
  if (buildings.is_object())
    for (const auto& [key, b] : buildings.items())
      if (number(field(b, "t")) == type) ++n;
  return n;
}

// What the yard's own records hold, for the stats they can show. The rest are events the yard
// keeps no trace of (an outpost taken, a tribe's hall destroyed, a kit applied); for those the
// stats the player's last save stored stand.
struct Yards {
  Json main, realm;
  int mapVersion = 1;
};
using Derivation = std::function<double(const Yards&)>;
const std::map<std::string, Derivation>& derivations() {
  static const std::map<std::string, Derivation> table = {
      {"thlevel", [](const Yards& y) { return highestLevel(y.main, 14); }},
      {"map2", [](const Yards& y) { return y.mapVersion >= 2 || highestLevel(y.main, 11) > 1 ? 1.0 : 0.0; }},
      {"blocksbuilt", [](const Yards& y) { return countOf(y.main, 17); }},
      {"heavytraps", [](const Yards& y) { return countOf(y.main, 117); }},
      {"stockpile",
       [](const Yards& y) {
         const Json& r = field(y.main, "resources");
         // Each of the four must be above 25000000, so exactly that amount fails. The negated test
         // also fails a value that is not a number.
         for (const char* k : {"r1", "r2", "r3", "r4"})
           if (!(number(field(r, k)) > 25000000)) return 0.0;
         return 1.0;
       }},
      {"unlock_monster",
       [](const Yards& y) {
         // C1 is passed over, so its entry alone does not meet the goal; another entry must have t
         // equal to 2.
         const Json& locker = field(y.main, "lockerdata");
         if (locker.is_object())
           for (const auto& [id, rec] : locker.items())
             if (id != "C1" && number(field(rec, "t")) == 2) return 1.0;
         return 0.0;
       }},
      {"monstersblended", [](const Yards& y) { return number(field(field(y.main, "stats"), "mob")); }},
      {"DESCENT_LEVEL",
       [](const Yards& y) { return number(field(field(field(y.main, "stats"), "other"), "descentLvl")); }},
      {"UNDERHALL_LEVEL", [](const Yards& y) { return highestLevel(y.realm, 14); }},
      {"ASHDEEP_QUESTS_COMPLETED",
       [](const Yards& y) {
         const Json& q = field(y.realm, "quests");
         return q.is_object() ? static_cast<double>(q.size()) : 0.0;
       }},
  };
  return table;
}

// A champion of the type raised to level 6 in the main yard.
double championRaised(const Yards& y, int type) {
  for (const Json& g : storedChampions(field(y.main, "champion")))
    if (number(field(g, "t")) == type && number(field(g, "l")) >= 6) return 1;
  return 0;
}

double statOf(const Yards& y, const std::string& stat) {
  // The prefix is 13 characters long, so upgrade_champ2 leaves "2" and asks for champion type 2. A
  // name with no number after the prefix makes stoi throw.
  if (stat.rfind("upgrade_champ", 0) == 0) return championRaised(y, std::stoi(stat.substr(13)));
  if (auto d = derivations().find(stat); d != derivations().end()) return d->second(y);
  return number(field(field(field(field(y.main, "stats"), "achievements"), "s"), stat.c_str()));
}

bool met(const Yards& y, const Goal& goal) {
  const auto holds = [&](const Rule& r) { return statOf(y, r.stat) >= r.minimum; };
  return goal.any ? std::any_of(goal.rules.begin(), goal.rules.end(), holds)
                  : std::all_of(goal.rules.begin(), goal.rules.end(), holds);
}

Yards yardsOf(Context& ctx, std::int64_t playerId) {
  return {readYard(ctx.store, YardRoot::Base, playerId, 0),
          readYard(ctx.store, YardRoot::Ashdeep, playerId, 0), mapVersionOf(ctx, playerId)};
}

}  // namespace

double storedAchievementStat(Context& ctx, std::int64_t playerId, const std::string& stat) {
  return statOf(yardsOf(ctx, playerId), stat);
}

std::vector<std::int64_t> creditAchievements(Context& ctx, std::int64_t playerId, const Json& reported,
                                             std::int64_t now) {
  std::vector<std::int64_t> credited;
  if (!reported.is_array()) return credited;
  // Read after the list check, so a report that is not a list costs no yard reads.
  const Yards yards = yardsOf(ctx, playerId);
  for (const Json& item : reported) {
    // Ids may come as integers or as strings; anything else, a fraction included, is skipped
    // without failing the rest.
    if (!item.is_number_integer() && !item.is_string()) continue;
    const std::int64_t id = qf::value::toInt64(item);
    const auto goal = goals().find(id);
    if (goal == goals().end() || !met(yards, goal->second)) continue;
    // Asked last, because it stores the credit: an id without a goal or with an unmet rule must
    // not reach it.
    if (ctx.store.addAchievement(playerId, id, now)) credited.push_back(id);
  }
  return credited;
}

}  // namespace qf::dev
