// The hub's per-load set-up, its mode helpers, resource names and the live building table.
#include <functional>
#include <memory>
#include <string>

#include "support/alliances.hpp"
#include "ai/ATTACK.hpp"
#include "alliances/POWERUPS.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/HOUSING.hpp"
#include "catalogue/catalogue.hpp"
#include "hub_fixture.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/Timekeeper.hpp"
#include "shell/interfaces/ICoreBuilding.hpp"
#include "shell/interfaces/ITickable.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using GlobalSetupTest = test::HubTest;

// A building whose level is set on construction, so that a test can tell from the number which
// building a level was read from.
class Building : public BFOUNDATION {
 public:
  explicit Building(int level) { _lvl.Set(level); }
};

// Both types offer the core building interface but only TownHall is also a BFOUNDATION.
// setTownHall has to tell them apart.
class TownHall : public BFOUNDATION, public ICoreBuilding {};
class NotABuilding : public ICoreBuilding {};

// Does nothing when ticked; the tests need just an object to put in a tickable list.
struct NoTick : ITickable {
  void tick(int) override {}
};

// The order matters, as the whole list is compared: four resources, then radud and time. The last
// two names are the same in both lists, so the first four tell the yards apart.
const std::vector<std::string> kPlainNames = {"#r_twigs#", "#r_pebbles#", "#r_putty#",
                                              "#r_goo#",   "#r_radud#",   "#r_time#"};
const std::vector<std::string> kAshdeepNames = {"#r_bone#",  "#r_coal#",  "#r_sulfur#",
                                                "#r_magma#", "#r_radud#", "#r_time#"};

// A player at home with resources, a level-2 flinger and catapult and own levels 3 and 1.
void playerAtHome(Building& flinger, Building& catapult) {
  // Setup has to come first, because it forgets the yard's building pointers and would undo the
  // assignments below. The player's own levels, 3 and 1, differ from the level-2 buildings, so a
  // result shows which source was used.
  GLOBAL::Setup("build");
  *GLOBAL::_resources() = HolderSet{{"r1", 5000}, {"r2", 6000}, {"r3", 700}, {"r4", 80}};
  GLOBAL::_bFlinger() = &flinger;
  GLOBAL::_bCatapult() = &catapult;
  GLOBAL::_playerFlingerLevel().Set(3);
  GLOBAL::_playerCatapultLevel().Set(1);
  GLOBAL::_playerMonsterOverdrive().Set(111);
  GLOBAL::_playerMonsterDefenseOverdrive().Set(222);
  GLOBAL::_playerMonsterSpeedOverdrive().Set(333);
}

// Three sources could supply the flinger level: the building at 2, the player's own 3 and the
// housing at 5. The distinct numbers make the chosen one visible.
TEST_F(GlobalSetupTest, AshdeepAttackKeepsTheLevelsOfTheYardBeingLeft) {
  Building flinger(2), catapult(2), housing(5);
  playerAtHome(flinger, catapult);
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  // Set after playerAtHome, whose Setup call would have cleared it.
  GLOBAL::_bHousing() = &housing;

  GLOBAL::Setup("iattack");

  // The play mode loses the leading i, while the load mode keeps it. Music and resource names go
  // by the load mode, which is why they are the Ashdeep ones here.
  EXPECT_EQ(GLOBAL::mode(), "attack");
  EXPECT_EQ(GLOBAL::_loadmode(), "iattack");
  EXPECT_EQ(SOUNDS::state().queuedMusic, "musiciattack");
  EXPECT_EQ(GLOBAL::_resourceNames(), kAshdeepNames);
  // Flinger from the Ashdeep housing of the yard being left; not forced to 4 (not a plain load).
  EXPECT_EQ(GLOBAL::_attackersFlinger(), 5);
  EXPECT_EQ(GLOBAL::_attackersCatapult(), 2);
  EXPECT_EQ(ATTACK::_countdown(), 300);
  EXPECT_TRUE(GLOBAL::AshdeepMode());
  // Compares the pointers: the attack works on the same resource set as the player and not on a
  // copy.
  EXPECT_EQ(GLOBAL::_attackersResources(), GLOBAL::_resources());
}

