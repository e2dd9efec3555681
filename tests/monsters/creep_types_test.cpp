// Creature types defined as data: loaded from XML through the exposed structures, they
// enter the creature table at every set-up, after the third map's adjustment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings/CREATURELOCKER.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CreepTypeManager.hpp"
#include "monsters/creep_types/CreepType.hpp"
#include "shell/GameContext.hpp"
#include "utils/exposed/ExposedCollection.hpp"
#include "utils/exposed/ExposedObjectManager.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

// "sky" redefines C14 (Teratorn: flies, direct path) with one upgrade; "pup" is a new kind
// without upgrades and with a negative damage in its data.
const char* const kCreepTypes = R"(<collection type="utils.exposed::ExposedCollection"><contents length="2">
  <object type="monsters.creep_types::CreepType" id="sky">
    <property name="id" type="String">C14</property>
    <property name="name" type="String">#m_skyfish#</property>
    <property name="level" type="uint">2</property>
    <property name="resource" type="uint">5000</property>
    <property name="stream" type="qf::Vector.&lt;String>" length="3">
      <element type="String" index="0">t</element><element type="String" index="1">b</element>
      <element type="String" index="2">quests/sky.png</element>
    </property>
    <property name="baseProps" type="monsters.creep_types::CreepProps">
      <property name="speed" type="Number">4.5</property><property name="health" type="uint">500</property>
      <property name="gooCost" type="uint">1000</property><property name="buildTime" type="uint">60</property>
    </property>
    <property name="upgrades" type="qf::Vector.&lt;monsters.creep_types::CreepUpgrade>" length="1">
      <element type="monsters.creep_types::CreepUpgrade" index="0">
        <property name="upgradePuttyCost" type="uint">9000</property>
        <property name="upgradeTime" type="uint">3600</property>
        <property name="upgradeProps" type="monsters.creep_types::CreepProps">
          <property name="speed" type="Number">5</property><property name="health" type="uint">700</property>
        </property>
      </element>
    </property>
  </object>
  <object type="monsters.creep_types::CreepType" id="pup">
    <property name="id" type="String">C40</property>
    <property name="baseProps" type="monsters.creep_types::CreepProps">
      <property name="health" type="uint">80</property><property name="damage" type="uint">-5</property>
    </property>
  </object>
</contents></collection>)";

// Both resets matter: registered types live in a shared manager, and the first test compares the
// whole table with the built-in one, so a type left over from another test would break it.
struct CreepTypes : ::testing::Test {
  void SetUp() override { GameContext::reset(); }
  void TearDown() override { GameContext::reset(); }

  // Yard type and map version are set before Setup builds the table. Registering or destroying a
  // type is followed by another load wherever a test wants to see the effect in the rows. The
  // default of 2 leaves the third map's adjustment out.
  static void load(int mapRoom = 2) {
    BASE::yardType() = EnumYardType::MAIN_YARD;
    MapRoomManager::instance().setMapRoomVersion(mapRoom);
    CREATURELOCKER::Setup();
  }
  // Throws on a missing id, so a failing test names the id instead of dereferencing null. Fetch
  // the row again after another load instead of keeping the reference.
  static const CreatureRow& row(const std::string& id) {
    const CreatureRow* r = CREATURELOCKER::_creatures().find(id);
    if (!r) throw std::runtime_error("no row " + id);
    return *r;
  }
  // Parsing is enough to register the types; no test calls Init on them first. The caller ends
  // with Destroy on the returned collection, which also takes its types off the manager's list.
  static std::shared_ptr<ExposedCollection> loadTypes() {
    return ExposedObjectManager::instance().LoadExposedCollection(kCreepTypes);
  }
};

TEST_F(CreepTypes, WithNoTypeTheTableIsAsBuilt) {
  load();
  const auto& merged = CREATURELOCKER::_creatures().rows();
  const auto& built = masterCreatureTable().rows();
  ASSERT_EQ(merged.size(), built.size());
  // Rows are compared by index, so the order of the ids has to match as well as their content.
  for (std::size_t i = 0; i < merged.size(); ++i) {
    EXPECT_EQ(merged[i].first, built[i].first);
    EXPECT_EQ(merged[i].second.name, built[i].second.name);
    EXPECT_EQ(merged[i].second.classType, built[i].second.classType);
    EXPECT_EQ(merged[i].second.props, built[i].second.props);
  }
}

