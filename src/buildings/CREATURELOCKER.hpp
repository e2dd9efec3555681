#pragma once
// The creature locker, as far as the clocks need it so far: its per-second step.
#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class CREATURELOCKER {
 public:
  CREATURELOCKER() = delete;
  static void Tick() { CallTrace::note("CREATURELOCKER.Tick"); }
  struct State {
    value::Json lockerData = value::Json::object();
  };
  // The unlocked creatures as the yard save sends them.
  static value::Json& _lockerData() { return GameContext::current().service<State>().lockerData; }
  struct WindowState {
    bool open = false;
  };
  static bool& _open() { return GameContext::current().service<WindowState>().open; }
};

}  // namespace qf
