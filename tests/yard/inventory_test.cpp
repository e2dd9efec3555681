// Stored buildings: counters, the totem's kept level, and taking one out through a yard
// template node.
#include <string>

#include "buildings/BFOUNDATION.hpp"
#include "platform/display/sprite.hpp"
#include "rendering/GRID.hpp"
#include "rules_fixture.hpp"
#include "yard/BUILDINGOPTIONS.hpp"
#include "yard/BUILDINGS.hpp"
#include "yard/inventory/InventoryManager.hpp"

namespace qf::test {
namespace {

// Exercises building storage and the two window openers against shared global state. Storage lives
// in one map of counters, keyed "b" plus the type for the count and "bl" plus the type for the
// totem's level; the add, remove and template-node calls are checked through their results and
// through the raw entries. The second fixture opens and closes the options window and the building
// menu, and watches the blocker list and the window layer's children to see that both are left as
// expected.
constexpr int kCup = 120;    // a decoration without a level
constexpr int kTotem = 131;  // the levelled event totem

class InventoryTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    GRID::CreateGrid();
  }
  // Reads the raw counter. -999 stands for a missing key, so a test can tell an entry that was
  // never written from one that has dropped to 0.
  static std::int64_t entry(const std::string& key) {
    const auto& stored = BASE::_buildingsStored();
    auto it = stored.find(key);
    return it == stored.end() ? -999 : it->second.Get();
  }
};

// For a building without a level, remove returns 1 when one was taken out and 0 when none was
// left. The level 5 passed to the second add is ignored, and the emptied entry stays in the map at
// 0.
TEST_F(InventoryTest, CountsWhatIsStoredAndTakesItOut) {
  EXPECT_EQ(InventoryManager::buildingStorageCount(kCup), 0);
  InventoryManager::buildingStorageAdd(kCup);
  InventoryManager::buildingStorageAdd(kCup, 5);
  EXPECT_EQ(InventoryManager::buildingStorageCount(kCup), 2);
  EXPECT_EQ(entry("bl120"), -999) << "only the totem keeps a level";

  EXPECT_EQ(InventoryManager::buildingStorageRemove(kCup), 1);
  EXPECT_EQ(InventoryManager::buildingStorageRemove(kCup), 1);
  EXPECT_EQ(InventoryManager::buildingStorageRemove(kCup), 0);
  EXPECT_EQ(InventoryManager::buildingStorageCount(kCup), 0);
  EXPECT_EQ(entry("b120"), 0) << "the count never goes below 0";
}

// One level is kept for the type, not one per stored totem: of two stored at level 3, the first
// comes out at 3 and the next at 1.
TEST_F(InventoryTest, TheTotemComesOutAtItsKeptLevelOnce) {
  InventoryManager::buildingStorageAdd(kTotem, 3);
  InventoryManager::buildingStorageAdd(kTotem, 3);
  EXPECT_EQ(InventoryManager::buildingStorageRemove(kTotem), 3);
  EXPECT_EQ(InventoryManager::buildingStorageRemove(kTotem), 1);
  EXPECT_EQ(InventoryManager::buildingStorageCount(kTotem), 0);
}

// The last level stored wins, even when it is lower: 3 and then 2 leaves 2.
TEST_F(InventoryTest, StoringATotemReplacesTheKeptLevel) {
  InventoryManager::buildingStorageAdd(kTotem, 3);
  InventoryManager::buildingStorageAdd(kTotem, 2);
  EXPECT_EQ(entry("bl131"), 2);
  EXPECT_EQ(InventoryManager::buildingStorageRemove(kTotem), 2);
}

// Remove's result is both the level and the success flag, so a totem stored without a level has to
// come out as 1; a 0 would read as nothing stored.
TEST_F(InventoryTest, ATotemKeptAtLevelZeroStillComesOut) {
  InventoryManager::buildingStorageAdd(kTotem);
  EXPECT_EQ(InventoryManager::buildingStorageRemove(kTotem), 1);
}

