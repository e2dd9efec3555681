#pragma once
// Achievements, as far as the yard model needs them so far: the progress counters.
#include <map>
#include <string>

#include "shell/GameContext.hpp"

namespace qf {

class ACHIEVEMENTS {
 public:
  ACHIEVEMENTS() = delete;
  struct State {
    std::map<std::string, double> counters;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static void Check(const std::string& counter, double value) { state().counters[counter] = value; }
};

}  // namespace qf
