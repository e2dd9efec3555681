#pragma once
// The registry that turns a reward id into a new reward of its kind. Ids are case-sensitive.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "rewarding/Reward.hpp"

namespace qf {

class RewardLibrary {
 public:
  RewardLibrary() = delete;
  using Kind = std::function<std::shared_ptr<Reward>()>;

  // Builds the table anew from the kinds' registrations, in their order.
  static void initialize();
  static bool isInitialized();
  // Registers a kind under an id; an id already registered is replaced.
  static void addRewardType(const std::string& id, Kind kind);
  // A new reward of the id's kind, its id set and its value 0; null for an id with no kind.
  static std::shared_ptr<Reward> getRewardByID(const std::string& id);
  // The registered ids, in id order (for the debug console and tests).
  static std::map<std::string, Kind>* rewardTypes();
};

}  // namespace qf