TEST_F(GlobalSetupTest, FirstGenerationAttackFlingsAtLevelFour) {
  Building flinger(2), catapult(1);
  playerAtHome(flinger, catapult);
  // Read just before Setup, so that the check below measures this one call whatever the count was
  // before.
  const int culls = HOUSING::state().cullCalls;

  GLOBAL::Setup("attack");

  EXPECT_EQ(GLOBAL::mode(), "attack");
  // Neither the level-2 building nor the player's own 3 is used, as a plain attack sets the
  // flinger to 4. The catapult still comes from its building.
  EXPECT_EQ(GLOBAL::_attackersFlinger(), 4);
  EXPECT_EQ(GLOBAL::_attackersCatapult(), 1);
  EXPECT_EQ(ATTACK::_countdown(), 300);
  EXPECT_EQ(SOUNDS::state().queuedMusic, "musicattack");
  EXPECT_EQ(GLOBAL::_resourceNames(), kPlainNames);
  EXPECT_EQ(HOUSING::state().cullCalls, culls + 1);
  // The attack spends the player's own set.
  EXPECT_EQ(GLOBAL::_attackersResources(), GLOBAL::_resources());
  (*GLOBAL::_attackersResources())["r1"].Add(-1000);
  // The 1000 taken through the attacker's pointer is missing from the player's set as well: 5000 -
  // 1000 = 4000.
  EXPECT_EQ(GLOBAL::_resources()->get("r1"), 4000);
  // The three boosts are carried over one by one. Their different values would show two of them
  // being swapped.
  EXPECT_EQ(GLOBAL::_attackerMonsterOverdrive().Get(), 111);
  EXPECT_EQ(GLOBAL::_attackerMonsterDefenseOverdrive().Get(), 222);
  EXPECT_EQ(GLOBAL::_attackerMonsterSpeedOverdrive().Get(), 333);
  EXPECT_TRUE(GLOBAL::isInAttackMode());
}

// The declared war power is held for both attacks. On the first map it changes nothing and the
// countdown stays at 300; with map version 2 and a wmattack load it is 420, which is 120 longer.
TEST_F(GlobalSetupTest, DeclaredWarLengthensTheAttackOnlyOnTheNewerMaps) {
  Building flinger(2), catapult(1);
  playerAtHome(flinger, catapult);
  test::holdPowerInEveryMode(POWERUPS::ALLIANCE_DECLAREWAR);
  GLOBAL::Setup("attack");
  EXPECT_EQ(ATTACK::_countdown(), 300);

  MapRoomManager::instance().setMapRoomVersion(2);
  // Set to 3 because the catapult building and the player's own level are both 1, so a 3 can come
  // only from the attacking cell.
  GLOBAL::_attackerMapResources()["catapult"].Set(3);
  GLOBAL::Setup("wmattack");
  EXPECT_EQ(ATTACK::_countdown(), 420);
  EXPECT_EQ(GLOBAL::_attackersCatapult(), 3);  // from the attacking cell
  EXPECT_EQ(GLOBAL::_attackersFlinger(), 4);
}

TEST_F(GlobalSetupTest, ThirdGenerationViewTakesACopyOfTheResources) {
  Building flinger(2), catapult(2);
  playerAtHome(flinger, catapult);
  // The version is set before Setup, which chooses between sharing and copying the resources by
  // it.
  MapRoomManager::instance().setMapRoomVersion(3);

  GLOBAL::Setup("view");

  // The pointers must differ, in contrast to the attack tests, where both names lead to one set.
  ASSERT_NE(GLOBAL::_attackersResources(), GLOBAL::_resources());
  const HolderSet expected{{"r1", 5000}, {"r2", 6000},    {"r3", 700},
                           {"r4", 80},   {"catapult", 1}, {"flinger", 3}};
  // The copy holds the four resources plus the player's own catapult and flinger levels, 1 and 3.
  // The level-2 buildings are not used.
  EXPECT_EQ(*GLOBAL::_attackersResources(), expected);
  EXPECT_EQ(GLOBAL::_attackersFlinger(), 3);
  EXPECT_EQ(GLOBAL::_attackersCatapult(), 1);
  (*GLOBAL::_attackersResources())["r2"].Add(-6000);
  // r2 in the copy drops to 6000 - 6000 = 0, while the player's own set keeps its 6000.
  EXPECT_EQ(GLOBAL::_resources()->get("r2"), 6000);
  EXPECT_EQ(SOUNDS::state().queuedMusic, "musicbuild");
}

