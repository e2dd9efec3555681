// The invasion's event totem: its level follows the wave, rises with a won major wave, is kept
// in storage, and comes back when it is missing from yard and storage.
#include <gtest/gtest.h>

#include "building_fixture.hpp"
#include "buildings/BDECORATION.hpp"
#include "invasion/SPECIALEVENT.hpp"
#include "yard/inventory/InventoryManager.hpp"

namespace qf {
namespace {

// Checks how the event totem's level is derived from the invasion wave and kept in step between
// yard and storage. The wave counter is zero-based, so the tests write it as wave - 1. A standing
// totem takes its level on Tick, while storage holds a count under "b131" and a level under
// "bl131".
constexpr int kTotem = BTOTEM::BTOTEM_BUILDING_TYPE;

class TotemTest : public test::BuildingTest {
 protected:
  static BFOUNDATION& standing(int level) {
    BFOUNDATION& b = restore({{"t", kTotem}, {"id", 3}, {"X", 0}, {"Y", 0}, {"l", level}});
    return b;
  }
  // Returns -1 for a missing key, which keeps "never stored" apart from a stored 0.
  static std::int64_t stored(const std::string& key) {
    auto it = BASE::_buildingsStored().find(key);
    return it == BASE::_buildingsStored().end() ? -1 : it->second.Get();
  }
};

TEST_F(TotemTest, TheLevelFollowsTheWaveOnEveryTick) {
  BFOUNDATION& totem = standing(3);
  ASSERT_TRUE(dynamic_cast<BTOTEM*>(&totem));
  // Waves 2 to 10 give level 1, 11 already gives 2, and from 30 to 33 each wave adds one. The
  // closing wave 1 shows that the level also falls.
  const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {10, 1}, {11, 2}, {30, 3}, {31, 4}, {32, 5}, {33, 6}, {1, 0}};
  for (auto [wave, level] : cases) {
    SPECIALEVENT::_wave().Set(wave - 1);
    totem.Tick(1);
    EXPECT_EQ(totem._lvl.Get(), level) << wave;
    EXPECT_EQ(totem._hpLvl, level) << wave;
  }
}

TEST_F(TotemTest, AWonMajorWaveRaisesTheStandingTotemAndTheKeptLevel) {
  SPECIALEVENT::_wave().Set(10 - 1);
  BFOUNDATION& totem = standing(1);
  totem.Tick(1);
  ASSERT_EQ(totem._lvl.Get(), 1);
  // Stored at level 2 while the standing one is at 1, so the two results, 3 and 2, show that each
  // copy is raised from its own level.
  InventoryManager::buildingStorageAdd(kTotem, 2);
  BTOTEM::UpgradeTotem();
  EXPECT_EQ(totem._lvl.Get(), 2);
  EXPECT_EQ(stored("bl131"), 3);
  SPECIALEVENT::_wave().Set(11 - 1);  // the event moves on after the upgrade: the tick agrees
  totem.Tick(1);
  EXPECT_EQ(totem._lvl.Get(), 2);
}

TEST_F(TotemTest, AStoredTotemComesOutAtItsKeptLevel) {
  InventoryManager::buildingStorageAdd(kTotem, 4);
  std::unique_ptr<BFOUNDATION> made = createBuilding(kTotem);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->_lvl.Get(), 4);
  made->Constructed();  // the completion keeps a totem's level
  EXPECT_EQ(made->_lvl.Get(), 4);
}

TEST_F(TotemTest, AMissingTotemIsPutIntoStorageOnce) {
  SPECIALEVENT::_wave().Set(25 - 1);  // level 3
  BTOTEM::FindMissingTotem();
  EXPECT_EQ(stored("b131"), 1);
  EXPECT_EQ(stored("bl131"), 3);
  // The totem now in storage counts as found, so a second search adds nothing.
  BTOTEM::FindMissingTotem();
  EXPECT_EQ(stored("b131"), 1);
}

TEST_F(TotemTest, NoTotemIsAddedWhenNothingIsEarnedOrOneStandsOrAwayFromHome) {
  SPECIALEVENT::_wave().Set(1 - 1);
  BTOTEM::FindMissingTotem();
  EXPECT_EQ(stored("b131"), -1);

  // From here the wave has earned a totem, so each block below has a single reason to refuse: the
  // mode, the yard type, then a totem already standing.
  SPECIALEVENT::_wave().Set(25 - 1);
  GLOBAL::setMode("view");
  BTOTEM::FindMissingTotem();
  EXPECT_EQ(stored("b131"), -1);

  GLOBAL::setMode("build");
  BASE::yardType() = EnumYardType::OUTPOST;
  BTOTEM::FindMissingTotem();
  EXPECT_EQ(stored("b131"), -1);

  BASE::yardType() = EnumYardType::MAIN_YARD;
  standing(3);
  BTOTEM::FindMissingTotem();
  EXPECT_EQ(stored("b131"), -1);
}

// The second argument, true by default, leaves out the event totem; passing false lets it in, but
// the neighbours 120 and 127 stay outside either way.
TEST_F(TotemTest, IsTotemLeavesOutTheEventTotemByDefault) {
  EXPECT_FALSE(BTOTEM::IsTotem(kTotem));
  EXPECT_TRUE(BTOTEM::IsTotem(kTotem, false));
  for (int t : {121, 126}) EXPECT_TRUE(BTOTEM::IsTotem(t));
  for (int t : {120, 127, 14}) EXPECT_FALSE(BTOTEM::IsTotem(t, false));
  EXPECT_TRUE(BTOTEM::IsTotem2(kTotem));
  EXPECT_FALSE(BTOTEM::IsTotem2(121));
}

}  // namespace
}  // namespace qf
