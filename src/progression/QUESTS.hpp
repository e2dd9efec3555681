#pragma once
// Quests, as far as the yard model needs them so far: the progress counters (each of which
// only rises: "brlvl", "b6lvl", "mushroomspicked", ...) and the completed quests.
#include <cstdint>
#include <string>

#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class QUESTS {
 public:
  QUESTS() = delete;
  struct State {
    value::Json global = value::Json::object();
    value::Json completed = value::Json::object();
    int checks = 0;
    int shown = 0;  // quest windows asked for, until the window exists
  };
  static State& state() { return GameContext::current().service<State>(); }
  static value::Json& _global() { return state().global; }
  static value::Json& _completed() { return state().completed; }
  // Opens the quest window (counted until the window exists).
  static void Show() { ++state().shown; }
  // Looks for quests the counters now complete (the quest table comes with the quests).
  static void Check() { ++state().checks; }
  // Raises a progress counter to the value (a counter never falls) and looks for quests it
  // completes. Stand-in until the quest table arrives.
  static void Check(const std::string& name, std::int64_t value) {
    if (counter(name) < value) _global()[name] = value;
    Check();
  }
  // A progress counter as a whole number; absent or unreadable reads 0.
  static std::int64_t counter(const std::string& name) {
    const value::Json& g = _global();
    if (!g.is_object() || !g.contains(name)) return 0;
    return value::toInt32(value::toNumber(g[name]));
  }
};

}  // namespace qf
