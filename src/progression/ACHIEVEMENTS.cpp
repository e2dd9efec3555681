/*
 * Evaluates a fixed rule table against the player's stats and records the goals they meet. `Check`
 * raises a stat, walks the table and marks an id twice: in the completion map that `Export` puts
 * into the save, and in the finished list that `Report` hands out. Stats, map and list share one
 * `State` of the current game context. `Data` takes over the stored stats, lifts some of them from
 * quest progress and evaluates the whole table, so the quest progress has to be loaded before it
 * runs.
 */
#include "progression/ACHIEVEMENTS.hpp"

#include <cstdint>
#include <exception>

#include "buildings/CREATURELOCKER.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "progression/QUESTS.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGGER.hpp"
#include "shell/debug/Console.hpp"
#include "yard/BASE.hpp"

namespace qf {

using value::Json;

namespace {

ACHIEVEMENTS::Achievement all(std::vector<ACHIEVEMENTS::Rule> rules) {
  return {std::move(rules), false, false};
}
ACHIEVEMENTS::Rule stat(const char* name, double minimum) { return {name, minimum, ""}; }

bool holds(const Json& stats, const std::string& name) { return stats.is_object() && stats.contains(name); }

// A stat rule fails only on a stat the object holds below the minimum; an absent stat never
// fails. An unlock rule fails unless the locker holds the creature past its unlocking.
bool ruleMet(const Json& stats, const ACHIEVEMENTS::Rule& rule) {
  if (rule.stat == ACHIEVEMENTS::UNLOCK) {
    // A creature without a locker record fails. With a record, only a `t` of 1 fails; a record
    // that has no `t`, or a `t` of 2, passes.
    const Json& locker = CREATURELOCKER::_lockerData();
    if (!locker.is_object() || !locker.contains(rule.creature)) return false;
    const Json& record = locker[rule.creature];
    return !(record.is_object() && record.contains("t") && value::toNumber(record["t"]) == 1);
  }
  if (!holds(stats, rule.stat)) return true;
  return !(value::toNumber(stats[rule.stat]) < rule.minimum);
}

bool questMarked(const std::string& id) {
  const Json& completed = QUESTS::_completed();
  return completed.is_object() && completed.contains(id) && value::truthy(completed[id]);
}

void markCompleted(int id) {
  Json& completed = ACHIEVEMENTS::_completed();
  completed[std::to_string(id)] = 1;
  ACHIEVEMENTS::state().finished.push_back(id);
}

bool isCompleted(int id) {
  const Json& completed = ACHIEVEMENTS::_completed();
  return completed.is_object() && completed.contains(std::to_string(id)) &&
         value::truthy(completed[std::to_string(id)]);
}

}  // namespace

// Holds a 0 for each stat the rule table names. Both uses depend on the key being there: `Check`
// raises only a stat it finds, and `ruleMet` passes an absent one, so a rule on a stat left out
// here would be met at once.
Json ACHIEVEMENTS::initialStats() {
  Json s = Json::object();
  for (const char* name : {"DESCENT_LEVEL", "UNDERHALL_LEVEL", "ASHDEEP_QUESTS_COMPLETED", "thlevel", "map2",
                           "wmoutpost", "playeroutpost", "monstersblended", "upgrade_champ1",
                           "upgrade_champ2", "upgrade_champ3", "heavytraps", "hugerage", "wm2hall",
                           "blocksbuilt", "starterkit", "alliance", "unlock_monster", "stockpile"})
    s[name] = 0;
  return s;
}

// Built on the first call and kept. An achievement's id is its position, and ids are stored in the
// completion map, so new entries go at the end; one put in the middle would give saved marks to
// other goals.
const std::vector<ACHIEVEMENTS::Achievement>& ACHIEVEMENTS::_achievements() {
  static const std::vector<Achievement> table = [] {
    const std::vector<Rule> champions = {stat("upgrade_champ1", 1), stat("upgrade_champ2", 1),
                                         stat("upgrade_champ3", 1)};
    std::vector<Achievement> t;
    // An empty rule list without `any` counts as met in `isMet`, so the block flag matters here.
    t.push_back({{}, false, true});                                              // 0: placeholder
    t.push_back(all({stat("thlevel", 2)}));                                      // 1
    t.push_back(all({stat("thlevel", 5)}));                                      // 2
    t.push_back(all({stat("thlevel", 8)}));                                      // 3
    t.push_back({champions, true, false});                                       // 4: any champion
    t.push_back(all(champions));                                                 // 5: every champion
    t.push_back(all({stat("map2", 1)}));                                         // 6
    t.push_back(all({stat("wmoutpost", 1)}));                                    // 7
    t.push_back(all({stat("playeroutpost", 5)}));                                // 8
    t.push_back({{stat("hugerage", 1)}, false, true});                           // 9: blocked
    t.push_back(all({stat("wm2hall", 1)}));                                      // 10
    t.push_back(all({stat("monstersblended", 5000)}));                           // 11
    t.push_back(all({stat("blocksbuilt", 200)}));                                // 12
    t.push_back(all({stat("starterkit", 1)}));                                   // 13
    t.push_back(all({stat("alliance", 1)}));                                     // 14
    t.push_back(all({stat("stockpile", 1)}));                                    // 15
    t.push_back(all({stat("heavytraps", 8)}));                                   // 16
    t.push_back(all({stat("unlock_monster", 1)}));                               // 17
    t.push_back(all({stat("DESCENT_LEVEL", 1)}));                                // 18
    t.push_back(all({stat("DESCENT_LEVEL", MAPROOM_DESCENT::_descentLvlMax)}));  // 19: the descent passed
    t.push_back(all({stat("UNDERHALL_LEVEL", 5)}));                              // 20
    t.push_back(all({stat("ASHDEEP_QUESTS_COMPLETED", 10)}));                    // 21
    t.push_back(all({stat("thlevel", 10)}));                                     // 22
    return t;
  }();
  return table;
}

// Does not look at `block`; `Check` skips blocked entries before calling it. With no rules the
// answer is false for an `any` entry and true otherwise.
bool ACHIEVEMENTS::isMet(const Achievement& a) {
  const Json& stats = _stats();
  if (a.any) {
    for (const Rule& r : a.rules)
      if (ruleMet(stats, r)) return true;
    return false;
  }
  for (const Rule& r : a.rules)
    if (!ruleMet(stats, r)) return false;
  return true;
}

// A stat only grows: a value at or below the held one changes nothing, but the table is still
// walked. With `thlevel` held at 1, a call with 5 stores 5 and marks ids 1 and 2, while id 3 waits
// for 8.
void ACHIEVEMENTS::Check(const std::string& stat, double value, bool checkall) {
  if (GLOBAL::_loadmode() != "build" && stat != "hugerage" && !checkall) return;
  try {
    Json& stats = _stats();
    if (!stat.empty() && holds(stats, stat) && value::toNumber(stats[stat]) < value)
      stats[stat] = value::toInt64(value);
    if (!_completed().is_object()) _completed() = Json::object();
    const std::vector<Achievement>& table = _achievements();
    for (int id = 1; id < static_cast<int>(table.size()); ++id) {
      if (table[id].block) continue;
      // With `checkall`, ids already completed are evaluated again and return to the finished
      // list, so the report after a load names the goals that hold then, not just new ones.
      if (!checkall && isCompleted(id)) continue;
      if (isMet(table[id])) markCompleted(id);
    }
  } catch (const std::exception& e) {
    LOGGER::Log("err", std::string("ACHIEVEMENTS.Check: ") + e.what() + " | " + Console::getStackTrace());
  }
}

// Unlike `Check`, this creates a missing stat and counts in whatever load mode is active; the
// closing `Check` evaluates only in a "build" load. There, `blocksbuilt` going from 199 to 200
// marks id 12.
void ACHIEVEMENTS::Increment(const std::string& stat) {
  Json& stats = _stats();
  if (!stats.is_object()) return;
  // An older stored form may lack the stat: it counts from 0 rather than turning unreadable.
  const double held = holds(stats, stat) ? value::toNumber(stats[stat]) : 0;
  stats[stat] = value::toInt64(held) + 1;
  Check();
}

void ACHIEVEMENTS::Data(const Json& record) {
  // Anything but an object would leave no stat to fail a rule and mark every achievement.
  if (!record.is_object()) return;
  // The wrapped form has stats under "s" and completions under "c"; the other form is the bare
  // stats object. A wrapped "s" that is not an object leaves the held stats alone, and a "c" that
  // is not one resets the completions. The bare form leaves the completions as they were.
  if (record.contains("s") && value::truthy(record["s"])) {
    if (record["s"].is_object()) _stats() = record["s"];
    _completed() = record.contains("c") && record["c"].is_object() ? record["c"] : Json();
  } else {
    _stats() = record;
  }
  Json& stats = _stats();
  // Sets the stat to 1 when it is absent or 0 and the quest has a truthy mark, whether merely met
  // or already collected. A higher stored value stays.
  const auto fillFromQuest = [&](const char* name, const char* quest) {
    if ((!holds(stats, name) || value::toNumber(stats[name]) == 0) && questMarked(quest)) stats[name] = 1;
  };
  fillFromQuest("upgrade_champ1", "UG1");
  fillFromQuest("upgrade_champ2", "UG2");
  fillFromQuest("upgrade_champ3", "UG3");
  // The larger count wins: 1200 stored against a quest counter of 5000 becomes 5000, which meets
  // id 11 in the check below.
  const std::int64_t blended = QUESTS::counter("monstersblended");
  if (holds(stats, "monstersblended") &&
      value::toNumber(stats["monstersblended"]) < static_cast<double>(blended))
    stats["monstersblended"] = blended;
  fillFromQuest("wm2hall", "WM2");
  Check("", 0, true);
}

void ACHIEVEMENTS::CheckRetroactiveAchievments() {
  Check(DESCENT_LEVEL, MAPROOM_DESCENT::DescentLevel());
  if (BASE::isAshdeepMainYardOrOutpost()) {
    const Json& completed = QUESTS::_completed();
    Check(ASHDEEP_QUESTS_COMPLETED, completed.is_object() ? static_cast<double>(completed.size()) : 0);
  }
}

Json ACHIEVEMENTS::Report() {
  Json out = Json::array();
  for (int id : state().finished) out.push_back(id);
  // The completion map keeps the ids, so one handed out here comes back only through a `checkall`
  // evaluation.
  state().finished.clear();
  return out;
}

Json ACHIEVEMENTS::Export() {
  // Turns a map that was never filled into an empty object, so the save holds {} rather than null.
  if (!_completed().is_object()) _completed() = Json::object();
  return Json{{"s", _stats()}, {"c", _completed()}};
}

}  // namespace qf
