#pragma once
// The outposts' income, as far as the yard's one-second tick needs it so far.
#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class AutoBankManager {
 public:
  AutoBankManager() = delete;
  struct State {
    int autobankCalls = 0;
    int lastSeconds = 0;
    value::Json saveData = value::Json::object();
  };
  static State& state() { return GameContext::current().service<State>(); }
  // Funds the yard with the outposts' income of that many seconds.
  // The outposts' income entries as the yard save sends them (refreshing an outpost's own
  // entry comes with the income itself).
  static value::Json updateSaveData() { return state().saveData; }
  static void autobank(int seconds = 10, bool forceLog = false) {
    (void)forceLog;
    ++state().autobankCalls;
    state().lastSeconds = seconds;
  }
};

}  // namespace qf
