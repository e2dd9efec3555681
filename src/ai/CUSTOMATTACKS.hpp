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
};

}  // namespace qf
