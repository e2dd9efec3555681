// The monster lab window on a home yard: the list in the table's order with its badges, the
// kind it opens on and keeps while a research runs, the five states with their bars, prices,
// buttons and warnings, the effect texts, the research's progress and every action through
// the lab.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "buildings/MonsterProduction.hpp"
#include "platform/display/event.hpp"
#include "production_fixture.hpp"
#include "shell/KEYS.hpp"
#include "store/STORE.hpp"
#include "support/english.hpp"
#include "ui/Button.hpp"
#include "ui/ScrollSet.hpp"
#include "windows/BUILDINGINFO.hpp"
#include "windows/MONSTERLABPOPUP.hpp"

namespace qf::test {
namespace {

// The tests open the lab's window, send events straight to its buttons and rows, and read back
// texts, visibility and bar widths by clip path. Button presses go through the window into the
// lab, so the results are checked on both sides: the lab's fields, the putty and the purchase, and
// what the window then shows. The window does not follow outside changes by itself; after moving
// the clock or the putty a test calls Tick, Update or Setup, or opens it anew.
class MonsterLabWindowTest : public ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    useEnglish();
    // The window's static state, such as the chosen kind, outlives a single window, so it is
    // cleared to keep one test's choice out of the next.
    MONSTERLABPOPUP::statics() = {};
    for (const char* id : {"C3", "C4", "C12"}) {
      unlock(id);
      record(id).level = 3;
    }
    // Exactly the price of C3's first power-up: a start leaves 0, and one putty less puts the
    // window in its short state.
    putty(48000);
  }
  void TearDown() override {
    // The window goes first, while the yard and layers that the base fixture tears down still
    // exist.
    MONSTERLAB::Hide();
    ProductionTest::TearDown();
  }
  // Closes a window left open before showing a new one, so the result reflects the lab and records
  // as they are now. The reference is to the popup that MONSTERLAB holds.
  MONSTERLABPOPUP& open(MONSTERLAB& l) {
    MONSTERLAB::Hide();
    l.Show();
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void.
    EXPECT_TRUE(MONSTERLAB::_mcPopup());
    return *MONSTERLAB::_mcPopup();
  }
  static std::string text(const MONSTERLABPOPUP& w, const char* path) { return w.path<TextField>(path)->text(); }
  static bool shown(const MONSTERLABPOPUP& w, const char* path) { return w.path<DisplayObject>(path)->visible(); }
  // Gives the scale as a percentage, so 100 is a full bar and 1 is the sliver shown for nothing
  // yet.
  static double width(const MONSTERLABPOPUP& w, const char* path) { return w.path<DisplayObject>(path)->scaleX() * 100; }
  // Dispatches on the target itself without any pointer hit test, so the event also reaches a
  // greyed button. Rows answer to the mouse-down type, buttons to the default click.
  static void click(const std::shared_ptr<DisplayObject>& target, const char* type = events::kClick) {
    Event e(type);
    target->dispatchEvent(e);
  }
  static std::string label(const std::shared_ptr<Button>& b) { return b->labelField()->text(); }
};

TEST_F(MonsterLabWindowTest, TheListHoldsTheTenKindsInOrderSixtyApartWithTheirBadges) {
  MONSTERLAB& l = lab(1);
  record("C4").powerup = 2;
  MONSTERLABPOPUP& w = open(l);
  std::vector<std::string> ids;
  for (const auto& row : w.rows()) ids.push_back(row->name());
  EXPECT_EQ(ids, (std::vector<std::string>{"C3", "C4", "C7", "C8", "C5", "C9", "C11", "C13", "C14", "C12"}));
  EXPECT_DOUBLE_EQ(w.rows()[1]->y() - w.rows()[0]->y(), 60);
  // C3 has no power-up, so its badge is hidden; C4's shows the 2 set above.
  EXPECT_FALSE(w.rows()[0]->child<DisplayObject>("mcLevel")->visible());
  EXPECT_TRUE(w.rows()[1]->child<DisplayObject>("mcLevel")->visible());
  EXPECT_EQ(w.rows()[1]->path<TextField>("mcLevel.tLevel")->text(), "2");
  EXPECT_TRUE(MONSTERLABPOPUP::statics().labItems.contains("popups/C4-LAB-50.jpg"));
  EXPECT_FALSE(w.Scrollbar()->visible()) << "until the next once-a-second refresh";
  w.Tick();
  EXPECT_TRUE(w.Scrollbar()->visible());

  // A blocked power-up or kind is not listed.
  MONSTERLAB::_powerupProps()["C7"].blocked = true;
  // Setup builds the list again, which is what drops the blocked C7 and leaves nine rows.
  w.Setup("C3");
  EXPECT_EQ(w.rows().size(), 9u);
}

