#pragma once
// Achievements: fixed goals over a small set of per-player stats. The client shows none of
// them; it keeps the stats and the completed goals with the yard and reports each goal met
// since the previous save. Many parts of the game raise a stat through `Check`.
#include <string>
#include <vector>

#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class ACHIEVEMENTS {
 public:
  ACHIEVEMENTS() = delete;
  // The names the realm's callers pass. They are not the upper-case keys the stats object
  // holds, so `Check` never raises anything under them (a stat is never created there).
  static constexpr const char* DESCENT_LEVEL = "descentLevel";
  static constexpr const char* UNDERHALL_LEVEL = "underhallLevel";
  static constexpr const char* ASHDEEP_QUESTS_COMPLETED = "ashdeepQuestsCompleted";
  // A rule names a stat and its least value, or "UNLOCK" and a creature id.
  static constexpr const char* UNLOCK = "UNLOCK";

  struct Rule {
    std::string stat;
    double minimum = 0;
    std::string creature;  // for an "UNLOCK" rule
  };
  struct Achievement {
    std::vector<Rule> rules;
    bool any = false;    // met by any one rule, else by all
    bool block = false;  // never evaluated
  };
  struct State {
    value::Json stats = initialStats();
    value::Json completed;      // id as text to 1; null until first made
    std::vector<int> finished;  // met since the last report, in the order found
  };
  static State& state() { return GameContext::current().service<State>(); }

  static value::Json& _stats() { return state().stats; }
  static value::Json& _completed() { return state().completed; }
  // The rule table, indexed by achievement id (0 is a blocked placeholder).
  static const std::vector<Achievement>& _achievements();
  static value::Json initialStats();

  // Raises one stat that the stats object already holds, then marks every achievement now
  // met. Acts only in a "build" load, for "hugerage", or with `checkall`; never throws.
  static void Check(const std::string& stat = "", double value = 0, bool checkall = false);
  // One more of a counted thing (a heavy trap, a wall block), then the check.
  static void Increment(const std::string& stat);
  // The load reply's `stats.achievements`, in either stored form; fills in from quest
  // progress and evaluates every achievement.
  static void Data(const value::Json& record);
  static void CheckRetroactiveAchievments();
  // The ids met since the last report; the report empties the list.
  static value::Json Report();
  // {"s": stats, "c": completion map} for the save's "stats".
  static value::Json Export();

  // Whether one achievement's rules hold over the stats held now.
  static bool isMet(const Achievement& a);
};

}  // namespace qf
