#pragma once
// Scripted raids, as far as the yard teardown needs them so far.
#include "shell/GameContext.hpp"

namespace qf {

class CUSTOMATTACKS {
 public:
  CUSTOMATTACKS() = delete;
  struct State {
    bool started = false;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static bool& _started() { return state().started; }
  // Places the trojan-horse building on the yard's north edge (once in a program run, never in
  // an Ashdeep yard) and saves at once.
  static void TrojanHorse();
};

}  // namespace qf
