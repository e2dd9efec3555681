#pragma once
// The academy, as far as the clocks and the popup queue need it so far: finishing due
// trainings, and whether its window is open.
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class ACADEMY {
 public:
  ACADEMY() = delete;
  static void Tick() { CallTrace::note("ACADEMY.Tick"); }
  struct WindowState {
    bool open = false;
  };
  static bool& _open() { return GameContext::current().service<WindowState>().open; }
};

}  // namespace qf
