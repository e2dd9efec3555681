#pragma once
// Achievements, as far as the yard model needs them so far: the progress counters.
#include <map>
#include <string>
#include <vector>

#include "platform/core/value.hpp"

#include "shell/GameContext.hpp"

namespace qf {

class ACHIEVEMENTS {
 public:
  ACHIEVEMENTS() = delete;
  // The counter of the deepest descent level reached.
  static constexpr const char* DESCENT_LEVEL = "descent_level";
  struct State {
    std::map<std::string, double> counters;
    std::vector<std::string> finished;  // finished since the last report
  };
  static State& state() { return GameContext::current().service<State>(); }
  static void Check(const std::string& counter, double value) { state().counters[counter] = value; }
  // One more of a counted thing (a building of a kind built), then the check.
  static void Increment(const std::string& counter) { Check(counter, state().counters[counter] + 1); }
  // The achievements finished since the last report; the report empties the list.
  static value::Json Report() {
    value::Json out = value::Json::array();
    for (const std::string& id : state().finished) out.push_back(id);
    state().finished.clear();
    return out;
  }
  // The progress counters for the yard save.
  static value::Json Export() {
    value::Json s = value::Json::object();
    for (const auto& [name, v] : state().counters) s[name] = v;
    return value::Json{{"s", s}};
  }
};

}  // namespace qf
