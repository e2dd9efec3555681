// The academy window on a home yard: its four states with their prices, colours and buttons,
// the before and after columns, paging and the remembered page across realms, opening on the
// academy's trainee, the instant training, the cancel with its confirmation, the speed-up, the
// guide, and the press on the building's panel that opens it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "monsters/CREATURES.hpp"
#include "platform/clips/image_slot.hpp"
#include "platform/display/event.hpp"
#include "platform/display/stage.hpp"
#include "production_fixture.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "store/STORE.hpp"
#include "support/english.hpp"
#include "ui/Button.hpp"
#include "windows/ACADEMYPOPUP.hpp"
#include "windows/BUILDINGINFO.hpp"
#include "shell/TimeInText.hpp"

namespace qf::test {
namespace {

// Gives each test a fresh yard with a level-5 academy and one unlocked kind, C1, at level 1. The
// tests then change the record or the yard, open the window and read its parts by path, so they
// see what a player would see.
class AcademyWindowTest : public ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    useEnglish();
    // The window's statics, among them the maxima the bars are drawn against, outlive any one
    // window. Without this reset a maximum set high by one test would shrink the bars of the next.
    ACADEMYPOPUP::statics() = {};
    school = &academy(5);
    unlock("C1");
    record("C1").level = 1;
  }
  void TearDown() override {
    // The window goes first, while the yard and the academy it was opened on are still there.
    ACADEMY::Hide();
    ProductionTest::TearDown();
  }
  // Closes whatever window is open before showing a new one, so a test can call it again after
  // changing the page or the yard type. Treat a reference from an earlier call as stale
  // afterwards.
  ACADEMYPOPUP& open(BUILDING26* at = nullptr) {
    ACADEMY::Hide();
    ACADEMY::Show(at ? at : school);
    EXPECT_TRUE(ACADEMY::_mc());
    return *ACADEMY::_mc();
  }
  // Picks the kind directly through Setup, so the test does not depend on the page the window
  // opened on.
  ACADEMYPOPUP& show(const std::string& id) {
    ACADEMYPOPUP& w = open();
    w.Setup(id);
    return w;
  }
  static std::string html(const ACADEMYPOPUP& w, const char* path) { return w.part<TextField>(path)->htmlText(); }
  static std::string text(const ACADEMYPOPUP& w, const char* path) { return w.part<TextField>(path)->text(); }
  static bool shown(const ACADEMYPOPUP& w, const char* path) { return w.part<DisplayObject>(path)->visible(); }
  // A bar is drawn by scaling its clip, so the scale times 100 is the filled share in percent: a
  // scale of 0.25 reads as 25.
  static double barWidth(const ACADEMYPOPUP& w, const std::string& bar) {
    return w.part<clips::LibraryClip>(bar + ".mcBar")->scaleX() * 100;
  }
  // Frame 2 marks a stat that the next level changes, frame 1 one that stays the same.
  static int barFrame(const ACADEMYPOPUP& w, const std::string& bar) {
    return w.part<clips::LibraryClip>(bar + ".mcBar")->currentFrame();
  }
  // Hands the event straight to the target without any hit test, so it succeeds even on a button
  // that something else covers. Use pressReaches to prove that a real press would land.
  static void click(const std::shared_ptr<DisplayObject>& target) {
    Event e(events::kClick);
    target->dispatchEvent(e);
  }
  static std::string label(const std::shared_ptr<Button>& b) { return b->labelField()->text(); }
  // A 760 by 670 stage holding the windows' layer, so presses go through the real display tree.
  static void onStage() {
    // Call this before open(): the window is put on the windows' layer in place at that moment,
    // and a window on another layer would not be found from this stage.
    GLOBAL::stage() = std::make_shared<Stage>(760, 670);
    GLOBAL::_SCREEN() = Rect{0, 0, 760, 670};
    GLOBAL::_layerWindows() = std::make_shared<Sprite>();
    GLOBAL::stage()->addChild(GLOBAL::_layerWindows());
  }
  // Whether a press at the middle of the target, hit-tested from the stage, lands on it or inside it.
  static bool pressReaches(const std::shared_ptr<DisplayObject>& target) {
    // The box is taken in the stage's coordinates because hitTarget is asked in them too; local
    // bounds would probe the wrong point.
    const Rect box = target->getBounds(GLOBAL::stage().get());
    // The hit may be a child such as a button's label, so the search climbs through the parents
    // until it meets the target or runs out.
    for (const DisplayObject* o = GLOBAL::stage()->hitTarget(box.x + box.width / 2, box.y + box.height / 2); o;
         o = o->parent())
      if (o == target.get()) return true;
    return false;
  }

