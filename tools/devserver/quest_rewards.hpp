#pragma once
// The quests as the server checks them: a collected quest stays collected, and the Radud of a
// quest is paid by the server from its own copy of the quest table, once per player and quest.
#include <cstdint>
#include <optional>
#include <string>

#include "context.hpp"
#include "platform/core/value.hpp"

namespace qf::dev {

using Json = qf::value::Json;

// The completion map a save leaves: what it sends, with every quest the stored map holds
// collected (2) kept collected.
Json mergedQuests(const Json& stored, const Json& sent);

// What the server can see of a yard's progress: its buildings, its locker and its stats.
struct QuestEvidence {
  Json buildingdata, lockerdata, stats;
  bool fan = false;
  std::int64_t installs = 0;  // the installs the player's invitations brought, as the server counts them
  // The highest level of each building type ("21": 3) the player's yards have held in the
  // server's records (`seenBuildingLevels`): a quest reached stays reached when its building is
  // recycled or put away later.
  Json seenLevels;
};

// Notes the levels of these buildings among the highest the player's main yards (or realm
// yards) have held, and answers them all.
Json seenBuildingLevels(Context& ctx, std::int64_t player, bool realmYard, const Json& buildings);
// The reason a save may not mark a quest collected: the quest is in no table of that yard, or
// a rule the server can test from the save (building levels, unlocked kinds, the stats'
// counters, the fan flag) is not met. None when every newly collected quest may be.
std::optional<std::string> uncompletedCollect(const std::string& assetsDir, bool realmYard, const Json& storedQuests,
                                              const Json& sentQuests, const QuestEvidence& evidence);

// The Radud the purchase of item "Q" + quest id credits: the quest's Radud from the main
// table, when the saved map holds the quest collected, every rule of the quest is met by what
// the server itself holds (`evidence`; a rule it holds nothing for pays nothing) and the player
// was never paid for it (recorded then); 0 otherwise. None for an item that is no quest's.
std::optional<std::int64_t> questCredit(Context& ctx, std::int64_t player, const std::string& item,
                                        const Json& savedQuests, const QuestEvidence& evidence);

// Takes back the record that the player was paid for the quest of item "Q" + id: the save
// that paid it is being replaced by one sent again.
void unpayQuest(Context& ctx, std::int64_t player, const std::string& item);

// The player's social counts the yard replies carry: fan, bookmarked, giftsentcount,
// installsgenerated (0 until the test control sets them).
Json socialCounts(Context& ctx, std::int64_t player);
void setSocialCount(Context& ctx, std::int64_t player, const std::string& name, std::int64_t value);
// Adds them to a load, save or page reply; a count the reply holds stays unless one was set.
void addSocialCounts(Context& ctx, std::int64_t player, Json& reply);

}  // namespace qf::dev
