/*
 * Grants rewards by id and checks what each leaves behind: cannons and statues, skins, the ground,
 * settings and monsters. grant() takes a new reward from RewardLibrary, sets its value and only
 * then hands it to the shared RewardHandler, which holds and applies it. The tests then end a
 * reward in one of two ways, by clear() or by removeRewardByID(), and the two can differ: the gold
 * skin outlasts the first but not the second. Yard type and building records are shared state too,
 * and have to be set before a reward is applied.
 */
#include <gtest/gtest.h>

#include "building_fixture.hpp"
#include "baseplanner/BasePlanner.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/HATCHERY.hpp"
#include "buildings/SpurtzCannon.hpp"
#include "catalogue/building_props.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "rendering/CreepSkinManager.hpp"
#include "shell/events/CreepEvent.hpp"
#include "rewarding/RewardHandler.hpp"
#include "rewarding/RewardLibrary.hpp"
#include "rewarding/rewards/YardRewards.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "yard/inventory/InventoryManager.hpp"

namespace qf {
namespace {

using Json = value::Json;

class RewardKindsTest : public test::BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    RewardLibrary::initialize();
  }
  static RewardHandler& handler() { return RewardHandler::instance(); }
  // A new reward of the id, held and applied as a grant does it.
  static Reward& grant(const std::string& id, double value = 0) {
    std::shared_ptr<Reward> reward = RewardLibrary::getRewardByID(id);
    EXPECT_TRUE(reward) << id;
    // A value of 0 is not passed on, so the reward keeps the one it was made with. A test that
    // needs 0 sets it on the reward and applies it again.
    if (value != 0) reward->value(value);
    handler().addAndApplyReward(reward);
    // The reference is usable for as long as the handler holds the reward.
    return *reward;
  }
  static const catalogue::BuildingProps& record(int type) {
    const catalogue::BuildingProps* r = GLOBAL::buildingRecord(type);
    EXPECT_TRUE(r) << type;
    return *r;
  }
  static std::vector<BFOUNDATION*> standingOfType(int type) {
    std::vector<BFOUNDATION*> out;
    for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
      if (b->_type == type) out.push_back(b);
    return out;
  }
};

TEST_F(RewardKindsTest, TheBlackCannonTakesThePlainCannonsIdCellsAndLevelAndLeavesBlackOnes) {
  showYard();
  BFOUNDATION& plain = restore({{"t", 136}, {"id", 5}, {"X", 40}, {"Y", 60}, {"l", 3}});
  BFOUNDATION& black = restore({{"t", 137}, {"id", 6}, {"X", -80}, {"Y", 20}, {"l", 1}});
  // Copied before the grant, because the plain cannon is replaced by it.
  const double x = plain.x(), y = plain.y();
  grant("spurtzCannonReward3");

  const std::vector<BFOUNDATION*> blacks = standingOfType(137);
  ASSERT_EQ(blacks.size(), 2u);
  EXPECT_TRUE(standingOfType(136).empty());
  EXPECT_EQ(blacks[0], &black) << "an existing black cannon stays as it is";
  // The black cannon that stood before comes first, so the one made by the grant is the second.
  const BFOUNDATION& made = *blacks[1];
  EXPECT_NE(dynamic_cast<const BlackSpurtzCannon*>(&made), nullptr);
  EXPECT_EQ(made._id, 5u);
  EXPECT_EQ(made._lvl.Get(), 3);
  EXPECT_EQ(made.x(), x);
  EXPECT_EQ(made.y(), y);
  EXPECT_FALSE(record(137).isBlocked());
  EXPECT_EQ(record(137).quantity, catalogue::IntList{2});
  EXPECT_TRUE(record(136).isBlocked());

  // Taking the reward away blocks the type again but leaves the buildings alone.
  handler().removeRewardByID("spurtzCannonReward3");
  EXPECT_TRUE(record(137).isBlocked());
  EXPECT_EQ(standingOfType(137).size(), 2u) << "placed black cannons stay";
}