 public:
  // Public because the case table's lambdas reach it through an AcademyWindowTest reference, which
  // protected access would refuse inside the derived test classes. SetUp points it at the new
  // academy each time.
  BUILDING26* school = nullptr;
};

// Runs every row on its own fresh yard and compares the whole button and price area with the
// state. A refused row must hide the training button and both price boxes, and grey the instant
// button.
TEST_F(AcademyWindowTest, EachCaseShowsItsStateTextsAndPrices) {
  struct Case {
    const char* what;
    const char* id;
    std::function<void(AcademyWindowTest&)> arrange;
    ACADEMYPOPUP::State state;
    // Left empty, the label is not checked at all, as in the level 5 row.
    std::string instantLabel;   // the instant button's label
    std::string trainingLabel;  // the training button's, empty when hidden
    const char* puttyColour;    // the putty price's colour, empty when the boxes are hidden
  };
  // The first two rows sit on either side of the 4,000 putty price, and one putty less changes the
  // state but not the instant price of 58. Level 5 at a level-5 academy may still train while
  // level 3 at a level-2 academy may not. The level 5 row sets no putty, so it relies on the
  // fixture's own stock covering the price.
  const Case cases[] = {
      {"level 1 with 4,000 putty", "C1", [](AcademyWindowTest&) { putty(4000); }, ACADEMYPOPUP::State::Trainable,
       english("btn_useradud", {{"v1", "58"}}), english("acad_starttraining_btn"), "000000"},
      {"level 1 with 3,999 putty", "C1", [](AcademyWindowTest&) { putty(3999); }, ACADEMYPOPUP::State::ShortOfPutty,
       english("btn_useradud", {{"v1", "58"}}), english("acad_err_putty"), "FF0000"},
      {"level 5 at the main yard's five academy levels", "C1",
       [](AcademyWindowTest&) { record("C1").level = 5; }, ACADEMYPOPUP::State::Trainable, "", english("acad_starttraining_btn"),
       "000000"},
      {"level 6, the top", "C1", [](AcademyWindowTest&) { record("C1").level = 6; }, ACADEMYPOPUP::State::Refused,
       english("acad_err_fullytrained"), "", ""},
      {"level 3 at a level-2 academy", "C1",
       [](AcademyWindowTest& t) {
         t.school->_lvl.Set(2);
         record("C1").level = 3;
       },
       ACADEMYPOPUP::State::Refused, english("acad_err_upgrade"), "", ""},
      {"level 4 at a level-3 academy on an Ashdeep yard", "IC1",
       [](AcademyWindowTest& t) {
         BASE::yardType() = EnumYardType::ASHDEEP_YARD;
         t.school->_lvl.Set(3);
         unlock("IC1");
         record("IC1").level = 4;
       },
       ACADEMYPOPUP::State::Refused, english("acad_err_fullytrained"), "", ""},
      {"a locked kind", "C2", [](AcademyWindowTest&) {}, ACADEMYPOPUP::State::Refused, english("acad_err_locked"), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework calls SetUp once per test, not per row, so the fixture is rebuilt by hand.
    // Otherwise a level or yard type set by one row would carry over into the next; the
    // framework's own TearDown closes the last row.
    TearDown();
    SetUp();
    // Must come before show(), since the state is worked out when the window is set up.
    c.arrange(*this);
    ACADEMYPOPUP& w = show(c.id);
    EXPECT_EQ(w.state(), c.state);
    if (!c.instantLabel.empty()) EXPECT_EQ(label(w.instantButton()), c.instantLabel);
    EXPECT_FALSE(w.instantButton()->Highlight()) << "only the speed-up is highlighted";
    // Being short of putty does not grey this button, because the instant training is paid in
    // radud.
    EXPECT_EQ(w.instantButton()->Enabled(), c.state != ACADEMYPOPUP::State::Refused);
    EXPECT_EQ(w.trainingButton()->visible(), !c.trainingLabel.empty());
    if (!c.trainingLabel.empty()) {
      EXPECT_EQ(label(w.trainingButton()), c.trainingLabel);
      // With 3,999 putty the button stays visible to carry the reason, but it is greyed.
      EXPECT_EQ(w.trainingButton()->Enabled(), c.state == ACADEMYPOPUP::State::Trainable);
    }
    EXPECT_EQ(shown(w, "bB.mcR3"), *c.puttyColour != '\0');
    EXPECT_EQ(shown(w, "bA.gCoin"), *c.puttyColour != '\0');
    // The colour lives in the markup, so the HTML text is searched; the plain text would not
    // contain it.
    if (*c.puttyColour) EXPECT_NE(html(w, "bB.mcR3.tValue").find(c.puttyColour), std::string::npos);
    EXPECT_TRUE(shown(w, "bPrevious"));
  }
}

// 4,000 putty is exactly the price, which also shows the grouping comma, and 7200 seconds is the
// two hours the instant price counts.
TEST_F(AcademyWindowTest, TheFirstStepShowsItsPriceGroupedAndItsDurationLong) {
  putty(4000);
  ACADEMYPOPUP& w = show("C1");
  EXPECT_EQ(text(w, "bB.mcR3.tValue"), "4,000");
  EXPECT_EQ(text(w, "bB.mcTime.tValue"), GLOBAL::ToTime(7200));
  EXPECT_EQ(text(w, "bB.mcR1.tValue"), "0") << "the other boxes keep their 0";
  EXPECT_EQ(ACADEMYPOPUP::_instantUpgradeCost(), 58) << "40 for the two hours, 18 for the putty";
  EXPECT_EQ(ACADEMYPOPUP::CalculateInstantCost("C1"), 58);
}

// At level 5 the after column reads level 6. At level 6 there is no next level, so both columns
// must agree in text, bar width and frame.
TEST_F(AcademyWindowTest, TheAfterColumnIsTheNextLevelUntilTheTopWhereItEqualsTheBefore) {
  record("C1").level = 5;
  ACADEMYPOPUP& w = show("C1");
  EXPECT_EQ(text(w, "tHealthB"), std::to_string(static_cast<int>(CREATURES::GetProperty("C1", "health", 6))));
  EXPECT_EQ(barFrame(w, "bHealthB"), 2) << "a changed stat";

  record("C1").level = 6;
  // Update reads the record again and keeps the kind on screen, so the same window moves from
  // trainable to fully trained.
  w.Update();
  EXPECT_NE(text(w, "tName").find(english("acad_err_lfullytrained", {{"v1", "6"}})), std::string::npos) << text(w, "tName");
  // Part names are built from the stem: tSpeedA and bSpeedA are the text and bar before, tSpeedB
  // and bSpeedB those after.
  for (const char* stem : {"Speed", "Health", "Damage", "Resource", "Storage", "Time"}) {
    SCOPED_TRACE(stem);
    EXPECT_EQ(text(w, (std::string("t") + stem + "B").c_str()), text(w, (std::string("t") + stem + "A").c_str()));
    EXPECT_EQ(barFrame(w, std::string("b") + stem + "B"), 1);
    EXPECT_DOUBLE_EQ(barWidth(w, std::string("b") + stem + "B"), barWidth(w, std::string("b") + stem + "A"));
  }
}

// Two made-up rows set the scale: the short list's last speed, 50, stands in for its missing tenth
// entry, and the long list's tenth health, 70000, counts while the 999999 behind it does not.
TEST_F(AcademyWindowTest, TheBarsAreDrawnAgainstTheLargestValueAtLevelTenOfEveryRow) {
  // A blocked row whose list is shorter than ten entries counts with its last entry; a longer
  // list counts with its tenth, not its last.
  CreatureRow shortList;
  shortList.blocked = true;
  shortList.props["speed"] = {1, 50};
  CreatureRow longList;
  longList.props["health"] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 70000, 11, 999999};
  // The rows have to be in the table before the window opens, as the maxima are gathered on
  // opening.
  CREATURELOCKER::_mainCreatures().put("IC90", shortList);
  CREATURELOCKER::_mainCreatures().put("IC91", longList);
  ACADEMYPOPUP& w = show("C1");
  const ACADEMYPOPUP::Statics& s = ACADEMYPOPUP::statics();
  EXPECT_DOUBLE_EQ(s.maxSpeed, 50);
  EXPECT_DOUBLE_EQ(s.maxHealth, 70000);
  EXPECT_GT(s.maxDamage, 0);
  // The width is the value's share of the maximum in percent, here C1's level 1 health against
  // 70000.
  EXPECT_NEAR(barWidth(w, "bHealthA"), 100 * CREATURES::GetProperty("C1", "health", 1) / 70000, 1e-9);
  EXPECT_NEAR(barWidth(w, "bSpeedA"), 100 * CREATURES::GetProperty("C1", "speed", 1) / 50, 1e-9);
  // Set far above the rows added here, so if reopening worked the maximum out afresh it would show
  // as a drop.
  ACADEMYPOPUP::statics().maxHealth = 1e9;
  open();
  EXPECT_DOUBLE_EQ(ACADEMYPOPUP::statics().maxHealth, 1e9) << "never lowered";
}