// Remove leaves the bad -2 untouched, but add counts up from 0 rather than from -2, so the next
// add gives 1 and not -1.
TEST_F(InventoryTest, ABadNegativeCountReadsAsNoneStored) {
  BASE::_buildingsStored()["b120"].Set(-2);
  EXPECT_EQ(InventoryManager::buildingStorageCount(kCup), 0);
  EXPECT_EQ(InventoryManager::buildingStorageRemove(kCup), 0);
  EXPECT_EQ(entry("b120"), -2);
  InventoryManager::buildingStorageAdd(kCup);
  EXPECT_EQ(InventoryManager::buildingStorageCount(kCup), 1);
}

TEST_F(InventoryTest, ANodeOfAPlacedBuildingFindsIt) {
  BFOUNDATION& cannon = stand(20, 1);
  BaseTemplateNode node{0, 0, cannon._id, 20};
  EXPECT_EQ(InventoryManager::getBuildingFromNode(node), &cannon);
  // An id that no building has gives null, not some other building of the same type.
  BaseTemplateNode missing{0, 0, cannon._id + 50, 20};
  EXPECT_EQ(InventoryManager::getBuildingFromNode(missing), nullptr);
}

TEST_F(InventoryTest, AStoredNodeTakesANewIdAfterTheLoadedOnes) {
  // A loaded yard: ids up to 9 and the counter raised to the highest.
  stand(20, 1)._id = 3;
  stand(21, 1)._id = 9;
  // The next id is taken from this counter, so it must be at least the highest id in the yard: 9
  // gives 10, whereas a lower value could hand out an id already in use.
  BASE::_buildingCount() = 9;
  InventoryManager::buildingStorageAdd(kTotem, 4);
  InventoryManager::buildingStorageAdd(kTotem, 4);

  // The planner's placeholder id marks a building still in storage. The call places it, then
  // writes the new id back into the node, so the node afterwards names a placed building.
  BaseTemplateNode node{100, 60, k_PLANNER_DECORATION_ID, kTotem};
  BFOUNDATION* totem = InventoryManager::getBuildingFromNode(node);
  ASSERT_NE(totem, nullptr);
  EXPECT_EQ(totem->_type, kTotem);
  EXPECT_EQ(totem->_id, 10u);
  EXPECT_EQ(node.id, 10u);
  EXPECT_EQ(BASE::_buildingCount(), 10);
  EXPECT_EQ(totem->_lvl.Get(), 4);
  EXPECT_EQ((Point{totem->x, totem->y}), GRID::ToISO(100, 60, 0));
  EXPECT_EQ(InventoryManager::buildingStorageCount(kTotem), 1);
  EXPECT_EQ(entry("bl131"), 4) << "the kept level stays";
  EXPECT_EQ(BASE::getBuildingByID(10), totem);
}

// With one cup stored and two nodes asking, the first node gets a cup and a real id. The second
// finds the count at 0, so it keeps the placeholder id and nothing is built for it.
TEST_F(InventoryTest, ATemplateCannotTakeOutMoreThanIsStored) {
  InventoryManager::buildingStorageAdd(kCup);
  BaseTemplate plan;
  plan.nodes = {{0, 0, k_PLANNER_DECORATION_ID, kCup}, {40, 0, k_PLANNER_DECORATION_ID, kCup}};
  BASE::applyTemplate(plan);
  int cups = 0;
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) cups += b->_type == kCup;
  EXPECT_EQ(cups, 1);
  EXPECT_NE(plan.nodes[0].id, k_PLANNER_DECORATION_ID);
  EXPECT_EQ(plan.nodes[1].id, k_PLANNER_DECORATION_ID);
  EXPECT_EQ(entry("b120"), 0);
}

// --- the window openers ---

class OpenersTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    // A fresh layer for each test, so that child counts start from 0.
    GLOBAL::_layerWindows() = std::make_shared<Sprite>();
  }
  static std::size_t blockers() { return GLOBAL::_blockerList().size(); }
};