TEST_F(RewardKindsTest, ASpurtzRewardHeldInAnOutpostWaitsForHome) {
  // The saved form of a held reward, as the handler reads it in and writes it out.
  const Json held{{"spurtzCannonReward2", {{"id", "spurtzCannonReward2"}}}};
  BASE::yardType() = EnumYardType::OUTPOST;
  // The records are set up anew after each change of yard type and before the rewards are read in.
  GLOBAL::SetBuildingProps();
  handler().initialize(held);
  ASSERT_TRUE(handler().getRewardByID("spurtzCannonReward2"));
  EXPECT_FALSE(handler().getRewardByID("spurtzCannonReward2")->hasBeenApplied());
  // Although not applied, the reward is written out unchanged, so a visit to the outpost does not
  // lose it.
  EXPECT_EQ(handler().exportData(), (Json{{"spurtzCannonReward2", {{"id", "spurtzCannonReward2"}}}}));

  handler().clear();
  BASE::yardType() = EnumYardType::MAIN_YARD;
  GLOBAL::SetBuildingProps();
  // Blocked to begin with, so the unblocking below is the work of the reward.
  EXPECT_TRUE(record(136).isBlocked());
  handler().initialize(held);
  EXPECT_TRUE(handler().getRewardByID("spurtzCannonReward2")->hasBeenApplied());
  EXPECT_FALSE(record(136).isBlocked());
  EXPECT_EQ(record(136).quantity, catalogue::IntList{2});
  // The clean-up at home blocks it again.
  handler().clear();
  EXPECT_TRUE(record(136).isBlocked());
}

TEST_F(RewardKindsTest, OneStatueIsStoredUnlessOneIsStoredOrStanding) {
  showYard();
  grant("diveStatue");
  EXPECT_EQ(InventoryManager::buildingStorageCount(DIVEStatueReward::DIVE_STATUE_TYPE_ID), 1);
  EXPECT_TRUE(record(135).isBlocked());
  EXPECT_FALSE(record(135).isLocked());
  // Applying it a second time must not add a second statue.
  handler().getRewardByID("diveStatue")->applyReward();
  EXPECT_EQ(InventoryManager::buildingStorageCount(135), 1) << "already stored";

  handler().clear();
  // Storage is emptied by hand, so the count of 0 below means that the standing statue kept a new
  // one from being stored.
  InventoryManager::buildingStorageRemove(135);
  restore({{"t", 135}, {"id", 9}, {"X", 0}, {"Y", 0}});
  ASSERT_TRUE(DIVEStatueReward::findStatueRewardInWorld());
  grant("diveStatue");
  EXPECT_EQ(InventoryManager::buildingStorageCount(135), 0) << "one stands";
  EXPECT_TRUE(DIVEStatueReward::findStatueRewardInWorld());
}

TEST_F(RewardKindsTest, TheGoldenSkinOfValueZeroClearsTheSkinWhileItIsHeld) {
  CreepSkinManager& skins = CreepSkinManager::instance();
  Reward& gold = grant("goldenDIVE", 1);
  EXPECT_EQ(skins.m_CreepSkinPairs.at("C12"), "C12Gold");
  // Applying the reward with 0 drops the skin entry but not the reward, so setting 1 and applying
  // again brings the skin back.
  gold.value(0);
  handler().applyReward(gold);
  EXPECT_EQ(skins.m_CreepSkinPairs.count("C12"), 0u);
  EXPECT_TRUE(handler().getRewardByID("goldenDIVE"));
  gold.value(1);
  handler().applyReward(gold);
  handler().clear();  // its clean-up leaves the skin
  EXPECT_EQ(skins.m_CreepSkinPairs.at("C12"), "C12Gold");
}

