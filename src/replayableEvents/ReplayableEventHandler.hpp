#pragma once
// The replayable events, as far as the yard save needs it so far: its saved data (null when nothing).
#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class ReplayableEventHandler {
 public:
  static ReplayableEventHandler& instance() {
    return GameContext::current().service<ReplayableEventHandler>();
  }
  value::Json data;
  value::Json exportData() const { return data; }
  // Stand-in: the saved event state is kept as it came; no event starts yet.
  void initialize(const value::Json& events = nullptr) {
    data = events;
    ++initializations;
  }
  int initializations = 0;
};

}  // namespace qf
