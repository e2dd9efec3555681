#pragma once
// The attack, as far as the hub needs it so far.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "shell/interfaces/ITargetable.hpp"
#include <string>

#include "platform/core/value.hpp"
#include "platform/display/display_object.hpp"
#include "shell/utils/HolderSet.hpp"

#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class ATTACK {
 public:
  ATTACK() = delete;
  struct State {
    std::int64_t countdown = 0;
    std::string log;                   // the attack log, HTML text
    HolderSet loot, deltaLoot, savedDeltaLoot;  // r1..r4
    value::Json curCreaturesAvailable = value::Json::object();  // creature id -> not yet flung
    bool waitingForSaveToComplete = false;
    int endCalls = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static std::string LogRead() { return state().log; }
  static HolderSet& _loot() { return state().loot; }
  static HolderSet& _deltaLoot() { return state().deltaLoot; }
  static HolderSet& _savedDeltaLoot() { return state().savedDeltaLoot; }
  static value::Json& _curCreaturesAvailable() { return state().curCreaturesAvailable; }
  static bool& waitingForSaveToComplete() { return state().waitingForSaveToComplete; }
  // Moves the pending loot into the saved loot; a confirmed save forgets the saved loot.
  static void SaveDeltaLoot() {
    for (const char* r : {"r1", "r2", "r3", "r4"})
      if (const SecNum* v = _deltaLoot().find(r)) _savedDeltaLoot()[r].Add(static_cast<double>(v->Get()));
    _deltaLoot() = HolderSet{};
  }
  static void CleanLoot() { _savedDeltaLoot() = HolderSet{}; }
  // Ends the attack (its windows come with the attack itself).
  // Ends the attack (its windows come with the attack itself); the siege weapon in use ends.
  static void End();
  // The attack log (one line per id, replaced on each report) and the floating damage
  // numbers shown, kept as data until the attack and its effects are built.
  struct LogLine {
    std::string text;
    std::int64_t time = 0;
  };
  struct DamageNumber {
    double amount = 0;
    const ITargetable* target = nullptr;
    double difference = 0;
  };
  struct Reports {
    std::map<std::string, LogLine> lines;
    std::vector<DamageNumber> numbers;
    struct AreaDamage {
      double x = 0, y = 0, total = 0;
    };
    std::vector<AreaDamage> areaDamage;
  };
  static Reports& reports() { return GameContext::current().service<Reports>(); }
  static void Log(const std::string& id, const std::string& text) {
    LogLine& line = reports().lines[id];  // the text goes into the entry's own room
    line.text = text;
    line.time = 0;
  }
  static void damage(double amount, const ITargetable* target, double difference) {
    keepRecent(reports().numbers, {amount, target, difference});
  }
  // An area blow's total at its centre (for the attack's damage tally).
  static void Damage(double x, double y, double total) { keepRecent(reports().areaDamage, {x, y, total}); }
  // Figures of a long battle stay a while on screen and then go: the lists keep the latest
  // ones only, in room made once, so a battle's memory does not grow with its blows.
  static constexpr std::size_t kRecentFigures = 512;
  template <class Figure>
  static void keepRecent(std::vector<Figure>& list, const Figure& figure) {
    if (list.size() >= kRecentFigures) list.erase(list.begin(), list.begin() + kRecentFigures / 2);
    list.push_back(figure);
  }
  // The attack's remaining seconds.
  static std::int64_t& _countdown() { return GameContext::current().service<State>().countdown; }
  // One second of the attack.
  static void Tick() { CallTrace::note("ATTACK.Tick"); }
  // The player has a usable champion or a known monster kind still available to fling.
  static bool hasCreaturesToAttackWith();

  // -- results and defence windows (ATTACK_result.cpp)
  struct ResultState {
    bool logOpen = false;
    DisplayObjectPtr attackLog;  // the open attack log window
    bool taunted = false;        // a taunt was posted in this run; Setup leaves it alone
    int tauntPicture = 1;        // the taunt window's chosen picture, 1 to 3
  };
  static ResultState& resultState() { return GameContext::current().service<ResultState>(); }
  static bool& _logOpen() { return resultState().logOpen; }
  static DisplayObjectPtr& _attackLog() { return resultState().attackLog; }
  static bool& _taunted() { return resultState().taunted; }
  // The attack log window (with the taunt on a friend's yard), or straight on to EndB.
  static void ShowLog();
  static void ShowTaunt();
  static void ShowComplete() { EndB(); }
  // Judges the attack, announces its end and sends the player on.
  static void EndB();
  static void EndBForMapRoom3();
  // scale minus the share of the counted buildings' health left, times scale.
  static double CalculateBaseDamagePercent(double scale = 100);
  // The damage percentage cut to a whole number; 0 when nothing counts.
  static int damagePercent() { return value::toInt32(CalculateBaseDamagePercent()); }
  // The defender's windows on the own yard after a raid or other players' attacks.
  static void WellDefended(bool wildMonsters = true, const std::string& attackersNames = "");
  static void PoorDefense();
};

}  // namespace qf
