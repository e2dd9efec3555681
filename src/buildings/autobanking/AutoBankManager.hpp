#pragma once
// The outposts' income, as far as the yard's one-second tick needs it so far.
#include "shell/GameContext.hpp"

namespace qf {

class AutoBankManager {
 public:
  AutoBankManager() = delete;
  struct State {
    int autobankCalls = 0;
    int lastSeconds = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }
  // Funds the yard with the outposts' income of that many seconds.
  static void autobank(int seconds = 10, bool forceLog = false) {
    (void)forceLog;
    ++state().autobankCalls;
    state().lastSeconds = seconds;
  }
};

}  // namespace qf
