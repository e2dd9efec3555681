#pragma once
// The Ashdeep map, as far as the clocks need it so far: whether it is open, opening and
// closing it.
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class MAPROOM_ASHDEEP {
 public:
  MAPROOM_ASHDEEP() = delete;
  struct State {
    bool open = false;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static bool& _open() { return state().open; }
  static void Setup() { CallTrace::note("MAPROOM_ASHDEEP.Setup"); }
  static void Show() {
    CallTrace::note("MAPROOM_ASHDEEP.Show");
    _open() = true;
  }
  static void Hide() {
    CallTrace::note("MAPROOM_ASHDEEP.Hide");
    _open() = false;
  }
};

}  // namespace qf
