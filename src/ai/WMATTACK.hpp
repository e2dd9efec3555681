#pragma once
// The wild-monster raid scheduler, as far as the clocks and the trojan horse need it so far:
// its per-frame step and the start of a raid on the own yard.
#include <cstdint>

#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class WMATTACK {
 public:
  WMATTACK() = delete;
  static void Tick() { CallTrace::note("WMATTACK.Tick"); }
  struct State {
    bool inProgress = false;
    value::Json queued;                           // the raid waiting to start, or null
    value::Json history = value::Json::object();  // raid history; "queued" while one waits
    bool isAI = false;                            // the running raid was planned by the scheduler
    std::int64_t nextWave = 0;                    // game time of the next planned raid; 0 for none
    int sessionsSinceLast = 0;                    // yard sessions since the last raid
    int attackStarts = 0;                         // AttackB calls
    int attackersBaseID = 0;                      // the raiding wild-monster yard
  };
  static State& state() { return GameContext::current().service<State>(); }
  static bool& _inProgress() { return state().inProgress; }
  static value::Json& _queued() { return state().queued; }
  static value::Json& _history() { return state().history; }
  static bool& _isAI() { return state().isAI; }
  static int& _attackersBaseID() { return state().attackersBaseID; }
  // Starts a raid on the own yard: blocks saves, hides the top and bottom HUD and shows the
  // warning bar with "msg_dontpanic". Stand-in until the raid itself is built.
  static void AttackB();
  // Drops the queued raid.
  static void AttackC();
  // The wild-monster bar's send-now: the queued raid (or a type 1 raid) attacks now.
  static void Attack();
  // Clears the next planned raid, the queued raid and the sessions since the last raid.
  static void ResetWait();
  // The raid history as the yard save sends it.
  static value::Json Export() { return state().history; }
};

}  // namespace qf
