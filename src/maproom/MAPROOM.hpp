#pragma once
// The first-generation world map, as far as the clocks need it so far: whether it is open,
// opening and closing it, and its per-frame step.
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class MAPROOM {
 public:
  MAPROOM() = delete;
  struct State {
    bool open = false;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static bool& _open() { return state().open; }
  static void Setup() { CallTrace::note("MAPROOM.Setup"); }
  static void Show() {
    CallTrace::note("MAPROOM.Show");
    _open() = true;
  }
  static void Hide() {
    CallTrace::note("MAPROOM.Hide");
    _open() = false;
  }
  static void Tick() { CallTrace::note("MAPROOM.Tick"); }
};

}  // namespace qf
