// The siege weapon registry: the level's cap, the tables' lookups, the stock record in and
// out, activation in its steps and the duration timer on battle steps, the shortfall bought.
#include <gtest/gtest.h>

#include "buildings/BuildingClasses.hpp"

#include "platform/core/page_bridge.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "siege/weapons/Jars.hpp"
#include "support/english.hpp"
#include "siege_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;
using test::SiegeTest;

// Works one decoy through levels above, at and below its tables. Each expectation depends on the
// setLevel or import just before it, so moving a line changes what is tested.
TEST_F(SiegeTest, TheLevelIsCappedAtTenWithNoLowerClampAndTheTablesReadByLevel) {
  SiegeWeapon& decoy = weapon("decoy");
  decoy.setLevel(12);
  EXPECT_EQ(decoy.level(), 10);
  // The cap reaches the saved record too: a level set to 12 is exported as 10.
  EXPECT_EQ(decoy.exportVariables(), (Json{{"level", 10}, {"quantity", 0}}));
  // An import passes through the same cap, so 15 becomes 10, while the quantity is taken as it
  // stands.
  decoy.importVariables(Json{{"level", 15}, {"quantity", 3}});
  EXPECT_EQ(decoy.level(), 10);
  EXPECT_EQ(decoy.quantity(), 3);
  decoy.setLevel(-2);
  EXPECT_EQ(decoy.level(), -2) << "no lower clamp";
  EXPECT_EQ(decoy.range(), 0) << "no value below level 1";

  // Asked directly, a table gives an empty value below level 1 and stays at its last row above
  // level 10, so level 15 reads 480. The weapon's own range() turns the empty value into 0.
  const SiegeWeaponProperty& range = *decoy.getProperty(SiegeWeapon::RANGE);
  EXPECT_FALSE(range.getValueForLevel(0));
  EXPECT_EQ(range.getValueForLevel(15), 480);
  EXPECT_EQ(range.getValueForLevel(1), 250);
  // Progress is the level's share of the level 10 value, here 250 of 480 or about 0.52.
  EXPECT_DOUBLE_EQ(range.getProgressForLevel(1), 250.0 / 480);

  decoy.setLevel(10);
  // There is no row 11, so a weapon at the top level still gets a cost set instead of running off
  // the table.
  const SiegeCostSet top = decoy.upgradeCosts();
  EXPECT_EQ(top.r[0], 7386672.13671496) << "at level 10 the level-10 row";
  EXPECT_EQ(top.time, 388800);
  decoy.setLevel(0);
  EXPECT_EQ(decoy.upgradeCosts().r[0], 37599.9587467407) << "row 1 unlocks";

  // The displayed statistics by order, with their language keys.
  const auto shown = weapon("jars").getProperties();
  // Jars also hold a duration table, but its order is 0 and it is not among the displayed ones.
  // The assert stops the test before the indexing below could run past the end.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->descriptionKey, "jars_stat1");
  EXPECT_EQ(shown[1]->descriptionKey, "jars_stat2");
  EXPECT_EQ(shown[0]->label, "label_jars_stat1");
  EXPECT_EQ(weapon("vacuum").image, "siegebuttons/vacuum.png");
  EXPECT_EQ(weapon("vacuum").video, "assets/videos/vacuum400x175.flv");
  EXPECT_EQ(SiegeWeapons::getWeapon("catapult"), nullptr);
}

