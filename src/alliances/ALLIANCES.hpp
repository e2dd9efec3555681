#pragma once
// Alliances, as far as others need them so far: the page's update call is recorded, viewing
// the leader does nothing, and an invitation to the player's alliance is posted.
#include <cstdint>
#include <string>

#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class ALLIANCES {
 public:
  ALLIANCES() = delete;
  struct State {
    int serverUpdates = 0;
    int allianceID = 0;
    value::Json myAlliance;  // the player's alliance record, null when none
  };
  static State& state() { return GameContext::current().service<State>(); }
  // Page callback "alliancesupdate" (its text is not read).
  static void AlliancesServerUpdate(const std::string&) { ++state().serverUpdates; }
  static int& _allianceID() { return state().allianceID; }
  static value::Json& _myAlliance() { return state().myAlliance; }
  // The alliance record as the game keeps it (the full record comes with the alliances).
  static value::Json SetAlliance(const value::Json& record) { return record; }
  static void Clear() {
    state().allianceID = 0;
    state().myAlliance = value::Json();
  }
  // Page callback "alliancesViewLeader".
  static void AlliancesViewLeader(const std::string&) {}
  // Invites a player to the player's alliance and tells the outcome in a message box.
  static void AllianceInvite(std::int64_t userId);
};

}  // namespace qf
