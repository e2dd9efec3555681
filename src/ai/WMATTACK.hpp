#pragma once
// The wild-monster raid scheduler, as far as the clocks need it so far: its per-frame step.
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
  };
  static State& state() { return GameContext::current().service<State>(); }
  static bool& _inProgress() { return state().inProgress; }
  static value::Json& _queued() { return state().queued; }
  static value::Json& _history() { return state().history; }
  // The raid history as the yard save sends it.
  static value::Json Export() { return state().history; }
};

}  // namespace qf