// The cases share one registry and run in order, each starting from the stock the one before it
// left. The second expects vacuum 5 and jars 1 only because the first imported them, so the cases
// can't be reordered or run alone.
TEST_F(SiegeTest, TheStockRecordGoesInAndOutByItsRules) {
  struct Case {
    const char* what;
    Json saved;
    int decoy, vacuum, jars;  // levels after the import
    Json exported;
  };
  const Json decoyOnly{{"decoy", {{"level", 4}, {"quantity", 0}}}};
  const Case cases[] = {
      {"a full record", Json{{"decoy", {{"level", 2}, {"quantity", 1}}}, {"vacuum", {{"level", 5}, {"quantity", 0}}},
                             {"jars", {{"level", 1}, {"quantity", 0}}}},
       2, 5, 1,
       Json{{"decoy", {{"level", 2}, {"quantity", 1}}}, {"vacuum", {{"level", 5}, {"quantity", 0}}},
            {"jars", {{"level", 1}, {"quantity", 0}}}}},
      {"decoy only: the others keep theirs", decoyOnly, 4, 5, 1,
       Json{{"decoy", {{"level", 4}, {"quantity", 0}}}, {"vacuum", {{"level", 5}, {"quantity", 0}}},
            {"jars", {{"level", 1}, {"quantity", 0}}}}},
      {"absent: every level 0, quantities kept", Json(), 0, 0, 0, Json()},
  };
  // A record that lacks a weapon leaves that weapon alone, but a null record sets every level to
  // 0. With every level at 0 the export is null too, not an empty object.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::SiegeTest::stock(c.saved);
    EXPECT_EQ(weapon("decoy").level(), c.decoy);
    EXPECT_EQ(weapon("vacuum").level(), c.vacuum);
    EXPECT_EQ(weapon("jars").level(), c.jars);
    EXPECT_EQ(SiegeWeapons::exportWeapons(), c.exported);
  }
  EXPECT_EQ(weapon("decoy").quantity(), 0);
  // Vacuum and jars are still at level 0 from the null record, so the export below holds the decoy
  // alone.
  stock(Json{{"decoy", {{"level", 1}, {"quantity", 1}}}});
  // Levels at 0 leave the weapon out; a weapon in stock is the one offered.
  EXPECT_EQ(SiegeWeapons::exportWeapons(), (Json{{"decoy", {{"level", 1}, {"quantity", 1}}}}));
  EXPECT_EQ(SiegeWeapons::availableWeapon(), &weapon("decoy"));
}

TEST_F(SiegeTest, ActivationSpendsLogsTimesAndReportsThenTheTimerEndsIt) {
  // The bridge records the calls made to the page and must be in place before the activation,
  // whose report is looked for further down.
  auto bridge = std::make_shared<RecordingPageBridge>();
  GLOBAL::setPageBridge(bridge);
  GLOBAL::_flags() = Json{{"gamestatsb", 1}};
  // The weapons take their texts when the registry is first used.
  test::useEnglish();
  KEYS::_setup() = true;
  GLOBAL::setMode("attack");

  stock(Json{{"decoy", {{"level", 6}, {"quantity", 1}}}});
  // One unit is in stock, so this activation takes the quantity from 1 to 0 and leaves no weapon
  // to offer.
  ASSERT_TRUE(SiegeWeapons::activateWeapon("decoy", 100, 50));
  EXPECT_EQ(SiegeWeapons::activeWeapon(), &weapon("decoy"));
  EXPECT_EQ(logLine(), "<font color=\"#0000FF\">used a level 6 Decoy.</font>");
  EXPECT_EQ(weapon("decoy").quantity(), 0);
  EXPECT_EQ(SiegeWeapons::availableWeapon(), nullptr) << "the only weapon in stock was used";
  EXPECT_TRUE(SiegeWeapons::didActivatWeapon());
  bool reported = false;
  // Searches the text of every recorded call, so other calls and their order don't matter.
  for (const Json& call : bridge->callsTo("callFunc"))
    reported |= call.dump().find("used_in_battle") != std::string::npos;
  EXPECT_TRUE(reported) << "statistic 93";

  // Level 6: 15 seconds of 80 steps, counted down from 15 to 1, whatever the real clock does.
  for (int left = 15; left >= 1; --left) {
    // Read before the steps run, so the first pass sees the full 15 and the last sees 1. The 80
    // steps after that last reading end the weapon, 1200 steps in all.
    EXPECT_EQ(SiegeWeapons::getTimeRemaingOnActiveWeapon(), left);
    // Moves the clock by a different amount than the steps stand for, so a timer that read it
    // would miss the expected count.
    clock->advance(5000);
    steps(80);
  }
  EXPECT_EQ(SiegeWeapons::activeWeapon(), nullptr) << "ended by its timer after 15 ticks";
  EXPECT_EQ(SiegeWeapons::getTimeRemaingOnActiveWeapon(), -1);
  EXPECT_TRUE(SiegeWeapons::didActivatWeapon()) << "stays set";
}

