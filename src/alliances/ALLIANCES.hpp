#pragma once
// The player's alliance and the alliance records the replies bring: the player's own record,
// a cache by alliance id for the world map's cells, and invitations to the player's alliance.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "alliances/AllyInfo.hpp"
#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class MapRoomCell;

class ALLIANCES {
 public:
  ALLIANCES() = delete;
  struct State {
    int allianceID = 0;
    std::shared_ptr<AllyInfo> myAlliance;  // null when the player has none
    std::map<int, std::shared_ptr<AllyInfo>> alliances;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static int& _allianceID() { return state().allianceID; }
  static std::shared_ptr<AllyInfo>& _myAlliance() { return state().myAlliance; }
  static std::map<int, std::shared_ptr<AllyInfo>>& _alliances() { return state().alliances; }

  // Empties the cache; with an id in build mode, takes it as the player's alliance.
  static void Setup(int allianceId = 0);
  // Empties the cache and forgets the player's alliance.
  static void Clear();
  // The cached record of the record's alliance, else a new one (not cached); its relation is
  // computed while it is 0 and the player has an alliance.
  static std::shared_ptr<AllyInfo> SetAlliance(const value::Json& record);
  // Caches a record per entry, a later one replacing an earlier one of the same id.
  static void ProcessAlliances(const value::Json& records);
  // Attaches the cached record of the cell's alliance to the cell; null when the cell has no
  // alliance or the cache lacks it (the cell then keeps what it had).
  static std::shared_ptr<AllyInfo> SetCellAlliance(MapRoomCell& cell, bool flag = false);
  // Invites a player to the player's alliance and tells the outcome in a message box.
  static void AllianceInvite(std::int64_t userId);
  // Page callback "alliancesupdate": pages the yard (its text is not read).
  static void AlliancesServerUpdate(const std::string& text);
  // Page callback "alliancesViewLeader".
  static void AlliancesViewLeader(const std::string&) {}
};

}  // namespace qf