TEST_F(CreepTypes, ATypeKeepsAnExistingKindsClassAndTakesItsDataAfterTheAdjustment) {
  std::shared_ptr<ExposedCollection> types = loadTypes();
  ASSERT_EQ(CreepTypeManager::instance().registeredTypes().size(), 2u);
  // A copy of the built-in row, taken before the set-up, to show that a field the data leaves out
  // survives the merge.
  const CreatureRow before = *masterCreatureTable().find("C14");
  load(3);
  const CreatureRow& sky = row("C14");
  // The data names no class, movement or pathing, so these come from the C14 row that the type
  // redefines.
  EXPECT_EQ(sky.classType, "Teratorn");
  EXPECT_EQ(sky.movement, "fly");
  EXPECT_EQ(sky.pathing, "direct");
  EXPECT_EQ(sky.blocked, before.blocked);
  EXPECT_EQ(sky.name, "#m_skyfish#");
  EXPECT_EQ(sky.level, 2);
  EXPECT_EQ(sky.resource, 5000);
  EXPECT_EQ(sky.stream, (std::array<std::string, 3>{"t", "b", "quests/sky.png"}));
  // One upgrade gives one training step, its putty cost of 9000 followed by its time of 3600. The
  // highest level is one more than the number of steps, here 2.
  EXPECT_EQ(sky.trainingCosts, (std::vector<TrainingStep>{{9000, 3600}}));
  EXPECT_EQ(sky.highestLevel(), 2);
  // Level 1 is the base stats, level 2 the upgrade's; the third map's tripling came before.
  EXPECT_EQ(sky.stat("speed", 1), 4.5);
  EXPECT_EQ(sky.stat("speed", 2), 5);
  EXPECT_EQ(sky.stat("health", 2), 700);
  // gooCost is read back as cResource and buildTime as cTime. The upgrade carries neither, so
  // level 2 reads 0 and does not inherit the 1000 of level 1.
  EXPECT_EQ(sky.stat("cResource", 1), 1000);
  EXPECT_EQ(sky.stat("cTime", 1), 60);
  EXPECT_EQ(sky.stat("cResource", 2), 0);
  // Stats the data does not carry read 0, the built-in ones gone with the row.
  EXPECT_EQ(sky.stat("range", 1), 0);
  EXPECT_EQ(sky.stat("hResource", 1), 0);
  types->Destroy();
}

TEST_F(CreepTypes, ANewIdIsAPlainWalkerWithOneLevel) {
  std::shared_ptr<ExposedCollection> types = loadTypes();
  load();
  const CreatureRow& pup = row("C40");
  // An id the table lacks is appended behind the built-in rows, which keep their places.
  EXPECT_EQ(CREATURELOCKER::_creatures().rows().back().first, "C40");
  EXPECT_EQ(pup.classType, "");
  EXPECT_EQ(pup.movement, "");
  EXPECT_EQ(pup.pathing, "");
  EXPECT_FALSE(pup.blocked);
  EXPECT_TRUE(pup.trainingCosts.empty());
  EXPECT_EQ(pup.highestLevel(), 1);
  // With a single value per stat, levels 2 and 6 read the same 80 as level 1. The damage of -5 in
  // the data comes out as 0.
  for (int level : {1, 2, 6}) {
    EXPECT_EQ(pup.stat("health", level), 80);
    EXPECT_EQ(pup.stat("damage", level), 0);  // no healer from data
  }
  types->Destroy();
}

TEST_F(CreepTypes, ATypeIsListedOnceAndLeavesWhenDestroyed) {
  std::shared_ptr<ExposedCollection> types = loadTypes();
  auto sky = std::dynamic_pointer_cast<CreepType>(types->FindChildObject("sky"));
  ASSERT_TRUE(sky);
  // Loading has already registered this type, so registering it by hand must not add a second
  // entry.
  CreepTypeManager::instance().RegisterCreepType(sky);
  sky->Init();  // initialised again: still one entry, one level per upgrade
  EXPECT_EQ(CreepTypeManager::instance().registeredTypes().size(), 2u);
  EXPECT_EQ(sky->trainingCosts.size(), 1u);
  // The list starts with the base value and adds one per upgrade. Had the second Init appended to
  // the old list instead of rebuilding it, there would be more than 500 and 700.
  EXPECT_EQ(sky->props.at("health"), (std::vector<double>{500, 700}));

  sky->Destroy();
  EXPECT_EQ(CreepTypeManager::instance().registeredTypes().size(), 1u);
  EXPECT_TRUE(sky->props.empty());
  // The next set-up gives C14 its built-in name back, while C40 stays because pup is still
  // registered.
  load();
  EXPECT_EQ(row("C14").name, masterCreatureTable().find("C14")->name);
  EXPECT_TRUE(CREATURELOCKER::_creatures().find("C40"));

  // Two types of one id: the later one wins and takes the six fields from the earlier.
  auto twin = std::make_shared<CreepType>();
  // Shares its id with pup, which was registered earlier, so the merge meets two types for one
  // row. Init is what registers a type built by hand.
  twin->setCreatureId("C40");
  twin->setName("second");
  twin->Init();
  load();
  EXPECT_EQ(row("C40").name, "second");
  types->Destroy();
  // The twin was never part of the collection, so it needs its own Destroy before the list is
  // empty.
  twin->Destroy();
  EXPECT_TRUE(CreepTypeManager::instance().registeredTypes().empty());
}

}  // namespace
}  // namespace qf
