/*
 * Checks how yard and alliance buffs are made, applied to buildings, monsters and the attack cost,
 * and taken off again. Ids and values go into the handler, which gets a matching buff from the
 * library, and each buff changes its targets until clearBuffs. Most checks read a property before,
 * during and after that span. The handler and the library are shared by the whole run, so the
 * order of initialising, importing and clearing matters.
 */
#include <gtest/gtest.h>

#include "alliances/POWERUPS.hpp"
#include "baseBuffs/BaseBuffHandler.hpp"
#include "baseBuffs/BaseBuffLibrary.hpp"
#include "baseBuffs/buffs/AllianceBuffs.hpp"
#include "baseBuffs/buffs/YardBuffs.hpp"
#include "building_fixture.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "player/Player.hpp"
#include "shell/KEYS.hpp"
#include "shell/events/CreepEvent.hpp"
#include "support/english.hpp"

namespace qf {
namespace {

using Json = value::Json;

class BaseBuffsTest : public test::BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    // The handler serves one player at a time, and that player's side, attacking or defending,
    // decides which kind of a buff it picks.
    handler().player(&owner);
  }
  static BaseBuffHandler& handler() { return BaseBuffHandler::instance(); }
  // Gives the names in the list's order, and an empty result both for an empty list and for no
  // list at all.
  static std::vector<std::string> names() {
    std::vector<std::string> out;
    if (handler().buffs())
      for (const auto& b : *handler().buffs()) out.push_back(b->name());
    return out;
  }
  // A building at full health of 1000 hit points.
  static BFOUNDATION& standing(int type) {
    BFOUNDATION& b = make(type);
    b.maxHealth = 1000;
    b.health = 1000;
    return b;
  }
  // The hit points a building loses to a hit of 100.
  static double takes(BFOUNDATION& b) {
    // Measures what modifyHealth really took off, so a buff shows as the part of 100 that is
    // missing. The damage stays, and repeated hits on one building add up.
    const double before = b.health();
    b.modifyHealth(100);
    return before - b.health();
  }
  Player owner;
};

// Of the five members one works: the 0 has no effect to give, "x" is no id, and 3 and -1 belong to
// no kind. The value 25 turns a hit of 100 into 75, for towers and other buildings alike.
TEST_F(BaseBuffsTest, AnImportAddsOneBuffPerWorkingMemberAndTheDefenceKeepsAQuarterOff) {
  BFOUNDATION& hut = standing(6);
  BFOUNDATION& tower = standing(20);
  handler().initialize();
  handler().importData(Json{{"6", 0}, {"x", 1}, {"1", 25}, {"3", 5}, {"-1", 5}});
  EXPECT_EQ(names(), std::vector<std::string>{"Tower Defense"});
  EXPECT_DOUBLE_EQ(takes(hut), 75);
  EXPECT_DOUBLE_EQ(takes(tower), 75);
  // A building placed after the buff applied is not touched by it.
  BFOUNDATION& later = standing(6);
  EXPECT_DOUBLE_EQ(takes(later), 100);
  handler().clearBuffs();
  EXPECT_DOUBLE_EQ(takes(hut), 100);
}

// A negative defence share would make the armour factor 1 and buildings take nothing; a
// negative tower bonus is an ordinary reduction.
TEST_F(BaseBuffsTest, ANegativeDefenceShareIsSkippedAndANegativeTowerBonusWeakensTowers) {
  BFOUNDATION& tower = standing(20);
  tower.damageProperty->setValue(100);
  handler().initialize();
  // Both members are negative, but just the tower bonus is taken: 100 x 0.9 = 90. The hit then
  // costs the full 100, which shows that no defence buff was made.
  handler().importData(Json{{"1", -10}, {"6", -10}});
  EXPECT_EQ(names(), std::vector<std::string>{"Tower Damage"});
  EXPECT_DOUBLE_EQ(takes(tower), 100);
  EXPECT_DOUBLE_EQ(tower.damageProperty->value(), 90);
}

// Each import adds a buff of its own even when the id is already there, and the factors multiply:
// 10 and 20 percent on 100 give 132, not 130. Clearing has to remove both, or a trace of one would
// stay on the tower.
TEST_F(BaseBuffsTest, TowerDamageStacksPerImportAndClearingTakesEveryModifierOff) {
  BFOUNDATION& tower = standing(20);
  BFOUNDATION& hut = standing(6);
  tower.damageProperty->setValue(100);
  hut.damageProperty->setValue(100);
  handler().initialize();
  handler().importData(Json{{"6", 50}});
  EXPECT_DOUBLE_EQ(tower.damageProperty->value(), 150);
  EXPECT_DOUBLE_EQ(hut.damageProperty->value(), 100) << "only towers";
  handler().clearBuffs();
  EXPECT_DOUBLE_EQ(tower.damageProperty->value(), 100);

  // Clearing also ends the initialisation, so it has to be done again before buffs can be looked
  // up by id.
  handler().initialize();
  handler().importData(Json{{"6", 10}});
  handler().importData(Json{{"6", 20}});
  EXPECT_DOUBLE_EQ(tower.damageProperty->value(), 100 * 1.1 * 1.2);
  ASSERT_TRUE(handler().getBuffByID(6));
  EXPECT_EQ(handler().getBuffByID(6)->getValue(), 10) << "the first of the two";
  handler().clearBuffs();
  EXPECT_DOUBLE_EQ(tower.damageProperty->value(), 100);
}

