#pragma once
// The reward kinds that list a monster in the locker, hatchery, housing and bunker windows,
// and those that also unlock it.
#include <string>

#include "rewarding/Reward.hpp"

namespace qf {

// Lists the monster (its creature-table entry unblocked) in build mode outside Ashdeep.
class UnblockMonsterAward : public Reward {
 public:
  explicit UnblockMonsterAward(std::string monsterID) : m_monsterID(std::move(monsterID)) {}
  bool canBeApplied() override;
  void onApplication() override;
  void reset() override;
  const std::string& monsterID() const { return m_monsterID; }

 protected:
  std::string m_monsterID;
};

// Also marks the monster unlocked in the locker data; the clean-up forgets that again.
class UnblockUnlockMonsterAward : public UnblockMonsterAward {
 public:
  using UnblockMonsterAward::UnblockMonsterAward;
  void onApplication() override;
  void reset() override;
};

class UnblockVorgReward : public UnblockMonsterAward {
 public:
  static constexpr const char* ID = "unblockVorg";
  UnblockVorgReward() : UnblockMonsterAward("C16") {}
};

class UnblockSlimeattikusReward : public UnblockMonsterAward {
 public:
  static constexpr const char* ID = "unblockSlimeattikus";
  UnblockSlimeattikusReward() : UnblockMonsterAward("C17") {}
};

class UnlockVorgReward : public UnblockUnlockMonsterAward {
 public:
  static constexpr const char* ID = "unlockVorg";
  UnlockVorgReward() : UnblockUnlockMonsterAward("C16") {}
};

class UnlockSlimeattikusReward : public UnblockUnlockMonsterAward {
 public:
  static constexpr const char* ID = "unlockSlimeattikus";
  UnlockSlimeattikusReward() : UnblockUnlockMonsterAward("C17") {}
};

class UnlockRezghulReward : public UnblockUnlockMonsterAward {
 public:
  static constexpr const char* k_REWARD_ID = "unlockRezghul";
  UnlockRezghulReward() : UnblockUnlockMonsterAward("C19") {}
};

}  // namespace qf
