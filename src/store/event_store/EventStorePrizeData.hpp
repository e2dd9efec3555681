#pragma once
// The prizes the event store sells for event experience: one record per prize, with the reward
// it grants and the reward it needs first. The table's costs are placeholders; the store's grid
// writes the offered cost into each record at its first fill.
#include <optional>
#include <string>
#include <vector>

namespace qf {

struct EventStorePrizeRecord {
  std::string id;
  std::string name_key;
  std::string description_key;
  std::string image;
  std::string locked_image;
  std::string preview_image;
  int xpcost = 9999;
  std::string correspondingRewardId;  // empty: the prize grants nothing
  std::optional<double> correspondingRewardValue;
  std::string requiredReward;  // empty: nothing needed first
  std::optional<double> requiredRewardValue;
};

class EventStorePrizeData {
 public:
  EventStorePrizeData() = delete;
  // The table, kept for the program run (the grid writes its costs into it).
  static std::vector<EventStorePrizeRecord>& AVAILABLE_ITEMS();
  // The first record of the id, or null.
  static EventStorePrizeRecord* FindEventStorePrizeData(const std::string& id);
};

}  // namespace qf