// Health moves with the maximum to keep its share: 400 of 1000 becomes 600 of 1500, and back to
// 400 of 1000 on clearing. A building at 0 stays at 0 both ways, so the buff cannot raise a fallen
// wall. The trap gains a quarter in damage, from 200 to 250, and the hut gains nothing.
TEST_F(BaseBuffsTest, ArmamentRaisesTowersAndWallsInProportionAndTrapsDamage) {
  BFOUNDATION& wall = make(17);
  wall.maxHealth = 1000;
  wall.health = 400;
  BFOUNDATION& downed = make(17);
  downed.maxHealth = 1000;
  downed.health = 0;
  BFOUNDATION& hut = standing(6);
  BFOUNDATION& trap = make(24);
  trap.damageProperty->setValue(200);
  handler().initialize();
  ASSERT_TRUE(handler().addBuffByID(AllianceArmamentBuff::ID));
  EXPECT_DOUBLE_EQ(wall.maxHealth(), 1500);
  EXPECT_DOUBLE_EQ(wall.health(), 600);
  EXPECT_DOUBLE_EQ(downed.maxHealth(), 1500);
  EXPECT_DOUBLE_EQ(downed.health(), 0);
  EXPECT_DOUBLE_EQ(hut.maxHealth(), 1000);
  EXPECT_DOUBLE_EQ(trap.damageProperty->value(), 250);
  handler().clearBuffs();
  EXPECT_DOUBLE_EQ(wall.maxHealth(), 1000);
  EXPECT_DOUBLE_EQ(wall.health(), 400);
  EXPECT_DOUBLE_EQ(downed.health(), 0);
  EXPECT_DOUBLE_EQ(trap.damageProperty->value(), 200);
}

TEST_F(BaseBuffsTest, TwoConquestBuffsMultiplyTheAttackCostAndClearingRestoresIt) {
  handler().initialize();
  ASSERT_TRUE(handler().addBuffByID(AllianceConquestBuff::ID));
  ASSERT_TRUE(handler().addBuffByID(AllianceConquestBuff::ID));
  // Each buff multiplies the cost by 0.75, so two make 0.75 x 0.75 = 0.5625 and not 0.5.
  EXPECT_DOUBLE_EQ(MapRoomManager::instance().attackCostMultiplier().value(), 0.5625);
  handler().clearBuffs();
  EXPECT_DOUBLE_EQ(MapRoomManager::instance().attackCostMultiplier().value(), 1);
}

TEST_F(BaseBuffsTest, MonsterDamageFollowsTheServedPlayersSideAndOnlyWhileApplied) {
  handler().initialize();
  // Set before the import, since the side is used to choose between the two kinds registered under
  // id 5.
  owner.isAttacking = true;
  handler().importData(Json{{"5", 50}});
  ChampionBase attacker, defender, late;
  attacker.damageProperty->setValue(100);
  defender.damageProperty->setValue(100);
  late.damageProperty->setValue(100);
  GLOBAL::eventDispatcher().dispatchEvent(CreepEvent(CreepEvent::ATTACKING_MONSTER_SPAWNED, &attacker));
  GLOBAL::eventDispatcher().dispatchEvent(CreepEvent(CreepEvent::DEFENDING_CREEP_SPAWNED, &defender));
  // A spawn event without a monster must pass through the buff's listener without harm.
  GLOBAL::eventDispatcher().dispatchEvent(CreepEvent(CreepEvent::ATTACKING_MONSTER_SPAWNED, nullptr));
  EXPECT_DOUBLE_EQ(attacker.damageProperty->value(), 150);
  EXPECT_DOUBLE_EQ(defender.damageProperty->value(), 100);
  handler().clearBuffs();
  // The buff no longer listens after the clearing, so this newcomer keeps its 100, although the
  // earlier attacker keeps the 150 it was given.
  GLOBAL::eventDispatcher().dispatchEvent(CreepEvent(CreepEvent::ATTACKING_MONSTER_SPAWNED, &late));
  EXPECT_DOUBLE_EQ(late.damageProperty->value(), 100);
  EXPECT_DOUBLE_EQ(attacker.damageProperty->value(), 150) << "already modified, stays";
}

