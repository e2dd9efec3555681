#pragma once
// The screenshot tool, as far as the keyboard needs it so far: opening it.
#include "shell/GameContext.hpp"

namespace qf {

class screenshot {
 public:
  screenshot() = delete;
  struct State {
    int shows = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }
  // Captures the map layer and queues the screenshot window.
  static void Show() { ++state().shows; }
};

}  // namespace qf
