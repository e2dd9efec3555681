/*
 * Pairs each reward id with a maker for its class, in one table that the registry is filled from.
 */
#include "rewarding/rewards/RewardKinds.hpp"

#include <memory>

#include "rewarding/rewards/BuildingRecordRewards.hpp"
#include "rewarding/rewards/ChampionRewards.hpp"
#include "rewarding/rewards/MonsterRewards.hpp"
#include "rewarding/rewards/YardRewards.hpp"

namespace qf {

namespace {

// K needs a constructor without arguments, so the bases that take a count or a monster id are
// registered through their subclasses. The lambda captures nothing, and each call makes a separate
// reward.
template <class K>
std::pair<std::string, RewardLibrary::Kind> kind(const char* id) {
  return {id, [] { return std::make_shared<K>(); }};
}

}  // namespace

const std::vector<std::pair<std::string, RewardLibrary::Kind>>& rewardRegistrations() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Give a new kind an id of its own: on a repeated id the later registration replaces the
  // earlier.
  static const std::vector<std::pair<std::string, RewardLibrary::Kind>> table{
      kind<UnlockVorgReward>(UnlockVorgReward::ID),
      kind<UnlockSlimeattikusReward>(UnlockSlimeattikusReward::ID),
      kind<UnblockSlimeattikusReward>(UnblockSlimeattikusReward::ID),
      kind<UnblockVorgReward>(UnblockVorgReward::ID),
      kind<UnlockMagmaTowerInOutposts>(UnlockMagmaTowerInOutposts::ID),
      kind<VodudazReward>(VodudazReward::ID),
      kind<VodudazBuffReward>(VodudazBuffReward::ID),
      kind<DIVEStatueReward>(DIVEStatueReward::ID),
      kind<ExtraTilesReward>(ExtraTilesReward::ID),
      kind<GoldenDIVEReward>(GoldenDIVEReward::ID),
      kind<ImprovedHCCReward>(ImprovedHCCReward::ID),
      kind<YardPlannerExtraSlotsReward>(YardPlannerExtraSlotsReward::ID),
      kind<SpurtzCannonReward1>(SpurtzCannonReward1::ID),
      kind<SpurtzCannonReward2>(SpurtzCannonReward2::ID),
      kind<SpurtzCannonReward3>(SpurtzCannonReward3::ID),
      kind<VaveviReward>(VaveviReward::k_REWARD_ID),
      kind<UnlockRezghulReward>(UnlockRezghulReward::k_REWARD_ID),
  };
  return table;
}

}  // namespace qf