// An attack is set up first so that the attacker's values are filled in, then the counters and
// flags are moved off their starting values. The second Setup must reset some of these and leave
// others alone.
TEST_F(GlobalSetupTest, BuildResetsOnlyTheFirstBoostAndTheCounters) {
  Building flinger(2), catapult(2);
  playerAtHome(flinger, catapult);
  GLOBAL::Setup("attack");
  auto attackers = GLOBAL::_attackersResources();
  GLOBAL::_attackersDeltaResources().dirty = true;
  GLOBAL::_savedAttackersDeltaResources()["r1"].Set(-50);
  GLOBAL::_mapWidth() = 1200;
  GLOBAL::_halt() = true;
  GLOBAL::_render() = true;
  // Uses up the first ID, so that getting 1 again after Setup proves that the counter was
  // restarted.
  GLOBAL::NextCreepID();
  GLOBAL::tickables().push_back(nullptr);

  GLOBAL::Setup("build");

  // The attacker's resource set is one of the things kept: build mode still points at the set from
  // the attack.
  EXPECT_EQ(GLOBAL::_attackersResources(), attackers);
  EXPECT_EQ(GLOBAL::_attackerMonsterOverdrive().Get(), 0);
  // The first boost falls from 111 to 0, but the defence boost keeps the 222 it got from the
  // attack.
  EXPECT_EQ(GLOBAL::_attackerMonsterDefenseOverdrive().Get(), 222);
  EXPECT_EQ(GLOBAL::_attackersFlinger(), 0);
  EXPECT_FALSE(GLOBAL::_attackersDeltaResources().dirty);
  EXPECT_EQ(GLOBAL::_savedAttackersDeltaResources(), zeroResources());
  EXPECT_EQ(GLOBAL::_mapWidth(), 800);
  EXPECT_FALSE(GLOBAL::_halt());
  EXPECT_FALSE(GLOBAL::_render());
  EXPECT_EQ(GLOBAL::NextCreepID(), 1);
  EXPECT_EQ(GLOBAL::NextCreepID(), 2);
  EXPECT_EQ(GLOBAL::_fps(), 40);
  ASSERT_TRUE(GLOBAL::_timekeeper());
  EXPECT_TRUE(GLOBAL::_timekeeper()->running());
  // The yard model's set-up ran and forgot the yard pointers and tickables.
  EXPECT_EQ(GLOBAL::_bFlinger(), nullptr);
  EXPECT_TRUE(GLOBAL::tickables().empty());
}

TEST_F(GlobalSetupTest, SetupReplacesThePlayerAndKeepsAnUnknownModesPredecessor) {
  GLOBAL::Setup("help");
  // Holding the old player keeps it alive, so the new one cannot land at the same address and make
  // the comparison below meaningless.
  auto first = GLOBAL::player();
  GLOBAL::Setup("idescent");
  EXPECT_NE(GLOBAL::player(), first);
  // idescent is not a valid mode, so the play mode stays at help. The load mode still takes the
  // new value, and the resource names follow it.
  EXPECT_EQ(GLOBAL::mode(), "help");
  EXPECT_EQ(GLOBAL::_loadmode(), "idescent");
  EXPECT_EQ(GLOBAL::_resourceNames(), kAshdeepNames);
  EXPECT_EQ(SOUNDS::state().queuedMusic, "musicbuild");
}

TEST_F(GlobalSetupTest, MusicByLoadMode) {
  // The leading i alone does not decide the music: iview gives musicibuild, but iwmview gives the
  // plain musicbuild.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"iattack", "musiciattack"}, {"iwmattack", "musiciattack"}, {"ibuild", "musicibuild"},
      {"ihelp", "musicibuild"},    {"iview", "musicibuild"},      {"attack", "musicattack"},
      {"wmattack", "musicattack"}, {"build", "musicbuild"},       {"wmview", "musicbuild"},
      {"iwmview", "musicbuild"},   {"help", "musicbuild"},
  };
  for (const auto& [mode, music] : cases) {
    GLOBAL::Setup(mode);
    EXPECT_EQ(SOUNDS::state().queuedMusic, music) << mode;
  }
}

