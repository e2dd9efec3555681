#pragma once
// The reward kinds that change yard settings: the ground, the hatchery control centre's
// queue, the planner's slots, the statue decoration and the golden skin of "C12".
#include <string>

#include "rewarding/Reward.hpp"

namespace qf {

class BFOUNDATION;

// The yard's ground: 0 grass, 1 rock, 2 sand, 3 crater, 4 lava.
class ExtraTilesReward : public Reward {
 public:
  static constexpr const char* ID = "extraTiles";
  bool canBeApplied() override;
  void onApplication() override;
  void removed() override;
};

class ImprovedHCCReward : public Reward {
 public:
  static constexpr const char* ID = "improvedHCC";
  static constexpr unsigned _QUEUE_LIMIT = 30;
  bool canBeApplied() override;
  void onApplication() override;
  void removed() override;
  void reset() override;
};

class YardPlannerExtraSlotsReward : public Reward {
 public:
  static constexpr const char* ID = "yardPlannerExtraSlots";
  static constexpr int SLOTS = 10;
  bool canBeApplied() override;
  void onApplication() override;
  void removed() override;
  void reset() override;
};

// The statue decoration: out of the build menu but one kept in the building storage.
class DIVEStatueReward : public Reward {
 public:
  static constexpr const char* ID = "diveStatue";
  static constexpr int DIVE_STATUE_TYPE_ID = 135;
  static bool doesStatueRewardExistsInInventory();
  static BFOUNDATION* findStatueRewardInWorld();
  bool canBeApplied() override;
  void onApplication() override;
  void removed() override;
  void reset() override;
};

// The gold skin of "C12", worn only by the player's own monsters; non-zero value for on.
class GoldenDIVEReward : public Reward {
 public:
  static constexpr const char* ID = "goldenDIVE";
  static constexpr const char* DIVE_CREEP_ID = "C12";
  static constexpr const char* GOLD_SKIN_ID = "C12Gold";
  void onApplication() override;
  void removed() override;
};

}  // namespace qf
