// The store window: its rows (texts, look, button), the speed-up rows for the selected
// building's job, opening and redrawing on tabs and custom lists, closing, the inventory
// additions and the ad tab.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "pathing/pathing_fixture.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/KEYS.hpp"
#include "store/STORE.hpp"
#include "store/STOREPOPUP.hpp"
#include "store/StoreRows.hpp"
#include "ui/ScrollSet.hpp"
#include "platform/display/sprite.hpp"
#include "support/english.hpp"
#include "support/message_boxes.hpp"
#include "yard/QUEUE.hpp"
#include "shell/TimeInText.hpp"

namespace qf {
namespace {

using Json = value::Json;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Expected texts are looked up by key, so the tests below check which text is chosen and how it is
// filled, not its wording.
std::string en(const std::string& key) { return test::english(key); }
std::string en(const std::string& key, std::initializer_list<std::pair<std::string, std::string>> fills) {
  return test::english(key, fills);
}

// Fixture for the looks of single rows: English texts, two workers and a small item table loaded
// through Data. Tests change the yard or the store's records directly, then ask row for the
// result.
class StoreRows : public test::PathingTest {
 protected:
  void SetUp() override {
    PathingTest::SetUp();
    test::useEnglish();
    KEYS::_setup() = true;
    // A stage late enough for the window's Radud controls to show; at 150 they are still hidden.
    TUTORIAL::_stage() = 500;
    QUEUE::_workerCount() = 2;
    STORE::Data(items(), Json::object());
  }
  // Prices of 0 are either re-priced from the yard (packs, walls, FIX, SP4) or really free (MUSK).
  // BEW and BIP carry one price per step, and only the items added as repeatable get the "i" mark.
  static Json items() {
    Json t = Json::object();
    const auto add = [&](const char* code, Json prices, bool repeatable) {
      t[code] = Json{{"c", prices}, {"t", std::string("title ") + code}, {"d", "desc"}};
      if (repeatable) t[code]["i"] = 1;
    };
    add("BEW", Json::array({250, 500, 1000, 1500}), false);
    add("BIP", Json::array({50, 100, 150}), false);
    add("MUSK", Json::array({0}), true);
    for (const char* c : {"BR11", "BR12", "BLK2", "BLK3", "BLK4", "BLK5", "FIX", "SP1", "SP2", "SP3", "SP4"})
      add(c, Json::array({0}), true);
    t["SP1"]["c"] = Json::array({1});
    t["SP2"]["c"] = Json::array({10});
    t["SP3"]["c"] = Json::array({18});
    return t;
  }
  // Variables runs first, so each call sees what the test changed since the last one. A code
  // without a row fails the expectation and returns an empty look, so the test goes on instead of
  // reading an empty optional; codes meant to be absent must go to storeRow directly.
  static StoreRowLook row(const std::string& code) {
    STORE::Variables();
    const std::optional<StoreRowLook> r = storeRow(code);
    EXPECT_TRUE(r) << code;
    return r.value_or(StoreRowLook{});
  }
  // Writes the count straight into the inventory under its shortened key, past the check of the
  // layout that AddInventory makes.
  static void hold(const std::string& code, int n) { STORE::_storeInventory()[STORE::InventoryKey(code)].Set(n); }
  static void own(const std::string& code, int q) { STORE::_storeData()[code] = Json{{"q", q}}; }
};

// How many were bought is read from the number of workers, not from an owned record: none is set
// here, yet the status says 4 times. At five the row is veiled and sold out. Holding two replaces
// the sold-out mark with the count and the button with "use", but the button stays disabled.
TEST_F(StoreRows, WorkersSellOutAtFiveUnlessOneIsHeld) {
  QUEUE::_workerCount() = 4;
  StoreRowLook r = row("BEW");
  EXPECT_TRUE(r.enabled);
  EXPECT_FALSE(r.veil);
  EXPECT_EQ(r.status, "<font color=\"#0000CC\">" + en("str_buy_xtimes", {{"v1", "4"}}) + "</font> ");
  QUEUE::_workerCount() = 5;
  r = row("BEW");
  EXPECT_FALSE(r.enabled);
  EXPECT_TRUE(r.veil);
  EXPECT_EQ(r.priceColumn, "<font color=\"#CC0000\">" + en("str_prob_soldout") + "</font>");
  EXPECT_EQ(r.status, "<font color=\"#0000CC\">" + en("str_purchased") + "</font> ");
  hold("BEW", 2);
  r = row("BEW");
  EXPECT_EQ(r.frame, 2);
  EXPECT_EQ(r.buttonKey, "btn_use");
  EXPECT_EQ(r.priceColumn, "<b><font color=\"#0000ff\">2</font></b>");
  EXPECT_EQ(r.status, "<font color=\"#0000CC\">" + en("store_inyourinventory", {{"v1", "2"}}) + "</font> ");
  EXPECT_FALSE(r.enabled) << "still sold out";
}

TEST_F(StoreRows, AHeldItemShowsItsCountAndIsUsed) {
  hold("MUSK", 3);
  const StoreRowLook r = row("MUSK");
  EXPECT_EQ(r.frame, 2);
  EXPECT_EQ(r.buttonKey, "btn_use");
  EXPECT_TRUE(r.enabled);
  EXPECT_TRUE(r.highlight);
  EXPECT_TRUE(has(r.priceColumn, "#0000ff\">3<"));
  EXPECT_EQ(row("BEW").buttonKey, "btn_buy");
  EXPECT_EQ(row("BEW").frame, 1);
}

// A purchase waiting for its answer blocks the buttons of other items too, not just that of the
// item being bought. Texts, price and highlight must match the look taken beforehand.
TEST_F(StoreRows, APendingPurchaseDisablesEveryButtonButKeepsTheTexts) {
  const StoreRowLook before = row("BEW");
  BASE::_pendingPurchase() = PendingPurchase{"BEW", 250, 1, "store", false};
  for (const char* code : {"BEW", "MUSK", "BIP"}) EXPECT_FALSE(row(code).enabled) << code;
  const StoreRowLook during = row("BEW");
  EXPECT_EQ(during.textA, before.textA);
  EXPECT_EQ(during.priceColumn, before.priceColumn);
  EXPECT_EQ(during.status, before.status);
  EXPECT_EQ(during.highlight, before.highlight);
}

// The total shown is the one after the next purchase: with 9 owned it is (9 + 1) x 10 = 100. With
// 10 owned there is no next step, so no 110 may appear.
TEST_F(StoreRows, TheStorageBonusShowsItsNextTotalBelowTen) {
  EXPECT_EQ(row("BIP").textA, "<b>" + en("str_code_bip_title") + "</b><br>" + en("str_code_bip_body2") + " ")
      << "no record: nothing added";
  own("BIP", 9);
  EXPECT_TRUE(has(row("BIP").textA, en("str_code_bip_body2") + " " + en("store_total%increase", {{"v1", "100"}}) + " "));
  own("BIP", 10);
  EXPECT_FALSE(has(row("BIP").textA, en("store_total%increase", {{"v1", "110"}})));
  // Building the row also replaces the title that items() gave, so reading a row is not free of
  // side effects on the item table.
  EXPECT_EQ(STORE::_storeItems()["BIP"]["t"], en("str_code_bip_title")) << "written into the item table";
}

// The town hall is checked before the walls: at level 3, BLK3 asks for level 4 although the yard
// has no wall to upgrade either. BLK2 passes that check and is then refused for want of walls,
// until a level-1 wall stands.
TEST_F(StoreRows, WallUpgradesWaitForTheTownHallAndForWallsThatNeedThem) {
  BASE::yardType() = EnumYardType::MAIN_YARD;
  BFOUNDATION& hall = place(14, 0, 0, 3);
  GLOBAL::_bTownhall() = &hall;
  EXPECT_EQ(row("BLK3").problem, en("upgradeth", {{"v1", "4"}}));
  EXPECT_EQ(row("BLK2").problem, en("str_prob_notneeded")) << "no walls need it";
  place(17, 200, 0, 1);
  EXPECT_EQ(row("BLK2").problem, "");
  BASE::yardType() = EnumYardType::OUTPOST;  // the town hall counts as 7
  EXPECT_EQ(row("BLK3").problem, "") << "a level-1 wall needs every target";
  EXPECT_EQ(row("BLK5").problem, "");
}

// A price of 0 reads "free" only when nothing hinders the purchase. MUSK is free; BR11 is also
// priced 0 because the store is full, but it has a problem, so the plain number stays and the
// reason goes to the status.
TEST_F(StoreRows, FreeShowsOnlyWithoutAProblemAndAFullStoresPackCannotBeBought) {
  StoreRowLook r = row("MUSK");
  EXPECT_EQ(r.priceColumn, "<b><font color=\"#0000CC\">" + en("str_buy_free") + "</font></b>");
  give(1, 10000, 10000);
  r = row("BR11");
  EXPECT_EQ(r.problem, en("str_prob_cantbuymore"));
  EXPECT_EQ(r.priceColumn, "<b>0</b>");
  EXPECT_EQ(r.status, "<font color=\"#CC0000\">" + en("str_prob_cantbuymore") + "</font> ");
  EXPECT_FALSE(r.enabled);
  EXPECT_TRUE(r.veil);
  EXPECT_EQ(row("FIX").problem, en("str_prob_notneeded")) << "nothing under repair";
}

TEST_F(StoreRows, ACodeTheTableLacksHasNoRowAndIconsFollowTheCode) {
  EXPECT_FALSE(storeRow("NOPE"));
  EXPECT_EQ(row("BEW").iconLabel, "BEW");
  // A second code sharing the first three letters of SP2, to show that speed-up icons are chosen
  // by that shortened code.
  STORE::_storeItems()["SP2x1"] = STORE::_storeItems()["SP2"];
  EXPECT_EQ(row("SP2x1").iconLabel, "SP2");
}

// --- speed-ups ---

class SpeedUpRows : public StoreRows {
 protected:
  // Places a building with this many seconds of construction left and selects it, since the
  // speed-up rows describe the selected building's job. With 0 it has no job.
  BFOUNDATION& building(int left) {
    BFOUNDATION& b = place(6, 0, 300);
    b._countdownBuild.Set(left);
    GLOBAL::_selectedBuilding() = &b;
    return b;
  }
};

// SP1 serves jobs of up to 300 s and SP4 those above. When bought rather than held, SP2 needs at
// least 3,600 s left and SP3 at least 7,200 s; each limit is tried on both sides, such as 3,599
// and 3,600.
TEST_F(SpeedUpRows, FiveMinutesIsTheLineBetweenCloseEnoughAndTheOthers) {
  struct Case {
    int left;
    const char* code;
    std::string problem;
  };
  building(300);
  for (const Case& c : {Case{300, "SP1", ""}, Case{300, "SP2", en("str_prob_notneeded")},
                        Case{300, "SP3", en("str_prob_notneeded")}, Case{300, "SP4", en("str_prob_notneeded")},
                        Case{301, "SP1", en("str_prob_morethan5")}, Case{301, "SP4", ""},
                        Case{3600, "SP2", ""}, Case{3599, "SP2", en("str_prob_notneeded")},
                        Case{7200, "SP3", ""}, Case{7199, "SP3", en("str_prob_notneeded")}}) {
    GLOBAL::_selectedBuilding()->_countdownBuild.Set(c.left);
    EXPECT_EQ(row(c.code).problem, c.problem) << c.left << " " << c.code;
  }
  GLOBAL::_selectedBuilding()->_countdownBuild.Set(300);
  EXPECT_EQ(row("SP1").textA, "<b>" + en("str_closeenough") + "</b><br>" +
                                  en("str_closeenough_descok", {{"v1", en("str_building")}, {"v2", en("#b_storagesilo#")}}) + " ")
      << "G, then B";
}

// Holding one lifts the longer limits but not the five-minute line: SP2 now serves 3,599 s and SP3
// serves 301 s, while at 300 s SP2 is still not needed.
TEST_F(SpeedUpRows, AHeldSpeedUpServesAnyJobPastFiveMinutes) {
  building(3599);
  hold("SP2", 1);
  EXPECT_EQ(row("SP2").problem, "");
  EXPECT_EQ(row("SP2").buttonKey, "btn_use");
  GLOBAL::_selectedBuilding()->_countdownBuild.Set(300);
  EXPECT_EQ(row("SP2").problem, en("str_prob_notneeded"));
  hold("SP3", 1);
  GLOBAL::_selectedBuilding()->_countdownBuild.Set(301);
  EXPECT_EQ(row("SP3").problem, "");
}

// With both jobs on one building the repair wins. Its 200 s put the job under the five-minute
// line, so SP1 is offered and SP4 refused, the reverse of what 5,000 s of upgrading would give. At
// 4,000 s of repair SP4's text must name the repair and its time.
TEST_F(SpeedUpRows, ARepairWhileUpgradingTakesTheRepairsTimeAndTexts) {
  BFOUNDATION& b = building(0);
  b._countdownUpgrade.Set(5000);
  b._repairing = 1;
  b._repairTime = 200;
  EXPECT_EQ(row("SP1").problem, "") << "200 s of repair, not 5000 of upgrade";
  EXPECT_EQ(row("SP4").problem, en("str_prob_notneeded"));
  EXPECT_TRUE(has(row("SP1").textA, en("str_closeenough_descok", {{"v1", en("str_repairing")}, {"v2", en("#b_storagesilo#")}})));
  b._repairTime = 4000;
  // Only the part of the text before its first placeholder is compared, because the rest is filled
  // in; without a '#' the whole text would be.
  EXPECT_TRUE(has(row("SP4").textA, en("str_finishnow_desc").substr(0, en("str_finishnow_desc").find('#'))));
  EXPECT_TRUE(has(STORE::_storeItems()["SP4"]["d"].get<std::string>(),
                  en("str_finishnow_timesave", {{"v1", ToTimeInText(4000, false, false)},
                                                {"v2", en("str_repairing")},
                                                {"v3", en("#b_storagesilo#")}})))
      << STORE::_storeItems()["SP4"]["d"];
}

// Two different reasons for an unusable row: no building selected, and a selected building with
// nothing in progress. The description is the same for both.
TEST_F(SpeedUpRows, WithoutASelectionOrAJobTheDefaultsStay) {
  GLOBAL::_selectedBuilding() = nullptr;
  for (const char* code : {"SP1", "SP2", "SP3", "SP4"}) {
    const StoreRowLook r = row(code);
    EXPECT_EQ(r.problem, en("str_prob_nobuilding")) << code;
    EXPECT_TRUE(has(r.textA, en("str_speedup_na"))) << code;
  }
  building(0);
  EXPECT_EQ(row("SP3").problem, en("str_prob_nothing"));
  EXPECT_EQ(row("SP3").textA, "<b>" + en("str_60minutes") + "</b><br>" + en("str_speedup_na") + " ");
}

// --- the window ---

class StoreWindow : public StoreRows {
 protected:
  void SetUp() override {
    StoreRows::SetUp();
    GLOBAL::_layerWindows() = std::make_shared<Sprite>();
    GLOBAL::_layerTop() = std::make_shared<Sprite>();
    BASE::yardType() = EnumYardType::MAIN_YARD;
    BASE::_credits().Set(1000);
  }
  // Registers the building as the yard's store. One that cannot function is what the window
  // reports as damaged.
  BFOUNDATION& storeBuilding(bool working) {
    BFOUNDATION& b = place(12, -300, 0);
    b._canFunction = working;
    GLOBAL::_bStore() = &b;
    return b;
  }
  // The codes of the rows in drawing order, as each row is named by its code. An empty result
  // means either that there is no row holder or that the tab has no rows.
  static std::vector<std::string> rowNames() {
    std::vector<std::string> out;
    if (!STORE::_items()) return out;
    for (const DisplayObjectPtr& c : STORE::_items()->children()) out.push_back(c->name());
    return out;
  }
  static bool saw(const std::string& text) {
    for (const std::string& t : test::messageBoxTexts())
      if (t == text) return true;
    return false;
  }
};

// ShowB refuses with a different message for a missing store and for one out of order.
// SpeedUp("FIX") gets past both, since the store itself may be what needs repair, and shows FIX
// alone on tab 3.
TEST_F(StoreWindow, AMainYardNeedsAWorkingStoreUnlessForced) {
  STORE::ShowB(1, 1);
  EXPECT_FALSE(STORE::_open());
  EXPECT_TRUE(saw(en("str_notbuilt")));
  storeBuilding(false);
  STORE::ShowB(1, 1);
  EXPECT_FALSE(STORE::_open());
  EXPECT_TRUE(saw(en("str_damaged")));
  STORE::SpeedUp("FIX");
  ASSERT_TRUE(STORE::_open()) << "repair-all forces the opening";
  EXPECT_EQ(rowNames(), std::vector<std::string>{"FIX"});
  EXPECT_EQ(STORE::_tab(), 3);
}

// No store is placed here, so the refusal in "view" comes from the mode alone. Hide must also drop
// the window and set the tab back to 0.
TEST_F(StoreWindow, OutpostsOpenWithoutAStoreAndOtherModesOpenNothing) {
  BASE::yardType() = EnumYardType::OUTPOST;
  GLOBAL::setMode("view");
  STORE::ShowB(1, 1);
  EXPECT_FALSE(STORE::_open());
  GLOBAL::setMode("build");
  STORE::ShowB(1, 1);
  ASSERT_TRUE(STORE::_open());
  ASSERT_TRUE(STORE::_mc());
  EXPECT_EQ(GLOBAL::_layerWindows()->numChildren() > 0, true);
  EXPECT_TRUE(STORE::_mc()->tabButton(1)->Highlight());
  EXPECT_EQ(STORE::_mc()->window()->currentFrame(), 1);
  STORE::Hide();
  EXPECT_FALSE(STORE::_open());
  EXPECT_FALSE(STORE::_mc());
  EXPECT_EQ(STORE::_tab(), 0);
}

// A custom list belongs to no tab: no tab is lit and the page value is kept as given. Clicking a
// tab has to forget the list, or the next Update would draw it again in place of the tab.
TEST_F(StoreWindow, ACustomListKeepsItsPageValueAndATabClickDropsIt) {
  storeBuilding(true);
  const std::vector<std::string> packs{"BR11", "BR12", "NOPE", "MUSK"};
  STORE::ShowB(2, 0.8, packs);
  const std::vector<std::string> first = rowNames();
  EXPECT_EQ(first, (std::vector<std::string>{"BR11", "BR12", "MUSK"})) << "a code the table lacks has no row";
  EXPECT_DOUBLE_EQ(STORE::_page(), 0.8) << "not clamped with a list";
  EXPECT_EQ(STORE::_mc()->window()->currentFrame(), STOREPOPUP::kCustomFrame);
  for (int n = 1; n <= 5; ++n) EXPECT_FALSE(STORE::_mc()->tabButton(n)->Highlight()) << n;
  STORE::ShowB(2, 0, packs);
  EXPECT_EQ(rowNames(), first);
  // Rows three to a line, 220 across and 158 down.
  ASSERT_EQ(STORE::_items()->numChildren(), 3);
  // The third row is the last on the first line: 2 x 220 = 440.
  EXPECT_DOUBLE_EQ(STORE::_items()->getChildAt(2)->x(), 440);
  EXPECT_DOUBLE_EQ(STORE::_items()->x(), 5);
  EXPECT_DOUBLE_EQ(STORE::_items()->y(), 8);
  STORE::SwitchClick(1, 0, true)(nullptr);
  EXPECT_FALSE(STORE::_customPage());
  STORE::Update();
  EXPECT_EQ(STORE::_tab(), 1);
  EXPECT_EQ(rowNames().front(), "BEW") << "the refresh redraws the tab, not the list";
  EXPECT_TRUE(STORE::_mc()->tabButton(1)->Highlight());
  // Tab 0 leaves the current tab as it is, and page 7 is brought down to 1.
  STORE::Switch(0, 7);
  EXPECT_EQ(STORE::_tab(), 1);
  EXPECT_DOUBLE_EQ(STORE::_page(), 1) << "clamped without a list";
}

TEST_F(StoreWindow, AStoreOpenedAfterAPurchaseMadeWhileItWasClosedHasItsScrollBar) {
  storeBuilding(true);
  STORE::ShowB(1, 0);
  // Holding the first scroll bar keeps it alive, so the second cannot be given the same address
  // and the comparison at the end means something.
  const std::shared_ptr<ScrollSet> first = STORE::_scroller();
  ASSERT_TRUE(first);
  STORE::Hide();
  STORE::BuyB("MUSK");  // bought with the window closed (from a building's panel)
  ASSERT_FALSE(STORE::_open());
  STORE::ShowB(1, 0);
  ASSERT_TRUE(STORE::_mc());
  ASSERT_TRUE(STORE::_scroller());
  EXPECT_NE(STORE::_scroller(), first) << "the new window gets a scroll bar of its own, not the closed one's";
  EXPECT_EQ(STORE::_tab(), 1);
}

// The add button lights up at a balance of 250 or less, and 251 is just past it. The portal flag
// is set while the window is closed, then hides tab 5 at the next opening.
TEST_F(StoreWindow, TheRadudControlsFollowTheTutorialAndTheBalance) {
  storeBuilding(true);
  TUTORIAL::_stage() = 150;
  STORE::ShowB(1, 1);
  EXPECT_FALSE(STORE::_mc()->tRadudBalance()->visible());
  EXPECT_FALSE(STORE::_mc()->bAdd()->visible());
  STORE::Hide();
  TUTORIAL::_stage() = 500;
  for (const auto& [balance, lit] : {std::pair{250, true}, std::pair{251, false}}) {
    BASE::_credits().Set(balance);
    STORE::ShowB(1, 1);
    EXPECT_TRUE(STORE::_mc()->bAdd()->visible());
    EXPECT_EQ(STORE::_mc()->bAdd()->Highlight(), lit) << balance;
    EXPECT_TRUE(has(STORE::_mc()->tRadudBalance()->text(), std::to_string(balance)));
  }
  STORE::_mc()->bAdd()->dispatchEvent(MouseEvent(events::kClick));
  EXPECT_TRUE(saw(en("disabled_addradud")));
  EXPECT_TRUE(STORE::_mc()->tabButton(5)->visible());
  STORE::Hide();
  GLOBAL::_flags() = Json{{"gameportal", 1}};
  STORE::ShowB(1, 1);
  EXPECT_FALSE(STORE::_mc()->tabButton(5)->visible());
}

// During this lesson neither another tab nor the close control may take the player away. Buying
// SP1, which the 200 s left allow, closes the window and lifts the block.
TEST_F(StoreWindow, TheSpeedUpLessonKeepsTheSpeedUpTabUntilAClosingItemIsBought) {
  storeBuilding(true);
  BFOUNDATION& tower = place(6, 0, 300);
  tower._countdownBuild.Set(200);
  GLOBAL::_selectedBuilding() = &tower;
  STORE::_storeItems()["SP1"]["a"] = 1;
  TUTORIAL::_stage() = TUTORIAL::k_STAGE_SNIPER_SPEEDUP;
  STORE::SpeedUp("SP4");
  ASSERT_TRUE(STORE::_open());
  STORE::SwitchClick(1, 0, true)(nullptr);
  EXPECT_EQ(STORE::_tab(), 3) << "tab 1 is ignored";
  STORE::Hide();
  EXPECT_TRUE(STORE::_open()) << "the close control does nothing";
  STORE::Buy("SP1")(nullptr);
  EXPECT_FALSE(STORE::_open());
  EXPECT_FALSE(STORE::m_tutorialBlock());
}

// HOD2 is not in the fixture's item table and is still accepted, so it is the yard's layout that
// decides, not the table. HOD2I is not offered in a main yard and is dropped without a count.
TEST_F(StoreWindow, InventoryAdditionsTakeOnlyCodesTheLayoutOffers) {
  STORE::AddInventory("HOD2I");
  EXPECT_EQ(STORE::GetInventory("HOD2I"), 0);
  STORE::AddInventory("HOD2");
  STORE::AddInventory("HOD2");
  EXPECT_EQ(STORE::GetInventory("HOD2"), 2);
}

TEST_F(StoreWindow, TheAdTabHoldsAPictureHolderOnlyWhileShown) {
  storeBuilding(true);
  STORE::ShowB(5, 0);
  ASSERT_TRUE(STORE::_merchMC());
  EXPECT_TRUE(rowNames().empty());
  // The test's own pointer keeps the holder alive after the store lets go of it, so that its
  // parent can still be checked.
  const auto holder = STORE::_merchMC();
  STORE::SwitchClick(2, 0)(nullptr);
  EXPECT_FALSE(STORE::_merchMC());
  EXPECT_FALSE(holder->parent()) << "taken off the window";
}
// Each code has a frame of its own in the icon clip, labelled with the code. A label the clip
// lacks leaves it on frame 1 rather than failing.
TEST_F(StoreWindow, RowIconsShowTheirCodesFrameAndUnknownCodesTheFirst) {
  for (const char* code : {"SP1", "SP2", "SP3", "SP4", "BEW", "BR11", "BLK5"}) {
    const auto item = STOREITEM::create(row(code));
    EXPECT_EQ(item->mcIcon()->currentFrameLabel(), code) << code;
  }
  StoreRowLook odd = row("MUSK");
  odd.iconLabel = "NOPE";
  EXPECT_EQ(STOREITEM::create(odd)->mcIcon()->currentFrame(), 1);
  EXPECT_EQ(STOREITEM::iconPicture("SP2"), "store/icons/SP2.png");
}
}  // namespace
}  // namespace qf