TEST_F(GlobalSetupTest, ModeHelpers) {
  EXPECT_EQ(GLOBAL::ashdeepToDefaultMode("iwmattack"), "wmattack");
  // A name that has no plain counterpart comes back unchanged, leading i included, instead of
  // being cut to descent.
  EXPECT_EQ(GLOBAL::ashdeepToDefaultMode("idescent"), "idescent");
  EXPECT_FALSE(GLOBAL::isValidMode("idescent"));
  EXPECT_TRUE(GLOBAL::isValidMode("ihelp"));
  EXPECT_TRUE(GLOBAL::isAshdeepMode("iwmview"));
  EXPECT_FALSE(GLOBAL::isAshdeepMode("build"));
  GLOBAL::Setup("ihelp");
  // Without an argument AshdeepMode judges the current load mode, ihelp here; with one it judges
  // the mode passed in and ignores the current one.
  EXPECT_TRUE(GLOBAL::AshdeepMode());
  EXPECT_FALSE(GLOBAL::AshdeepMode("build"));
  EXPECT_FALSE(GLOBAL::isInAttackMode());
}

TEST_F(GlobalSetupTest, AttackingPlayerAndTownHall) {
  GLOBAL::Setup("build");
  auto other = std::make_shared<Player>();
  // The attacking flag depends on who is passed: another player is marked as attacking, and the
  // hub's own player is not.
  GLOBAL::setAttackingPlayer(other);
  EXPECT_TRUE(other->isAttacking);
  GLOBAL::setAttackingPlayer(GLOBAL::player());
  EXPECT_FALSE(GLOBAL::player()->isAttacking);

  TownHall hall;
  NotABuilding stray;
  GLOBAL::setTownHall(&hall);
  EXPECT_EQ(GLOBAL::townHall(), &hall);
  // A core building that is not a BFOUNDATION is refused and the earlier hall stays. Null is
  // different: it clears the hall.
  GLOBAL::setTownHall(&stray);
  EXPECT_EQ(GLOBAL::townHall(), &hall);
  GLOBAL::setTownHall(nullptr);
  EXPECT_EQ(GLOBAL::townHall(), nullptr);
}

TEST_F(GlobalSetupTest, ClearKeepsTheAcademyPlannerChamberAndLab) {
  Building b(1);
  // The references let the loop write into the hub's own pointers. A list of plain handles would
  // hold copies, and the assignments would be lost.
  for (BuildingHandle& p :
       {std::ref(GLOBAL::_bAcademy()), std::ref(GLOBAL::_bYardPlanner()), std::ref(GLOBAL::_bChamber()),
        std::ref(GLOBAL::_bLab()), std::ref(GLOBAL::_bStore()), std::ref(GLOBAL::_bCage())})
    p = &b;
  NoTick tick;
  GLOBAL::fastTickables().push_back(&tick);
  GLOBAL::Clear();
  // The four kept pointers are checked next to two cleared ones, so that a Clear that did nothing,
  // or cleared everything, would fail.
  EXPECT_EQ(GLOBAL::_bAcademy(), &b);
  EXPECT_EQ(GLOBAL::_bYardPlanner(), &b);
  EXPECT_EQ(GLOBAL::_bChamber(), &b);
  EXPECT_EQ(GLOBAL::_bLab(), &b);
  EXPECT_EQ(GLOBAL::_bStore(), nullptr);
  EXPECT_EQ(GLOBAL::_bCage(), nullptr);
  EXPECT_TRUE(GLOBAL::fastTickables().empty());
}