TEST_F(SiegeTest, TheJarsHaveNoTimerTheAttacksEndEndsThemAndAnUnknownWeaponSpendsNothing) {
  GLOBAL::setMode("attack");
  stock(Json{{"jars", {{"level", 1}, {"quantity", 1}}}});
  ASSERT_TRUE(SiegeWeapons::activateWeapon("jars", 0, 0));
  // The weapon is active here and still gives -1, the same answer as with no active weapon. Use
  // activeWeapon() to tell the two apart.
  EXPECT_EQ(SiegeWeapons::getTimeRemaingOnActiveWeapon(), -1);
  ATTACK::End();
  EXPECT_EQ(SiegeWeapons::activeWeapon(), nullptr) << "the end of the attack ends it";

  // No such weapon: nothing is spent, logged or timed.
  ATTACK::reports().lines.clear();
  // The log was emptied just before, so any line found afterwards would come from this refused
  // call.
  EXPECT_FALSE(SiegeWeapons::activateWeapon("nothing"));
  EXPECT_EQ(SiegeWeapons::activeWeapon(), nullptr);
  EXPECT_TRUE(ATTACK::reports().lines.empty());
}

TEST_F(SiegeTest, BuyingTheShortfallFundsTheWholePartAndTheJobSpendsTheRest) {
  BASE::_loading() = true;  // the purchase waits for the save that carries it
  ResourceSet& ash = BASE::_iresources();
  // The caps are far above any cost, so the capacity check passes and only the amounts held decide
  // the outcome.
  for (int n = 1; n <= 4; ++n) ash.cap(n) = 100000000;
  ash.amount(1).Set(10000);
  ash.amount(2).Set(50000);
  ash.amount(3).Set(50000);
  SiegeWeapon& decoy = weapon("decoy");
  decoy.setLevel(0);
  // Row 1 asks 37599.96 of the first resource and 10000 is held. The missing 27599.96 is counted
  // as 27599, its fraction dropped.
  EXPECT_EQ(decoy.numResourcesToUpgradeNeeded(), 27599);
  EXPECT_FALSE(decoy.hasResourcesToUpgrade());
  EXPECT_TRUE(decoy.hasCapacityToUpgrade());
  // Taken before anything is bought, because the price follows from the shortfall and the purchase
  // changes the amounts held.
  const std::int64_t price = decoy.instantUpgradeResourceCost();
  EXPECT_EQ(price, SiegeWeapon::instantBuyCost(SiegeWeapon::shortfall(decoy.upgradeCosts())));
  // Without a lab to run the job the call must leave both the resources and the pending purchase
  // untouched.
  decoy.buyResourcesAndUpgrade();
  EXPECT_EQ(ash.get(1), 10000) << "no lab: nothing bought";
  EXPECT_FALSE(BASE::_pendingPurchase());
  GLOBAL::SetBuildingProps();
  BFOUNDATION& lab = BASE::adopt(createBuilding(SiegeLab::ID));
  lab.Setup(Json{{"id", 1}, {"t", SiegeLab::ID}, {"X", 0}, {"Y", 0}});
  // The lookup has to find this lab before the second try, and the line after it uses the result
  // unchecked.
  ASSERT_EQ(SiegeBuilding::lab(), &lab);
  decoy.buyResourcesAndUpgrade();
  EXPECT_EQ(SiegeBuilding::lab()->UpgradeTimeLeft("decoy"), 14400) << "the lab runs the unlock";
  EXPECT_EQ(ash.get(1), 0) << "27599 funded, then 37599 spent";
  // The second resource was never short, so nothing is added to it: 50000 less 43866 leaves 6134.
  EXPECT_EQ(ash.get(2), 50000 - 43866);
  ASSERT_TRUE(BASE::_pendingPurchase());
  EXPECT_EQ(BASE::_pendingPurchase()->itemCode, "BRAU");
  // The quantity carries the price of the shortfall, not the 27599 units it funded.
  EXPECT_EQ(BASE::_pendingPurchase()->quantity, price);
}

}  // namespace
}  // namespace qf
