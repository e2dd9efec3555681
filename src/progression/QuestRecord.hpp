#pragma once
// One quest of a quest table. A field a record leaves out stays empty (0, "" or null).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/value.hpp"

namespace qf {

// A completion test: a counter at least `minimum`, or (`unlock` set) that creature unlocked.
struct QuestRule {
  std::string counter;  // "UNLOCK" for an unlock rule
  std::int64_t minimum = 0;
  std::string unlock;
};

struct QuestRecord {
  std::string id;
  int order = 0;
  int group = 0;  // 99: never completed by the check
  bool block = false;
  int priority = 0;
  std::array<std::int64_t, 5> reward{};  // resources 1 to 4, then Radud
  std::string name, description, hint;
  value::Json keyvars;  // the placeholders of the three texts; null when none
  std::string questimage, questicon;
  std::string streamTitle, streamDescription, streamImage;
  std::string prereq;
  std::vector<QuestRule> rules;
  int monster_reward = 0;
  std::string reward_creatureid;
  std::string siegeweapon_reward;
  int siegeweapon_rewardcount = 0;
  bool list = true;
  std::string creatureid;

  bool givesMonsters() const { return monster_reward > 0 && !reward_creatureid.empty(); }
  bool givesWeapon() const { return !siegeweapon_reward.empty(); }
  // The name text, its placeholders filled.
  std::string nameText() const;
};

using QuestTable = std::vector<QuestRecord>;

}  // namespace qf