TEST_F(BaseBuffsTest, LookUpsByIdWaitForTheInitialisationAndByNameDoNot) {
  EXPECT_FALSE(handler().getBuffByName("AutoBank")) << "no list yet";
  BaseBuffLibrary::initialize();  // as the first yard load of the run leaves it
  handler().importData(Json{{"2", 4}});
  // The buff is already in the list, yet the search by id finds nothing until the handler itself
  // is initialised. Initialising keeps what was imported, as the next search by id shows.
  EXPECT_FALSE(handler().getBuffByID(2));
  ASSERT_TRUE(handler().getBuffByName("AutoBank"));
  EXPECT_EQ(handler().getBuffByName("AutoBank")->getValue(), 4);
  handler().initialize();
  ASSERT_TRUE(handler().getBuffByID(2));
  EXPECT_FALSE(handler().addBuffByID(3)) << "3 has no kind";
  EXPECT_EQ(handler().exportData(), Json());
  handler().clearBuffs();
  EXPECT_FALSE(handler().isInitialized());
  EXPECT_FALSE(handler().getBuffByName("AutoBank"));
}

// A kind may be tied to a side: 5 has one for each and so answers both, while 6 has none for an
// attacker. An unknown id gives a null pointer and not an error.
TEST_F(BaseBuffsTest, TheLibraryRegistersEachIdOnceAndAsksTheStateItWasGiven) {
  BaseBuffLibrary::initialize();
  BaseBuffLibrary::initialize();  // a second registration is refused, the first stays
  const struct {
    std::uint32_t id;
    const char* state;
    const char* name;  // "" for none
  } cases[] = {{1, "", "Tower Defense"},           {2, "defending", "AutoBank"},
               {5, "attacking", "Monster Damage"}, {5, "defending", "Monster Damage"},
               {6, "attacking", ""},               {10, "", "Resource Capacity"},
               {11, "", "ap_declarewar"},          {3, "", ""},
               {12, "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + c.state);
    const std::shared_ptr<BaseBuff> buff = BaseBuffLibrary::getBuffByID(c.id, c.state);
    EXPECT_EQ(buff ? buff->name() : "", c.name);
    if (buff) EXPECT_EQ(buff->id(), c.id);
  }
  // Two kinds, one for each side; if the second registration had been accepted there would be
  // more.
  EXPECT_EQ(BaseBuffLibrary::m_buffTypes().at(5).size(), 2u);
}

TEST_F(BaseBuffsTest, HeldPowersAddTheirBuffsOnceAndArmamentOnlyInBuildMode) {
  // The end time lies far in the future, so all three powers count as still running.
  const Json powers = Json::array({Json{{"id", "ap_armament"}, {"endtime", 9e9}},
                                   Json{{"id", "ap_conquest"}, {"endtime", 9e9}},
                                   Json{{"id", "ap_declarewar"}, {"endtime", 9e9}}});
  // Before the first initialisation of the run no kind is registered: nothing is added.
  POWERUPS::Setup(&powers, nullptr);
  EXPECT_TRUE(names().empty());

  handler().initialize();
  POWERUPS::Setup(&powers, nullptr);
  POWERUPS::Setup(&powers, nullptr);  // a page reply again: each id once
  EXPECT_EQ(names(), (std::vector<std::string>{"ap_armament", "ap_conquest", "ap_declarewar"}));

  handler().clearBuffs();
  handler().initialize();
  GLOBAL::setMode("view");
  // The second list is the one used on a visit, and in view mode the armament in it is left out
  // while the other two are added.
  POWERUPS::Setup(nullptr, &powers);  // a visit brings the visitor's own powers
  EXPECT_EQ(names(), (std::vector<std::string>{"ap_conquest", "ap_declarewar"}));
  handler().clearBuffs();
}

// The text key is chosen when the description is asked for and not when the buff is made, so one
// buff object changes its text with the map version. A yard buff has no description and gives an
// empty one.
TEST_F(BaseBuffsTest, AllianceTextsFollowTheMapGeneration) {
  test::useEnglish();
  KEYS::_setup() = true;
  const AllianceArmamentBuff armament;
  MapRoomManager::instance().setMapRoomVersion(2);
  EXPECT_EQ(armament.description(), test::english("ap_armament_desc"));
  MapRoomManager::instance().setMapRoomVersion(3);
  EXPECT_EQ(armament.description(), test::english("nwm_ap_armament_desc"));
  EXPECT_EQ(BuildingDefenseBuff().description(), "");
}

}  // namespace
}  // namespace qf