// A healer's damage is held as a negative number, and the window turns it round for both the text
// and the bar: -400 reads as 400 with the healing word behind it.
TEST_F(AcademyWindowTest, AHealersDamageIsShownAsHealingOfItsMagnitude) {
  unlock("C15");
  ACADEMYPOPUP& w = show("C15");
  EXPECT_EQ(text(w, "tDamageA"), "400 (" + english("str_heal") + ")");
  EXPECT_NEAR(barWidth(w, "bDamageA"), 100 * 400 / ACADEMYPOPUP::statics().maxDamage, 1e-9);
  EXPECT_NE(text(w, "tDamageB").find(" (" + english("str_heal") + ")"), std::string::npos);
  // Without the sign change the after bar would get a negative scale.
  EXPECT_GT(barWidth(w, "bDamageB"), 0) << "the after value is negated too";
}

// The four cases wrap round both ends of each realm's list: C15 and C1 are neighbours in the main
// yard, IC8 and IC1 in an Ashdeep yard.
TEST_F(AcademyWindowTest, PagingPassesOverBlockedAndMissingKindsBothWays) {
  struct Case {
    bool ashdeep;
    const char* from;
    bool forward;
    const char* to;
  };
  const Case cases[] = {{false, "C15", true, "C1"}, {false, "C1", false, "C15"},
                        {true, "IC8", true, "IC1"}, {true, "IC1", false, "IC8"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + (c.forward ? " forward" : " back"));
    BASE::yardType() = c.ashdeep ? EnumYardType::ASHDEEP_YARD : EnumYardType::MAIN_YARD;
    // Skips the letters before the number, two for "IC" and one for "C", so "IC8" gives page 8 and
    // "C15" gives page 15.
    ACADEMYPOPUP::_page() = std::atoi(c.from + (c.ashdeep ? 2 : 1));
    ACADEMYPOPUP& w = open();
    // Stops here if the page did not open on the starting kind, since the step after it would
    // prove nothing.
    ASSERT_EQ(ACADEMYPOPUP::_monsterID(), c.from);
    click(w.part<DisplayObject>(c.forward ? "bNext" : "bPrevious"));
    EXPECT_EQ(ACADEMYPOPUP::_monsterID(), c.to);
  }
  BASE::yardType() = EnumYardType::MAIN_YARD;
}

