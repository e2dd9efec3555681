#pragma once
// The reward kinds that allow building types, by changing records of the current building
// table: the spurtz cannons (the Zeviduru war prizes) and magma towers in outposts.
#include "rewarding/Reward.hpp"

namespace qf {

namespace catalogue {
struct BuildingProps;
}

namespace rewards {
// The current table's record of the type, or none.
catalogue::BuildingProps* liveRecord(int type);
// Blocks or unblocks the type's record, when there is one.
void setBlocked(int type, bool blocked);
// Unblocks the record and lets `count` of the type stand at every town-hall level.
void allow(int type, int count);
}  // namespace rewards

// A spurtz cannon level: the plain cannon allowed `count` times at home.
class SpurtzCannonReward : public Reward {
 public:
  static constexpr int SPURTZ_CANNON_TYPE = 136;
  static constexpr int BLACK_SPURTZ_CANNON_TYPE = 137;
  explicit SpurtzCannonReward(int count) : m_count(count) {}
  bool canBeApplied() override;
  void onApplication() override;
  void removed() override;
  void reset() override;

 private:
  int m_count;
};

class SpurtzCannonReward1 : public SpurtzCannonReward {
 public:
  static constexpr const char* ID = "spurtzCannonReward";
  SpurtzCannonReward1() : SpurtzCannonReward(1) {}
};

class SpurtzCannonReward2 : public SpurtzCannonReward {
 public:
  static constexpr const char* ID = "spurtzCannonReward2";
  SpurtzCannonReward2() : SpurtzCannonReward(2) {}
};

// The black cannon: the standing plain cannons become black ones, two may stand, and the
// plain one leaves the build menu.
class SpurtzCannonReward3 : public Reward {
 public:
  static constexpr const char* ID = "spurtzCannonReward3";
  static constexpr int ALLOWED = 2;
  bool canBeApplied() override;
  void onApplication() override;
  void removed() override;
  void reset() override;
};

// Magma towers in outposts; the value is how many may stand.
class UnlockMagmaTowerInOutposts : public Reward {
 public:
  static constexpr const char* ID = "magmaTowersInOutpostsReward";
  static constexpr int MAGMA_TOWER_TYPE = 132;
  bool canBeApplied() override;
  void onApplication() override;
  void removed() override;
  void reset() override;
};

}  // namespace qf
