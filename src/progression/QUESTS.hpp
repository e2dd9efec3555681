#pragma once
// The player's quests: the quest table of the loaded yard, the progress counters the rest of
// the game raises, and the completion map (quest id to 1, completed, or 2, collected) that
// travels in the yard's save record.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/value.hpp"
#include "progression/QuestRecord.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class Event;
class Sprite;

class QUESTS {
 public:
  QUESTS() = delete;
  struct Group {
    int id;
    std::string name;
  };
  struct State {
    value::Json global = value::Json::object();
    value::Json completed = value::Json::object();
    QuestTable mainQuests;
    const QuestTable* ashdeepQuests = nullptr;
    bool ashdeep = false;  // the loaded yard takes the realm's table
    std::vector<Group> groups;
    bool open = false;
    std::shared_ptr<Sprite> mc;
    bool displayedInstructions = false;
    int checks = 0;  // quest re-tests made
  };
  static State& state() { return GameContext::current().service<State>(); }

  // The progress counters, counter name to whole number.
  static value::Json& _global() { return state().global; }
  static value::Json& _completed() { return state().completed; }
  static QuestTable& _mainQuests() { return state().mainQuests; }
  static const QuestTable& _ashdeepQuests();
  // The table of the loaded yard.
  static const QuestTable& _quests();
  static const std::vector<Group>& _questGroups() { return state().groups; }
  static int amountCompleted();
  static bool& _open() { return state().open; }
  // Open, and its window (or the mission detail standing for it as the queue's window) still on
  // the current screen layers: a yard load that took it away clears the flag.
  static bool shown();
  static std::shared_ptr<Sprite>& _mc() { return state().mc; }
  static bool& _displayedInstructions() { return state().displayedInstructions; }
  // The names of every counter there is.
  static const std::vector<std::string>& counterNames();

  // At every yard load, once the reply's server flags are set: the counters at 0, the table
  // of the yard, no quest completed.
  static void Setup();
  static void setupMainQuests();
  static void setupAshdeepQuests();
  // The load reply's completion map; an old "UC100" entry is the quest "UC12".
  static void Data(const value::Json& completed);
  // Raises a counter to the value (it never falls) and marks every quest whose rules are met.
  // Only in build mode, and on the third-generation map only in the main yards.
  static void Check(const std::string& name = "", double value = 0);
  static void TutorialCheck() {}
  // Pays a completed quest's reward and marks it collected; true when paid (or when a
  // purchase waits and nothing was done).
  static bool CollectB(const std::string& questID, bool popup = false);
  // The collect a housing warning offers: the monsters that fit, the quest collected.
  static void CollectSpecial(const std::string& questID);
  // The quest window.
  static void Show(Event* event = nullptr);
  static void Hide(Event* event = nullptr);

  // A counter as a whole number; absent reads 0.
  static std::int64_t counter(const std::string& name) {
    const value::Json& g = _global();
    if (!g.is_object() || !g.contains(name)) return 0;
    return value::toInt64(value::toNumber(g[name]));
  }
  static const QuestRecord* find(const std::string& questID);
  // The completion value of a quest: 0 open, 1 completed, 2 collected.
  static int completion(const std::string& questID);
};

}  // namespace qf