// The page is a bare number shared by both realms, and the yard type decides the prefix. Page 5
// exists in both, so C5 becomes IC5; pages 12 and 9 have no Ashdeep kind to show and fall back to
// IC1.
TEST_F(AcademyWindowTest, AnAshdeepAcademyOpensOnTheRememberedPageWhenTheRealmHasThatKind) {
  const std::tuple<int, const char*, const char*> cases[] = {{12, "C12", "IC1"}, {5, "C5", "IC5"}, {9, "C9", "IC1"}};
  for (const auto& [page, main, ashdeep] : cases) {
    SCOPED_TRACE(main);
    BASE::yardType() = EnumYardType::MAIN_YARD;
    ACADEMYPOPUP::_page() = page;
    open();
    ASSERT_EQ(ACADEMYPOPUP::_monsterID(), main);
    ACADEMY::Hide();
    BASE::yardType() = EnumYardType::ASHDEEP_YARD;
    open();
    EXPECT_EQ(ACADEMYPOPUP::_monsterID(), ashdeep);
  }
  BASE::yardType() = EnumYardType::MAIN_YARD;
}

TEST_F(AcademyWindowTest, OpenedWhileTrainingItShowsTheTraineeWithoutArrowsAndCountsDown) {
  unlock("C12");
  // Far more than any price here, so the start cannot fail for lack of putty.
  putty(10000000);
  ACADEMY::_building() = school;
  ASSERT_FALSE(ACADEMY::StartMonsterUpgrade("C12").error);
  // A deliberately wrong page: opening on an academy at work must replace it with the trainee's,
  // 12.
  ACADEMYPOPUP::_page() = 3;
  ACADEMYPOPUP& w = open();
  EXPECT_EQ(ACADEMYPOPUP::_page(), 12);
  EXPECT_EQ(ACADEMYPOPUP::_monsterID(), "C12");
  EXPECT_EQ(w.state(), ACADEMYPOPUP::State::Training);
  EXPECT_FALSE(shown(w, "bPrevious"));
  EXPECT_FALSE(shown(w, "bNext"));
  EXPECT_EQ(label(w.instantButton()), english("btn_speedup"));
  EXPECT_TRUE(w.instantButton()->Highlight());
  EXPECT_EQ(label(w.trainingButton()), english("btn_cancel"));
  EXPECT_FALSE(shown(w, "bB.mcR3"));
  // Taken from the record after opening, so the expected text uses the same end time and clock as
  // the window.
  const std::int64_t left = *record("C12").time - GLOBAL::Timestamp();
  EXPECT_NE(text(w, "tName").find(english("acad_err_trainingstatus", {{"v1", "2"}, {"v2", ToTimeInText(static_cast<double>(left))}})), std::string::npos)
      << text(w, "tName");
  // One second passes through the controllers, and the text must follow from left to left - 1
  // without a call to Update.
  controllersSecond();
  EXPECT_NE(text(w, "tName").find(english("acad_err_trainingstatus", {{"v1", "2"}, {"v2", ToTimeInText(static_cast<double>(left - 1))}})), std::string::npos)
      << "the once-a-second refresh: " << text(w, "tName");
  // Another kind trained elsewhere shows its training with the arrows in place.
  record("C1").time = GLOBAL::Timestamp() + 100;
  // The arrows were hidden for C12 and setting up C1, also marked as training, does not bring them
  // back, which is what the last check pins down.
  w.Setup("C1");
  EXPECT_EQ(w.state(), ACADEMYPOPUP::State::Training);
  EXPECT_FALSE(shown(w, "bPrevious")) << "left as they were";
}

