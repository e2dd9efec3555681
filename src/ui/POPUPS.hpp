#pragma once
// The modal popup queue, as far as the hub needs it so far: the idle prompts.
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class POPUPS {
 public:
  POPUPS() = delete;
  struct State {
    int afkCalls = 0;
    int timeoutCalls = 0;
    int noConnectionCalls = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }
  // The away prompt.
  static void AFK() {
    ++state().afkCalls;
    GLOBAL::_promptedAFK() = true;
  }
  // The time-out box: halts the game until the page reloads.
  static void Timeout() {
    ++state().timeoutCalls;
    GLOBAL::_halt() = true;
  }
  // The no-connection box: halts the game until the page reloads.
  static void NoConnection() {
    ++state().noConnectionCalls;
    GLOBAL::_halt() = true;
  }
};

}  // namespace qf
