#pragma once
// The creature locker: the creature stat table of the loaded yard, its realm filters and
// sorted lists, and the locker record the yard save carries.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "buildings/CreatureTable.hpp"
#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class CREATURELOCKERPOPUP;

class CREATURELOCKER {
 public:
  CREATURELOCKER() = delete;
  static constexpr int NUM_CREEP_TYPE = 18;
  static constexpr int NUM_ICREEP_TYPE = 8;
  // Which creature table the game runs on: false, the live one. True would choose the
  // rebalanced table and its kinds at every yard load.
  static constexpr bool k_USE_REBALANCED_MONSTERS = false;
  // Test seam: a test turns the rebalanced table on for its own game context.
  struct Seam {
    bool useRebalancedMonsters = k_USE_REBALANCED_MONSTERS;
  };
  static Seam& seam() { return GameContext::current().service<Seam>(); }

  struct State {
    value::Json lockerData = value::Json::object();
    CreatureTable mainCreatures;
    int page = 1;
    std::string popupCreatureID;
    bool open = false;
    std::string unlocking;  // the kind unlocking in the loaded yard's realm, empty for none
    std::shared_ptr<CREATURELOCKERPOPUP> window;
  };
  static State& state() { return GameContext::current().service<State>(); }
  // The unlocked creatures as the yard save sends them.
  static value::Json& _lockerData() { return state().lockerData; }
  static int& _page() { return state().page; }
  static std::string& _popupCreatureID() { return state().popupCreatureID; }
  static bool& _open() { return state().open; }
  static std::string& _unlocking() { return state().unlocking; }
  static const std::shared_ptr<CREATURELOCKERPOPUP>& _mc() { return state().window; }

  // --- unlocking ---
  // Takes the load reply's locker record: the realm's first kind unlocked, "C100" as "C12".
  static void Data(const value::Json& record);
  // Starts the unlock of a kind; true when it started (a refusal says why in a message).
  static bool Start(const std::string& id);
  // Once a game second and per catch-up step: advances and finishes the running unlock.
  static void Tick();
  // Stops the running unlock, refunding its price up to the cap; saves either way.
  static void Cancel();
  static void Show();
  static void Hide();
  static void Update();
  // The kind of the record's running unlock in the loaded yard's realm, or empty.
  static std::string runningUnlock();
  // The kind's entry says unlocked.
  static bool isUnlocked(const std::string& id);
  // The number after the letters of an id ("C12" is 12, "IC3" is 3).
  static int kindNumber(std::string_view id);

  // The loaded yard's table: a fresh copy of the chosen data file's at every yard load. Only
  // `blocked` (rewards) and the list fields `id` and `type` change during a yard's life.
  static CreatureTable& _mainCreatures() { return state().mainCreatures; }
  static const CreatureTable& _creatures() { return state().mainCreatures; }

  // At every yard load, before its records are read: resets the locker and rebuilds the table
  // from the chosen one, then the third-generation map's prices, then the data-defined types.
  static void Setup();
  // The third-generation map's prices and times: hatching costs three times as much and
  // takes three times as long, and healing is a quarter of that, unrounded.
  static void modifyCreepData();
  // The realm's first kind, always unlocked.
  static std::string getFirstCreatureID();

  // Rows of the live table; they last until the next yard load.
  using Rows = std::vector<CreatureTable::Entry*>;
  static Rows GetAppropriateCreatures();
  static Rows GetCreatures(std::string_view kind = "full");
  static Rows GetAboveCreatures();
  static Rows GetAshdeepCreatures();
  static int maxCreatures(std::string_view kind = "full");
  // The main-yard kinds (off Ashdeep yards) and then, once the descent is passed and realm
  // kinds are shown, the Ashdeep kinds, each part by `index`; writes `id` (and `type` on
  // main-yard rows) into the rows it lists.
  static std::vector<CreatureRow*> GetSortedCreatures(bool includeBlocked = false);
  static std::string getShortCreatureName(const std::string& id);

  // The one per-level stat lookup: entry level - 1, the last entry past the end; "C100" is
  // read as "C12"; an empty id, a champion ("G...") id, a missing row or stat give 0.
  static double statAtLevel(const std::string& id, std::string_view stat, int level);
};

}  // namespace qf
