#pragma once
// Alliances, as far as start-up registers them so far: the page's update call is recorded;
// viewing the leader does nothing.
#include <string>

#include "shell/GameContext.hpp"

namespace qf {

class ALLIANCES {
 public:
  ALLIANCES() = delete;
  struct State {
    int serverUpdates = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }
  // Page callback "alliancesupdate" (its text is not read).
  static void AlliancesServerUpdate(const std::string&) { ++state().serverUpdates; }
  // Page callback "alliancesViewLeader".
  static void AlliancesViewLeader(const std::string&) {}
};

}  // namespace qf