TEST_F(MonsterLabWindowTest, ItOpensOnTheFirstKindAndARowShowsItsKind) {
  MONSTERLAB& l = lab(1);
  MONSTERLABPOPUP& w = open(l);
  EXPECT_EQ(MONSTERLABPOPUP::_creatureID(), "C3");
  click(w.rows()[1], events::kMouseDown);
  EXPECT_EQ(MONSTERLABPOPUP::_creatureID(), "C4");
}

TEST_F(MonsterLabWindowTest, WhileAResearchRunsTheWindowStaysOnItsKindWithCancelAndSpeedUp) {
  MONSTERLAB& l = lab(3);
  // Plenty for the start of C12, so the putty cannot be what keeps the research from running.
  putty(100000000);
  l.StartMonsterPowerup("C12", 1);
  ASSERT_TRUE(l.powering());
  MONSTERLABPOPUP& w = open(l);
  EXPECT_EQ(MONSTERLABPOPUP::_creatureID(), "C12");
  EXPECT_EQ(w.state(), MONSTERLABPOPUP::State::Working);
  click(w.rows()[1], events::kMouseDown);
  EXPECT_EQ(MONSTERLABPOPUP::_creatureID(), "C12") << "a press on C4 keeps the research's kind";
  // The same button serves as instant power-up when idle and as cancel while a research runs.
  EXPECT_EQ(label(w.instantButton()), english("btn_cancel"));
  EXPECT_FALSE(w.instantButton()->Highlight());
  EXPECT_FALSE(shown(w, "mcResources"));
  EXPECT_FALSE(shown(w, "tIdle"));
  EXPECT_TRUE(shown(w, "tProgress"));
  EXPECT_EQ(label(w.speedUpButton()), english("btn_speedup"));
  EXPECT_EQ(text(w, "tStatusDesc"), english("lab_level", {{"v1", "1"}}));

  BASE::yardType() = EnumYardType::OUTPOST;  // the store opens without a store building
  click(w.speedUpButton());
  // The press selects the lab, since the store applies a speed-up to the selected building.
  EXPECT_EQ(GLOBAL::_selectedBuilding().get(), &l);
  EXPECT_EQ(STORE::state().speedUps, std::vector<std::string>{"SP4"});

  click(w.instantButton());
  ASSERT_EQ(messages(), std::vector<std::string>{english("lab_confirmcancel", {{"v1", "Dive"}, {"v2", english("lab_divename")}})});
  // The click on cancel only asks; the research ends when the box's action runs.
  lastBox()->Action();
  EXPECT_FALSE(l.powering());
  EXPECT_EQ(w.state(), MONSTERLABPOPUP::State::Ready) << "the lab set the window up again";
  EXPECT_FALSE(shown(w, "bAction")) << "the speed-up goes with the research";
}

