/*
 * Checks how rewards change the champions of the cage, from granting to removal. Each reward is
 * fetched from the library, given a value and applied through the shared handler; the effects are
 * then read from the live champion, the guardian table and the saved record. The library must be
 * initialized before a reward is fetched, and a cage must stand for a champion to appear.
 */
#include <gtest/gtest.h>

#include "buildings/CHAMPIONCAGE.hpp"
#include "cage_fixture.hpp"
#include "monsters/CREATURES.hpp"
#include "rewarding/RewardHandler.hpp"
#include "rewarding/RewardLibrary.hpp"

namespace qf {
namespace {

class ChampionRewardsTest : public test::CageTest {
 protected:
  void SetUp() override {
    CageTest::SetUp();
    RewardLibrary::initialize();
  }
  // The value is written before the reward is applied, because the effect depends on it. The
  // returned reference stays usable while the handler holds the reward.
  static Reward& grant(const std::string& id, double value) {
    std::shared_ptr<Reward> reward = RewardLibrary::getRewardByID(id);
    EXPECT_TRUE(reward) << id;
    reward->value(value);
    RewardHandler::instance().addAndApplyReward(reward);
    return *reward;
  }
};

TEST_F(ChampionRewardsTest, VodudazComesOutOfTheCageAtItsTopPowerLevelForATierAboveIt) {
  cage();
  ASSERT_EQ(CREATURES::getGuardian(5), nullptr);
  // Tier 5 lies above the top power level, so the champion comes out at 2, still at level 1.
  grant("vodudazReward", 5);
  ChampionBase* vodudaz = CREATURES::getGuardian(5);
  ASSERT_NE(vodudaz, nullptr);
  EXPECT_EQ(vodudaz->_powerLevel.Get(), 2);
  EXPECT_EQ(vodudaz->_level.Get(), 1);

  // Taken away: the cage removes it.
  RewardHandler::instance().removeRewardByID("vodudazReward");
  EXPECT_EQ(CREATURES::getGuardian(5), nullptr);
}

// Applying without a cage still counts as applied, and the handler keeps the same object.
TEST_F(ChampionRewardsTest, WithoutACageTheVodudazRewardChangesNothingAndStaysHeld) {
  Reward& reward = grant("vodudazReward", 1);
  EXPECT_EQ(CREATURES::getGuardian(5), nullptr);
  EXPECT_TRUE(reward.hasBeenApplied());
  EXPECT_EQ(RewardHandler::instance().getRewardByID("vodudazReward"), &reward);
}

TEST_F(ChampionRewardsTest, TheBuffCapsTheWinsWhenWrittenAndSetsVodudazsLevel) {
  cage();
  grant("vodudazReward", 1);
  // The limit acts on the write: 7 is stored as 5, and that becomes the level. Removing the buff
  // puts the level at 0 but leaves the champion out.
  Reward& buff = grant("vodudazBuffReward", 7);
  EXPECT_EQ(buff.value(), 5);
  EXPECT_EQ(CREATURES::getGuardian(5)->_level.Get(), 5);
  RewardHandler::instance().removeRewardByID("vodudazBuffReward");
  EXPECT_EQ(CREATURES::getGuardian(5)->_level.Get(), 0);
}

TEST_F(ChampionRewardsTest, VaveviIsNeverLoweredAndItsPowerLevelReachesTheTableAndTheRecord) {
  // The record is placed before the cage is made, so the reward meets a champion of type 4 already
  // owned.
  BASE::_guardianData() = {record(4, 2)};
  cage();
  Reward& reward = grant("VaveviReward", 2);
  EXPECT_EQ(CHAMPIONCAGE::_guardians().powerLevel("G4"), 2);
  ASSERT_TRUE(CHAMPIONCAGE::GetGuardianData(4));
  EXPECT_EQ(CHAMPIONCAGE::GetGuardianData(4)->pl.Get(), 2);
  // Writing a lower value is ignored, so 2 stays; 3 is accepted and reaches the table and the live
  // champion through the second apply.
  reward.value(1);
  EXPECT_EQ(reward.value(), 2);
  reward.value(3);
  RewardHandler::instance().applyReward(reward);
  EXPECT_EQ(CHAMPIONCAGE::_guardians().powerLevel("G4"), 3);
  ASSERT_TRUE(CREATURES::getGuardian(4));
  EXPECT_EQ(CREATURES::getGuardian(4)->_powerLevel.Get(), 3);

  RewardHandler::instance().removeRewardByID("VaveviReward");
  EXPECT_EQ(CHAMPIONCAGE::_guardians().powerLevel("G4"), 0);
  EXPECT_EQ(CREATURES::getGuardian(4), nullptr);
}

}  // namespace
}  // namespace qf
