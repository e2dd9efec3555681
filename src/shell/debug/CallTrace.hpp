#pragma once
// A record of calls into the placeholder neighbours that the clocks drive, kept only while
// switched on, so a check can read in which order one frame or one second reached them.
#include <string>
#include <vector>

#include "shell/GameContext.hpp"

namespace qf {

class CallTrace {
 public:
  CallTrace() = delete;
  struct State {
    bool on = false;
    std::vector<std::string> calls;
  };
  static State& state() { return GameContext::current().service<State>(); }
  // Looks the record up without making it: off (and absent) unless a check turned it on.
  static void note(const char* what) {
    if (State* s = GameContext::current().find<State>(); s && s->on) s->calls.emplace_back(what);
  }
  static void note(const std::string& what) { note(what.c_str()); }
  static bool on() {
    const State* s = GameContext::current().find<State>();
    return s && s->on;
  }
};

}  // namespace qf