TEST_F(GlobalSetupTest, ResourceNamesAndFrames) {
  GLOBAL::Setup("build");
  EXPECT_EQ(GLOBAL::getResourceName("r1"), "#r_twigs#");
  // The second argument asks for the Ashdeep name even though the current setup is a plain build.
  // An unknown key gives a fixed text and no error.
  EXPECT_EQ(GLOBAL::getResourceName("r1", true), "#r_bone#");
  EXPECT_EQ(GLOBAL::getResourceName("r5"), "???");
  EXPECT_EQ(GLOBAL::getResourceFrame("r1", true), "bone");
  EXPECT_EQ(GLOBAL::getResourceFrame("r1"), "twig");
  EXPECT_EQ(GLOBAL::getResourceFrame("time"), "time");
  EXPECT_EQ(GLOBAL::getResourceFrame("gold"), "unknown");
  BASE::yardType() = EnumYardType::ASHDEEP_OUTPOST;
  // With no second argument the frame follows the yard type, so the same call that gave twig now
  // gives bone. radud also has a second frame for Ashdeep yards.
  EXPECT_EQ(GLOBAL::getResourceFrame("r1"), "bone");
  EXPECT_EQ(GLOBAL::getResourceFrame("radud"), "radud2");
}

TEST_F(GlobalSetupTest, HousingBoostKeepsItsQuarter) {
  // The bought housing boost is a factor of 1.25; a whole-number holder would make it 1.
  GLOBAL::_extraHousingPower() = 1.25;
  // 1.25 * 400 = 500, where a factor cut down to 1 would give 400.
  EXPECT_DOUBLE_EQ(GLOBAL::_extraHousingPower() * 400, 500);
}

TEST_F(GlobalSetupTest, BuildingTableByYardTypeAndMap) {
  catalogue::Catalogue& cat = GLOBAL::catalogue();
  // Only the Ashdeep main yard selects the Ashdeep table. The Ashdeep outpost uses the Main table,
  // and so do the resource and border yards.
  const std::vector<std::pair<std::uint32_t, catalogue::Table>> cases = {
      {EnumYardType::MAIN_YARD, catalogue::Table::Main},
      {EnumYardType::OUTPOST, catalogue::Table::Outpost},
      {EnumYardType::ASHDEEP_YARD, catalogue::Table::Ashdeep},
      {EnumYardType::ASHDEEP_OUTPOST, catalogue::Table::Main},
      {EnumYardType::RESOURCE, catalogue::Table::Main},
      {EnumYardType::BORDER, catalogue::Table::Main},
  };
  for (const auto& [yard, table] : cases) {
    BASE::yardType() = yard;
    GLOBAL::SetBuildingProps();
    // Compares addresses: the hub has to point at the catalogue's own table, so that changes to
    // its records are seen through both.
    EXPECT_EQ(GLOBAL::_buildingProps(), &cat.table(table)) << yard;
  }
}

TEST_F(GlobalSetupTest, ThirdGenerationMapKeepsTheMainTablesOwnJuicer) {
  catalogue::Catalogue& cat = GLOBAL::catalogue();
  // A copy of the quantities taken before SetBuildingProps runs, to compare with afterwards.
  const auto before = cat.record(catalogue::Table::Main, 9)->quantity;
  MapRoomManager::instance().setMapRoomVersion(3);
  BASE::yardType() = EnumYardType::PLAYER;
  GLOBAL::SetBuildingProps();
  // The unchanged case comes first, because the later call on map version 1 rewrites this record
  // in the catalogue itself.
  EXPECT_EQ(cat.record(catalogue::Table::Main, 9)->quantity, before);

  MapRoomManager::instance().setMapRoomVersion(1);
  BASE::yardType() = EnumYardType::MAIN_YARD;
  GLOBAL::SetBuildingProps();
  // The rewritten list has 0 at indexes 0 to 2 and 1 from index 3 to 10.
  EXPECT_EQ(cat.record(catalogue::Table::Main, 9)->quantity,
            (catalogue::IntList{0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}));
}

TEST_F(GlobalSetupTest, PortalFlagBlocksTheRadioEvenInAnAshdeepYard) {
  catalogue::Catalogue& cat = GLOBAL::catalogue();
  // The flag has to be in place before SetBuildingProps, which reads it while preparing the
  // tables.
  GLOBAL::SetFlags({{"gameportal", 1}});
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  GLOBAL::SetBuildingProps();
  // The Ashdeep table is the selected one here, yet record 113 must be blocked in the two tables
  // that are not in use.
  EXPECT_TRUE(cat.record(catalogue::Table::Main, 113)->isBlocked());
  EXPECT_TRUE(cat.record(catalogue::Table::Outpost, 113)->isBlocked());
}

}  // namespace
}  // namespace qf
