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
};

}  // namespace qf