// The clicks are sent straight to greyed buttons, so what is tested is that a disabled button
// passes nothing on to an action.
TEST_F(AcademyWindowTest, ADisabledButtonDeliversNothingAndEachStateRunsOnlyItsOwnAction) {
  putty(3999);
  ACADEMYPOPUP& w = show("C1");
  ASSERT_EQ(w.state(), ACADEMYPOPUP::State::ShortOfPutty);
  click(w.trainingButton());
  EXPECT_FALSE(record("C1").time) << "the greyed start has no action";
  EXPECT_EQ(puttyLeft(), 3999);

  // The refused state's instant button is greyed and runs nothing either.
  record("C1").level = 6;
  w.Update();
  // Plenty of radud, so that a level left at 6 cannot be put down to a purchase nobody could
  // afford.
  BASE::_credits().Set(1000);
  click(w.instantButton());
  EXPECT_EQ(record("C1").level, 6);
  EXPECT_FALSE(purchase());
}

// One click has to change four things together: the putty, the record's end time, the academy's
// own note of its trainee and the window, which moves to the training state without a call to
// Update.
TEST_F(AcademyWindowTest, AStartChargesAndShowsTheTraining) {
  putty(4000);
  ACADEMYPOPUP& w = show("C1");
  click(w.trainingButton());
  EXPECT_EQ(puttyLeft(), 0);
  ASSERT_TRUE(record("C1").time);
  EXPECT_EQ(*record("C1").time, GLOBAL::Timestamp() + 7200);
  EXPECT_EQ(school->_upgrading, "C1");
  EXPECT_EQ(w.state(), ACADEMYPOPUP::State::Training);
  EXPECT_FALSE(shown(w, "bNext"));
}