// The gold skin is the player's own: foreign "C12"s show the plain one, also in the yards
// visited after a clean-up dropped the reward, until it is taken away.
TEST_F(RewardKindsTest, OnlyThePlayersOwnC12sWearTheGoldSkin) {
  grant("goldenDIVE", 1);
  handler().clear();
  // Makes a bare "C12", announces it with the given event and returns the skin override that the
  // listeners wrote on it. "C12" forces the plain look; an empty string means that nothing was
  // overridden.
  const auto spawned = [](std::string_view event) {
    auto creep = std::make_unique<ChampionBase>();
    creep->_creatureID = "C12";
    GLOBAL::eventDispatcher().dispatchEvent(CreepEvent(event, creep.get()));
    return creep->_currentSkinOverride;
  };
  // Whose monster it is depends on the event and the mode together: at home the attackers are
  // foreign, during an attack the defenders are.
  EXPECT_EQ(spawned(CreepEvent::ATTACKING_MONSTER_SPAWNED), "C12") << "an attacker at home";
  EXPECT_EQ(spawned(CreepEvent::DEFENDING_CREEP_SPAWNED), "") << "a defender at home";
  GLOBAL::setMode("attack");
  EXPECT_EQ(spawned(CreepEvent::DEFENDING_CREEP_SPAWNED), "C12") << "a defender elsewhere";
  EXPECT_EQ(spawned(CreepEvent::ATTACKING_MONSTER_SPAWNED), "") << "the player's own attacker";

  GLOBAL::setMode("build");
  // Granted again because clear() dropped it, and only a held reward can be taken away. Unlike
  // clear(), the removal ends the handling, so even a foreign attacker is no longer overridden.
  grant("goldenDIVE", 1);
  handler().removeRewardByID("goldenDIVE");
  EXPECT_EQ(spawned(CreepEvent::ATTACKING_MONSTER_SPAWNED), "") << "handling stopped";
}

TEST_F(RewardKindsTest, TheGroundRewardDrawsItsTypeAndGrassForAnyOther) {
  showYard();
  const struct {
    double value;
    const char* texture;
  } cases[] = {{2, "sand"}, {4, "lava"}, {7, "grass"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    handler().clear();
    grant("extraTiles", c.value);
    EXPECT_EQ(MAP::texture(), c.texture);
  }
  handler().removeRewardByID("extraTiles");
  EXPECT_EQ(MAP::texture(), "grass");
  MAP::Clear();
}

TEST_F(RewardKindsTest, SettingsRewardsApplyAtHomeAndTheirCleanUpRestoresTheDefaults) {
  grant("improvedHCC");
  grant("yardPlannerExtraSlots");
  grant("magmaTowersInOutpostsReward", 3);  // an outpost's only
  EXPECT_EQ(HATCHERYCC::queueLimit(), 30u);
  EXPECT_EQ(BasePlanner::slots(), 10);
  EXPECT_FALSE(handler().getRewardByID("magmaTowersInOutpostsReward")->hasBeenApplied());
  // The clean-up brings back the defaults: the queue limit falls from 30 to 20 and the planner
  // slots from 10 to 2.
  handler().clear();
  EXPECT_EQ(HATCHERYCC::queueLimit(), 20u);
  EXPECT_EQ(BasePlanner::slots(), 2);
}

TEST_F(RewardKindsTest, MonsterRewardsUnlockAndListTheMonsterUntilTheCleanUp) {
  CREATURELOCKER::Setup();
  // An entry with other fields is put there first, to show that the unlock replaces it whole
  // instead of adding to it.
  CREATURELOCKER::_lockerData() = Json{{"C16", {{"s", 5}, {"e", 9}}}};
  grant("unlockVorg");
  grant("unblockSlimeattikus");
  EXPECT_EQ(CREATURELOCKER::_lockerData()["C16"], (Json{{"t", 2}}));
  EXPECT_FALSE(CREATURELOCKER::_creatures().find("C16")->blocked);
  EXPECT_FALSE(CREATURELOCKER::_creatures().find("C17")->blocked);
  EXPECT_FALSE(CREATURELOCKER::_lockerData().contains("C17")) << "unblocked, not unlocked";
  handler().clear();
  // The clean-up deletes the entry; the one from before the grant does not come back.
  EXPECT_FALSE(CREATURELOCKER::_lockerData().contains("C16"));
  EXPECT_TRUE(CREATURELOCKER::_creatures().find("C16")->blocked);
  EXPECT_TRUE(CREATURELOCKER::_creatures().find("C17")->blocked);
}

}  // namespace
}  // namespace qf