TEST_F(MonsterLabWindowTest, EachCaseShowsItsStateBarsPriceAndWarning) {
  struct Case {
    const char* what;
    int labLevel;
    std::function<void()> arrange;
    MONSTERLABPOPUP::State state;
    std::string instantLabel;
    std::string effect;
    // Percentages for p power-ups: the first bar is p thirds but at least 1, the second is the
    // level on offer less 1. With p = 1 that is 33.3 and 65.7; with p = 3 the offer stays at level
    // 3, giving 100 and 99.
    double bar, offered;  // the level bar's two widths
    std::string warning;  // empty: hidden
  };
  const double third = 100.0 / 3;
  const Case cases[] = {
      {"ready", 1, [] {}, MONSTERLABPOPUP::State::Ready, english("btn_useradud", {{"v1", "306"}}), "150 Blink Range", 1, third - 1, ""},
      {"power-up 1 with a level-1 lab", 1, [] { record("C3").powerup = 1; }, MONSTERLABPOPUP::State::Locked, english("mon_locked"),
       "300 Blink Range", third, 2 * third - 1, english("monsterlab_requiredlevel", {{"v1", "2"}})},
      {"power-up 1, a level-2 lab and academy level 2", 2,
       [] {
         // The level-2 lab is high enough for power-up 2, so the refusal comes from the training:
         // the kind is at 2 and the warning asks for 3.
         record("C3").powerup = 1;
         record("C3").level = 2;
       },
       MONSTERLABPOPUP::State::Locked, english("mon_locked"), "300 Blink Range", third, 2 * third - 1, english("monsterlab_requiredlevel2", {{"v1", production::kindName("C3")}, {"v2", "3"}})},
      {"fully powered", 3, [] { record("C3").powerup = 3; }, MONSTERLABPOPUP::State::FullyPowered, english("acad_err_fullytrained"),
       "450 Blink Range", 100, 99, ""},
      {"short of putty", 1, [] { putty(47999); }, MONSTERLABPOPUP::State::ShortOfPutty, english("btn_useradud", {{"v1", "306"}}), "150 Blink Range", 1,
       third - 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Closes the previous row's window and resets the records and putty, so no row inherits
    // another's power-up.
    TearDown();
    SetUp();
    MONSTERLAB& l = lab(c.labLevel);
    c.arrange();
    MONSTERLABPOPUP& w = open(l);
    EXPECT_EQ(w.state(), c.state);
    EXPECT_EQ(label(w.instantButton()), c.instantLabel);
    EXPECT_EQ(text(w, "tStatsPBarLabel"), c.effect);
    EXPECT_NEAR(width(w, "mcPBarStats.mcBar"), c.bar, 1e-9);
    EXPECT_NEAR(width(w, "mcPBarStats.mcBar2"), c.offered, 1e-9);
    EXPECT_EQ(w.path<clips::LibraryClip>("mcPBarStats.mcBar2")->currentFrame(), 3);
    EXPECT_EQ(shown(w, "tStatsWarning"), !c.warning.empty());
    if (!c.warning.empty()) EXPECT_EQ(text(w, "tStatsWarning"), c.warning);
    // Being short of putty still leaves the instant purchase open, because that is paid in Radud;
    // the locked and fully powered states offer neither way.
    const bool offered = c.state == MONSTERLABPOPUP::State::Ready || c.state == MONSTERLABPOPUP::State::ShortOfPutty;
    EXPECT_EQ(shown(w, "mcResources"), offered);
    EXPECT_EQ(shown(w, "mcInstant.gCoin"), offered);
    EXPECT_EQ(w.instantButton()->Enabled(), offered);
    EXPECT_EQ(w.instantButton()->Highlight(), offered);
    // No row starts a research, so the idle text shows in all of them.
    EXPECT_TRUE(shown(w, "tIdle"));
  }
}

TEST_F(MonsterLabWindowTest, TheReadyAndShortStatesPriceTheLevelOnOffer) {
  MONSTERLAB& l = lab(1);
  MONSTERLABPOPUP& w = open(l);
  EXPECT_EQ(text(w, "mcResources.mcR3.tValue"), "48,000");
  // The colour is part of the field's HTML, so it is looked for there and not in the plain text.
  EXPECT_NE(w.path<TextField>("mcResources.mcR3.tValue")->htmlText().find("000000"), std::string::npos) << "black";
  EXPECT_EQ(text(w, "mcResources.mcTime.tValue"), GLOBAL::ToTime(86400));
  EXPECT_EQ(label(w.startButton()), english("btn_startunlocking"));
  EXPECT_TRUE(w.startButton()->Enabled());
  EXPECT_EQ(MONSTERLABPOPUP::_instantUnlockCost(), 306);

  putty(47999);
  // Changing the putty does not redraw the window; Update works out the state and colours again.
  w.Update("C3");
  EXPECT_NE(w.path<TextField>("mcResources.mcR3.tValue")->htmlText().find("FF0000"), std::string::npos) << "red";
  EXPECT_EQ(label(w.startButton()), english("acad_err_putty"));
  EXPECT_FALSE(w.startButton()->Enabled());
  EXPECT_EQ(text(w, "mcResources.mcTime.tValue"), GLOBAL::ToTime(86400, true)) << "the short form";
  // The event is sent although the button is disabled, so the unchanged lab and putty show that
  // the state itself blocks the start.
  click(w.startButton());
  EXPECT_FALSE(l.powering()) << "the greyed start has no action";
  EXPECT_EQ(puttyLeft(), 47999);
}

// The damage rows multiply the kind's damage at academy level L (the table's) by the L-th effect.
TEST_F(MonsterLabWindowTest, TheEffectTextsOfAllTenKindsAtEachLevel) {
  lab(1);
  record("C8").level = 1;  // the kind's own level plays no part
  std::vector<std::string> texts;
  for (const char* id : {"C3", "C4", "C7", "C8", "C5", "C9", "C11", "C13", "C14", "C12"})
    for (int level = 1; level <= 3; ++level) texts.push_back(MONSTERLABPOPUP::EffectText(id, level));
  // One row per kind in the order of the loop above, with power-up levels 1 to 3 across. C8's row
  // would change if its record's level 1 were used in place of the level asked for.
  const std::vector<std::string> golden = {
      "150 Blink Range",        "300 Blink Range",        "450 Blink Range",        //
      "1 Extra Target(s)",      "2 Extra Target(s)",      "3 Extra Target(s)",      //
      "1x speed Whirlwind",     "1.5x speed Whirlwind",   "2x speed Whirlwind",     //
      "18 Venom Damage",        "39 Venom Damage",        "63 Venom Damage",        //
      "20% Airburst Bonus",     "30% Airburst Bonus",     "40% Airburst Bonus",     //
      "0s Cloak Delay",         "4s Cloak Delay",         "8s Cloak Delay",         //
      "350 Acid Damage",        "758 Acid Damage",        "1224 Acid Damage",       //
      "420 Splash Damage",      "910 Splash Damage",      "1470 Splash Damage",     //
      "1 Fireball Bounces",     "2 Fireball Bounces",     "3 Fireball Bounces",     //
      "140 Rocket Range",       "180 Rocket Range",       "220 Rocket Range"};
  EXPECT_EQ(texts, golden);
}

TEST_F(MonsterLabWindowTest, TheProgressBarIsHalfFullAtHalfTime) {
  MONSTERLAB& l = lab(1);
  l.StartMonsterPowerup("C3", 1);
  MONSTERLABPOPUP& w = open(l);
  // Moving the clock leaves the bar as it was; the Tick below redraws it from the time left, here
  // 43200 of 86400 seconds.
  GLOBAL::t() += 86400 / 2;
  w.Tick();
  EXPECT_NEAR(width(w, "mcPBarStatus.mcBar"), 50, 1);
  EXPECT_DOUBLE_EQ(width(w, "mcPBarStatus.mcBar2"), width(w, "mcPBarStatus.mcBar"));
  EXPECT_EQ(text(w, "tProgress"), GLOBAL::ToTime(86400 / 2, true));
}

TEST_F(MonsterLabWindowTest, AResearchOfNoLengthShowsAFullBar) {
  MONSTERLAB& l = lab(1);
  // Index 0 holds the first power-up and second is its time. With a length of 0, a share of time
  // passed would divide by zero, so the bar needs a defined result.
  MONSTERLAB::_powerupProps()["C3"].costs[0].second = 0;
  MONSTERLABPOPUP& w = open(l);
  // The fields are set directly to get a research that is still running although its kind's length
  // is 0.
  l._upgrading = "C3";
  l._upgradeLevel = 1;
  l._upgradeFinishTime = GLOBAL::Timestamp() + 5;
  w.Tick();
  EXPECT_DOUBLE_EQ(width(w, "mcPBarStatus.mcBar"), 100);
  // Tick and Update both have to cope with the zero length, so the bar is read after each.
  w.Update("C3");
  EXPECT_DOUBLE_EQ(width(w, "mcPBarStatus.mcBar"), 100);
}

TEST_F(MonsterLabWindowTest, AStartChargesThroughTheLabAndShowsTheResearch) {
  MONSTERLAB& l = lab(1);
  MONSTERLABPOPUP& w = open(l);
  click(w.startButton());
  EXPECT_EQ(puttyLeft(), 0);
  EXPECT_EQ(l._upgrading, "C3");
  EXPECT_EQ(l._upgradeFinishTime, GLOBAL::Timestamp() + 86400);
  EXPECT_EQ(w.state(), MONSTERLABPOPUP::State::Working);
  EXPECT_NEAR(width(w, "mcPBarStatus.mcBar"), 1, 1e-9) << "at least 1 at the start";
}

TEST_F(MonsterLabWindowTest, AnInstantPowerupRaisesTheLevelAndASecondWaitsForTheFirstsSave) {
  // A level-2 lab and the academy level 3 from SetUp allow power-up 2, so after the first purchase
  // the window can be short of putty and not locked.
  MONSTERLAB& l = lab(2);
  BASE::_credits().Set(10000);
  MONSTERLABPOPUP& w = open(l);
  click(w.instantButton());
  EXPECT_EQ(record("C3").powerup, 1);
  ASSERT_TRUE(purchase());
  EXPECT_EQ(purchase()->itemCode, "IPU");
  EXPECT_EQ(purchase()->quantity, 306);
  EXPECT_EQ(w.rows()[0]->path<TextField>("mcLevel.tLevel")->text(), "1") << "the list was rebuilt";
  EXPECT_EQ(w.state(), MONSTERLABPOPUP::State::ShortOfPutty) << "level 2 asks 72,000";
  // Credits are ample and this state keeps the button enabled, so the purchase still waiting for
  // its save is what holds the second one back.
  click(w.instantButton());
  EXPECT_EQ(record("C3").powerup, 1) << "no grant while the first purchase waits";
}

TEST_F(MonsterLabWindowTest, ThePanelsButtonOnTheLabOpensTheWindow) {
  MONSTERLAB& l = lab(1);
  BUILDINGINFO::Show(l);
  BUILDINGINFO::Press("btn_openlab");
  ASSERT_TRUE(MONSTERLAB::_open());
  ASSERT_TRUE(MONSTERLAB::_mcPopup());
  EXPECT_EQ(MONSTERLAB::_mcPopup()->parent(), GLOBAL::_layerWindows().get());
  // Closing through the popup's own Hide must also clear the lab's open flag, not just remove the
  // window.
  MONSTERLAB::_mcPopup()->Hide();
  EXPECT_FALSE(MONSTERLAB::_open());
}

}  // namespace
}  // namespace qf::test