TEST_F(AcademyWindowTest, AnInstantTrainingFromShortOfPuttyRaisesTheLevelAndRecordsThePurchase) {
  // One putty short of the price, which proves that the instant way neither needs putty nor takes
  // it.
  putty(3999);
  BASE::_credits().Set(100);
  // A monster the player already owns must get the new level's health as well, not just the
  // record.
  GLOBAL::player()->addMonster("C1");
  ACADEMYPOPUP& w = show("C1");
  click(w.instantButton());
  EXPECT_EQ(puttyLeft(), 3999) << "no putty";
  EXPECT_EQ(record("C1").level, 2);
  EXPECT_EQ(GLOBAL::player()->monsterListByID("C1")->maxHealth(), CREATURES::GetProperty("C1", "health", 2));
  ASSERT_TRUE(purchase());
  EXPECT_EQ(purchase()->itemCode, "ITR");
  EXPECT_EQ(purchase()->quantity, 58);
  EXPECT_EQ(purchase()->source, "academy");
  ASSERT_EQ(monsterPopups().size(), 1u) << "in build mode";
  EXPECT_EQ(monsterPopups()[0]->image, "C1-150.png");

  // While that purchase waits for its save, a second one changes nothing.
  w.Update();
  // The first purchase has already raised the level to 2, so a second one going through would show
  // as level 3.
  click(w.instantButton());
  EXPECT_EQ(record("C1").level, 2);
}

TEST_F(AcademyWindowTest, AnInstantTrainingWithTooLittleRadudOnlyOffersRadud) {
  // One radud below the price of 58, the closest amount that must still be turned down.
  BASE::_credits().Set(57);
  ACADEMYPOPUP& w = show("C1");
  click(w.instantButton());
  EXPECT_EQ(record("C1").level, 1);
  EXPECT_FALSE(purchase());
}

TEST_F(AcademyWindowTest, AnInstantTrainingOutsideBuildModeQueuesNoPopup) {
  BASE::_credits().Set(100);
  ACADEMYPOPUP& w = show("C1");
  // The window is opened in build mode and the mode changed just for the click, then put back. The
  // level still rises; it is the popup alone that depends on the mode.
  GLOBAL::setMode("view");
  click(w.instantButton());
  GLOBAL::setMode("build");
  EXPECT_EQ(record("C1").level, 2);
  EXPECT_TRUE(monsterPopups().empty());
}

// The same button that started the training now asks to cancel it. Hiding the box leaves the
// training running, and the box's Action is what carries the cancel out.
TEST_F(AcademyWindowTest, ACancelAsksFirstAndOnConfirmationRefundsUpToTheCap) {
  putty(4000);
  ACADEMYPOPUP& w = show("C1");
  click(w.trainingButton());
  ASSERT_EQ(w.state(), ACADEMYPOPUP::State::Training);
  click(w.trainingButton());
  ASSERT_EQ(messages(), std::vector<std::string>{english("acad_confirmcancel", {{"v1", "Pokey"}})});
  lastBox()->Hide();
  EXPECT_TRUE(record("C1").time) << "closing the box changes nothing";
  const std::int64_t cap = puttyCap();
  // Leaves room for 1,000 of the 4,000 paid, so the refund fills the store to its cap and the
  // other 3,000 are dropped.
  putty(static_cast<double>(cap - 1000));
  click(w.trainingButton());
  lastBox()->Action();
  EXPECT_FALSE(record("C1").time);
  EXPECT_EQ(puttyLeft(), cap) << "the excess over the cap is lost";
  // The academy has to be freed along with the record, or it would still count as busy with C1.
  EXPECT_TRUE(school->_upgrading.empty());
  EXPECT_EQ(w.state(), ACADEMYPOPUP::State::Trainable);
  EXPECT_TRUE(shown(w, "bNext"));
}