TEST_F(OpenersTest, OptionsWindowOpensOnceForTheFirstBuilding) {
  BFOUNDATION& cannon = stand(20, 1);
  BFOUNDATION& sniper = stand(21, 1);
  BUILDINGOPTIONS::Show(cannon, "upgrade");
  // While the window is open, a Show for another building is ignored: no second blocker, and the
  // cannon stays the chosen building.
  BUILDINGOPTIONS::Show(sniper);
  EXPECT_EQ(blockers(), 1u);
  EXPECT_EQ(BUILDINGOPTIONS::_building(), &cannon);
  ASSERT_TRUE(BUILDINGOPTIONS::_do());
  EXPECT_EQ(BUILDINGOPTIONS::_do()->mode(), "upgrade");
  EXPECT_EQ(BUILDINGOPTIONS::_do()->parent(), GLOBAL::_layerWindows().get());

  BUILDINGOPTIONS::Hide();
  // The second Hide finds the window already closed and changes nothing.
  BUILDINGOPTIONS::Hide();
  EXPECT_EQ(blockers(), 0u);
  EXPECT_FALSE(BUILDINGOPTIONS::_open());
  EXPECT_EQ(GLOBAL::_layerWindows()->numChildren(), 0);
  EXPECT_EQ(BUILDINGOPTIONS::_building(), &cannon) << "kept after the window closes";
}

// The chosen building outlives the window but not the yard: after Cleanup the getter must give
// null instead of a pointer to a building that is gone.
TEST_F(OpenersTest, OptionsWindowForgetsABuildingThatLeftTheYard) {
  BFOUNDATION& cannon = stand(20, 1);
  BUILDINGOPTIONS::Show(cannon);
  BUILDINGOPTIONS::Hide();
  BASE::Cleanup();
  EXPECT_EQ(BUILDINGOPTIONS::_building(), nullptr);
}

// Blockers are counted per Show, not per menu. Two Shows and one Hide close the menu yet leave 2 -
// 1 = 1 blocker, so the calls have to be paired.
TEST_F(OpenersTest, EveryMenuShowPushesABlockerAndEveryHidePopsOne) {
  BUILDINGS::Show();
  BUILDINGS::Show();
  EXPECT_EQ(blockers(), 2u);
  EXPECT_EQ(GLOBAL::_layerWindows()->numChildren(), 3) << "one menu over two blockers";
  BUILDINGS::Hide();
  EXPECT_EQ(blockers(), 1u);
  EXPECT_FALSE(BUILDINGS::_open());
  EXPECT_FALSE(BUILDINGS::_mc());
}

TEST_F(OpenersTest, MenuOpensOnTheChosenBuildingsPage) {
  // Must be set before Show, which reads it to open the information page. That page adds a blocker
  // of its own, hence two after a single Show.
  BUILDINGS::_buildingID() = 20;
  BUILDINGS::Show();
  ASSERT_TRUE(BUILDINGS::_mc());
  ASSERT_TRUE(BUILDINGS::_mc()->info());
  EXPECT_EQ(BUILDINGS::_mc()->info()->buildingType(), 20);
  EXPECT_EQ(BUILDINGS::_mc()->info()->mode(), "build");
  EXPECT_EQ(blockers(), 2u);
  BUILDINGS::Hide();
  EXPECT_EQ(blockers(), 0u) << "closing the menu closes its information page too";
}

TEST_F(OpenersTest, MenuOnlyOpensInBuildModeAndResetForgetsThePage) {
  GLOBAL::setMode("view");
  BUILDINGS::Show();
  EXPECT_FALSE(BUILDINGS::_open());
  BUILDINGS::Hide();

  GLOBAL::setMode("build");
  BUILDINGS::_menuA() = 3;
  BUILDINGS::_page() = 2;
  BUILDINGS::_buildingID() = 20;
  BUILDINGS::Show();
  // The place the menu shows: without a town hall, the buildings tab.
  const int tab = BUILDINGS::_menuA();
  // The tab must differ from 1 here, or the check after Reset(true) would prove nothing.
  ASSERT_NE(tab, 1);
  // A plain Reset closes the menu and clears the chosen building but keeps the tab; passing true
  // also sends the tab back to 1 and the page to 0.
  BUILDINGS::Reset();
  EXPECT_EQ(BUILDINGS::_buildingID(), 0);
  EXPECT_EQ(BUILDINGS::_menuA(), tab);
  EXPECT_FALSE(BUILDINGS::_open());
  BUILDINGS::Reset(true);
  EXPECT_EQ(BUILDINGS::_menuA(), 1);
  EXPECT_EQ(BUILDINGS::_page(), 0);
}

}  // namespace
}  // namespace qf::test
