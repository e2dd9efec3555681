/*
 * Holds the table of prizes and finds a record by its id. prize() derives the language keys and
 * image paths from the id, and the table lives as a service of the current GameContext, so both
 * accessors reach the same changeable records.
 */
#include "store/event_store/EventStorePrizeData.hpp"

#include "shell/GameContext.hpp"

namespace qf {

namespace {

EventStorePrizeRecord prize(const std::string& id, const std::string& reward = "", std::optional<double> value = {},
                            const std::string& required = "", std::optional<double> requiredValue = {}) {
  EventStorePrizeRecord r;
  r.id = id;
  r.name_key = id;
  // "prize_vavevi" loses its first six characters, which gives the key "prize_description_vavevi";
  // an id without the prefix is used whole.
  const std::string bare = id.rfind("prize_", 0) == 0 ? id.substr(6) : id;
  r.description_key = "prize_description_" + bare;
  r.image = "event_store/" + id + ".png";
  r.locked_image = "event_store/" + id + "_locked.png";
  r.preview_image = r.image;
  r.correspondingRewardId = reward;
  r.correspondingRewardValue = value;
  r.requiredReward = required;
  r.requiredRewardValue = requiredValue;
  return r;
}

// Prizes form chains through the required reward. The three vavevi prizes share one reward and
// differ by value 0, 1 and 2; a value of 0 is a real level and not the same as no value.
struct Table {
  std::vector<EventStorePrizeRecord> records{
      prize("prize_rezghul", "unlockRezghul"),
      prize("prize_gold_totem"),
      prize("prize_black_totem"),
      prize("prize_spurtz_cannon_1", "spurtzCannonReward"),
      prize("prize_spurtz_cannon_2", "spurtzCannonReward2", {}, "spurtzCannonReward"),
      prize("prize_spurtz_cannon_bd", "spurtzCannonReward3", {}, "spurtzCannonReward2"),
      prize("prize_unlock_vorg", "unlockVorg"),
      prize("prize_unlock_slimeattikus", "unlockSlimeattikus"),
      prize("prize_vavevi", "VaveviReward", 0),
      prize("prize_vavevi_ability_1", "VaveviReward", 1, "VaveviReward"),
      prize("prize_vavevi_ability_2", "VaveviReward", 2, "VaveviReward", 1),
  };
};

}  // namespace

std::vector<EventStorePrizeRecord>& EventStorePrizeData::AVAILABLE_ITEMS() {
  return GameContext::current().service<Table>().records;
}

// The pointer leads into the table's vector, so writes through it change the table, and it stays
// valid only while no records are added or removed.
EventStorePrizeRecord* EventStorePrizeData::FindEventStorePrizeData(const std::string& id) {
  for (EventStorePrizeRecord& r : AVAILABLE_ITEMS())
    if (r.id == id) return &r;
  return nullptr;
}

}  // namespace qf