// The box can outlive the training it asks about, so its Action has to look at the training again
// when it is pressed. Acting on what was true when the box opened would hand back 4,000 putty for
// a level already gained.
TEST_F(AcademyWindowTest, ACancelConfirmedAfterTheTrainingEndedRefundsNothingAndKeepsTheLevel) {
  putty(4000);
  ACADEMYPOPUP& w = show("C1");
  click(w.trainingButton());
  ASSERT_EQ(w.state(), ACADEMYPOPUP::State::Training);
  click(w.trainingButton());
  ASSERT_EQ(messages(), std::vector<std::string>{english("acad_confirmcancel", {{"v1", "Pokey"}})});
  // The training ends while the box is open.
  GLOBAL::t() = *record("C1").time;
  // The clock now stands exactly at the end time, which is enough for the tick to finish the
  // training and raise the level.
  ACADEMY::Tick();
  ASSERT_EQ(record("C1").level, 2);
  ASSERT_EQ(puttyLeft(), 0);
  lastBox()->Action();
  EXPECT_EQ(puttyLeft(), 0) << "no refund for a training that is over";
  EXPECT_EQ(record("C1").level, 2);
  EXPECT_FALSE(record("C1").time);
}

// During a training the instant button is the speed-up. The store is asked for SP4 with the
// academy selected and C1 as the academy's monster, so it can tell which training to finish.
TEST_F(AcademyWindowTest, TheSpeedUpAsksTheStoreToFinishTheAcademysTraining) {
  putty(4000);
  ACADEMYPOPUP& w = show("C1");
  click(w.trainingButton());
  click(w.instantButton());
  EXPECT_EQ(GLOBAL::_selectedBuilding().get(), school);
  EXPECT_EQ(ACADEMY::_monsterID(), "C1");
  EXPECT_EQ(STORE::state().speedUps, std::vector<std::string>{"SP4"});
}

TEST_F(AcademyWindowTest, TheGuideStepsThroughFourPagesBackToTheWindow) {
  onStage();
  ACADEMYPOPUP& w = open();
  EXPECT_TRUE(pressReaches(w.trainingButton()));
  // Frame 1 is the window itself and frames 2 to 5 are the guide, so the text number runs one
  // behind the frame: frame 2 shows acad_tut_1 and frame 5 acad_tut_4.
  for (int page = 2; page <= 5; ++page) {
    w.Help();
    EXPECT_EQ(w.currentFrame(), page);
    EXPECT_EQ(w.child<TextField>("txtGuide")->text(), english("acad_tut_" + std::to_string(page - 1)));
  }
  // From the last page one more step wraps round to frame 1 instead of going on to a sixth.
  w.Help();
  EXPECT_EQ(w.currentFrame(), 1);
  // Back on the window, and on the guide's first page, the frame's art still lies beneath the content.
  EXPECT_TRUE(pressReaches(w.trainingButton()));
  w.Help();
  auto next = w.child<Button>("bContinue");
  EXPECT_EQ(label(next), english("btn_continue"));
  EXPECT_TRUE(pressReaches(next));
  // The continue button takes the same step as Help, from frame 2 to 3.
  click(next);
  EXPECT_EQ(w.currentFrame(), 3);
  w.Update();  // the once-a-second refresh runs on a guide page too
}

TEST_F(AcademyWindowTest, ThePortraitIsAskedFirstAndShownOnlyWhileItsKindIsOnScreen) {
  ACADEMYPOPUP& w = show("C1");
  EXPECT_EQ(w.part<clips::ImageSlot>("mcImage")->imageKey(), "monsters/C1-portrait.jpg");
  w.Setup("C3");
  EXPECT_EQ(w.part<clips::ImageSlot>("mcImage")->imageKey(), "monsters/C3-portrait.jpg");
  // The key already names C3 but no picture has arrived, and the slot must stay empty until then;
  // keeping the old one would show C1's face beside C3's numbers.
  EXPECT_FALSE(w.part<clips::ImageSlot>("mcImage")->hasPicture());
}

TEST_F(AcademyWindowTest, ThePanelsButtonOnTheAcademyOpensTheWindow) {
  BUILDINGINFO::Show(*school);
  BUILDINGINFO::Press("btn_openacademy");
  ASSERT_TRUE(ACADEMY::_open());
  ASSERT_TRUE(ACADEMY::_mc());
  EXPECT_EQ(ACADEMY::_mc()->parent(), GLOBAL::_layerWindows().get());
  // Closes the window through itself and not through ACADEMY::Hide, and the academy's open flag
  // must follow either way.
  ACADEMY::_mc()->Hide();
  EXPECT_FALSE(ACADEMY::_open());
}

}  // namespace
}  // namespace qf::test
