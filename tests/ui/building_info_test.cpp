// The building panel over a yard scene: the column of buttons each state, type, mode and
// tutorial stage gets (as the panel lays them out), the button geometry, the status line's
// rates, the closing rules and the press handler.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "buildings/BuildingClasses.hpp"
#include "monsters/champions/GuardianRecord.hpp"
#include "buildings/building_fixture.hpp"
#include "catalogue/building_props.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "baseplanner/PLANNER.hpp"
#include "buildings/BRESOURCE.hpp"
#include "mailbox/SIGNPOPUP.hpp"
#include "mailbox/SIGNS.hpp"
#include "maproom3/MapRoom3RelocatePopup.hpp"
#include "progression/TUTORIAL.hpp"
#include "radio/RADIO.hpp"
#include "shell/KEYS.hpp"
#include "store/BUY.hpp"
#include "store/SALESPECIALSPOPUP.hpp"
#include "shell/LOGIN.hpp"
#include "store/STORE.hpp"
#include "ui/Button.hpp"
#include "ui/UI2.hpp"
#include "windows/BUILDINGINFO.hpp"
#include "yard/BUILDINGOPTIONS.hpp"

namespace qf::test {
namespace {

// One button as the tests compare it. The field order is the order the expected lists are written
// in, and the defaulted comparison lets a whole column be checked with one EXPECT_EQ.
struct Shown {
  std::string key;
  bool highlight = false, disabled = false;
  // A rank from the top, not a pixel position; buttons at the same height share it.
  int row = 0;
  bool operator==(const Shown&) const = default;
};
// GoogleTest prints a mismatch through this. Flags that are off are left out, so a plain button
// reads as "{btn_more row 3}".
std::ostream& operator<<(std::ostream& os, const Shown& s) {
  return os << "{" << s.key << (s.highlight ? " lit" : "") << (s.disabled ? " off" : "") << " row " << s.row << "}";
}

// The panel, the yard type, the tutorial stage and the store log are all static state, so every
// test relies on the set-up and tear-down here to start clean.
class BuildingInfoTest : public BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    showYard();
    // Past stage 200, so the buttons that wait for that stage are present by default. Cases that
    // need an earlier stage overwrite this after the set-up.
    TUTORIAL::_stage() = 205;
  }
  void TearDown() override {
    // The panel closes before the yard is cleared, so it is not left showing a building that
    // belongs to the old yard.
    BUILDINGINFO::Hide();
    MAP::Clear();
    BuildingTest::TearDown();
  }
  // A built, idle building of the type at a level, full of health.
  static BFOUNDATION& idle(int type, int level = 1) {
    // Never reset, so two buildings in one yard cannot share an id, however many tests have run
    // before.
    static int id = 100;
    BFOUNDATION& b = restore({{"t", type}, {"id", ++id}, {"X", 0}, {"Y", 0}, {"l", level}});
    // Level, construction and countdown are forced here whatever the restore made of them. Health
    // comes last, because it is read from the maximum of the finished building.
    b._lvl.Set(level);
    b._constructed = true;
    b._countdownBuild.Set(0);
    b.health = b.maxHealth();
    return b;
  }
  // Half of the maximum is enough to count as damaged. It does not start a repair; cases that want
  // one running set _repairing themselves.
  static void damage(BFOUNDATION& b) { b.health = b.maxHealth() * 0.5; }
  // The main yard's store pages open only once it has a general store.
  // A working store building: a damaged one keeps the store shut.
  static void withStore() {
    BFOUNDATION& store = idle(12);
    // Set by hand, since idle() leaves this flag alone.
    store._canFunction = true;
    GLOBAL::_bStore() = &store;
  }

  // The panel's buttons in column order, rows counted from the top.
  static std::vector<Shown> shown() {
    std::vector<Shown> out;
    const auto& column = BUILDINGINFO::_buttonsMC();
    // No column gives an empty list, which fails against any expected button instead of crashing.
    if (!column) return out;
    // The map sorts the distinct heights. The first pass collects them and the second numbers
    // them, so heights 35, 67, 99, 99 become rows 0, 1, 2, 2. Buttons share a row only if their y
    // values are exactly equal.
    std::map<double, int> rows;
    for (int i = 0; i < column->numChildren(); ++i) rows[column->getChildAt(i)->y()] = 0;
    int n = 0;
    for (auto& [y, row] : rows) row = n++;
    for (int i = 0; i < column->numChildren(); ++i) {
      auto button = std::dynamic_pointer_cast<Button>(column->getChildAt(i));
      // EXPECT and a skip rather than ASSERT, because ASSERT returns without a value and cannot be
      // used in a function that returns one.
      EXPECT_TRUE(button);
      if (!button) continue;
      // The list stays in child order and is not sorted by row, so the expected lists must name
      // "btn_more" before "btn_move" although both sit in one row.
      out.push_back({button->labelKey(), button->Highlight(), !button->Enabled(), rows[button->y()]});
    }
    return out;
  }
};

// Walks a table of buildings and compares the full column for each, so an extra button fails just
// as a missing one does.
TEST_F(BuildingInfoTest, TheColumnFollowsStateTypeModeAndStage) {
  struct Case {
    const char* name;
    // The lambdas spell out their return type because a deduced one would return a copy, and the
    // reference taken from it would dangle.
    std::function<BFOUNDATION&()> arrange;
    std::vector<Shown> expected;
  };
  const std::vector<Case> cases = {
      {"damaged and repairing beside another damaged building",
       [] () -> BFOUNDATION& {
         // The second damaged building is what brings in "btn_repairall", and the highlight moves
         // to it from the speed-up. The next case has no second building, and the speed-up is lit
         // there.
         BFOUNDATION& cannon = idle(20);
         damage(idle(21));
         damage(cannon);
         cannon._repairing = 1;
         return cannon;
       },
       {{"btn_speedup", false, false, 0}, {"btn_repairall", true, false, 1}}},
      {"damaged and repairing alone",
       [] () -> BFOUNDATION& {
         BFOUNDATION& cannon = idle(20);
         damage(cannon);
         cannon._repairing = 1;
         return cannon;
       },
       {{"btn_speedup", true, false, 0}}},
      {"an outpost harvester",
       [] () -> BFOUNDATION& {
         // In an outpost the bank button keeps its place but changes key and is disabled; the rest
         // of the harvester's column is unaffected.
         BASE::yardType() = EnumYardType::OUTPOST;
         return idle(1);
       },
       {{"btn_bank_disabled", false, true, 0},
        {"btn_upgrade", false, false, 1},
        {"btn_speedup", true, false, 2},
        {"btn_more", false, false, 3},
        {"btn_move", false, false, 3}}},
      {"tutorial stage 4: the state row only",
       [] () -> BFOUNDATION& {
         TUTORIAL::_stage() = 4;
         return idle(1);
       },
       {{"btn_bank", false, false, 0}}},
      {"tutorial stage 20: no bank, nothing of stage 200",
       [] () -> BFOUNDATION& {
         TUTORIAL::_stage() = 20;
         return idle(1);
       },
       {{"btn_upgrade", false, false, 0}, {"btn_speedup", true, false, 1}}},
      {"a wall in the main yard",
       [] () -> BFOUNDATION& { return idle(17); },
       {{"btn_upgrade", false, false, 0},
        {"btn_upgradeall", true, false, 1},
        {"btn_more", false, false, 2},
        {"btn_move", false, false, 2}}},
      {"a cannon at stage 200 fortifies",
       [] () -> BFOUNDATION& { return idle(20); },
       {{"btn_upgrade", false, false, 0},
        {"btn_fortify", false, false, 1},
        {"btn_more", false, false, 2},
        {"btn_move", false, false, 2}}},
      {"a cannon below stage 200",
       [] () -> BFOUNDATION& {
         // Only the upgrade is left below stage 200: fortify, more and move all drop out together.
         TUTORIAL::_stage() = 150;
         return idle(20);
       },
       {{"btn_upgrade", false, false, 0}}},
      {"a wall in a third-generation outpost",
       [] () -> BFOUNDATION& {
         // Both settings are needed for this column: the wall keeps more and move but loses its
         // upgrade and the upgrade of all walls.
         MapRoomManager::instance().setMapRoomVersion(3);
         BASE::yardType() = EnumYardType::OUTPOST;
         return idle(17);
       },
       {{"btn_more", false, false, 0}, {"btn_move", false, false, 0}}},
      {"the map room",
       [] () -> BFOUNDATION& { return idle(11); },
       {{"btn_viewmap", true, false, 0}, {"btn_more", false, false, 1}, {"btn_move", false, false, 1}}},
      {"the flinger",
       [] () -> BFOUNDATION& { return idle(5); },
       {{"btn_viewmap", true, false, 0},
        {"btn_upgrade", false, false, 1},
        {"btn_more", false, false, 2},
        {"btn_move", false, false, 2}}},
      {"help mode",
       [] () -> BFOUNDATION& {
         GLOBAL::setMode("help");
         // Only the player's id is set here. The next case also gives the building that id as its
         // sender, and that match turns help into edit.
         LOGIN::_playerID() = 77;
         return idle(20);
       },
       {{"btn_help", false, false, 0}}},
      {"help mode, the player's own sent building",
       [] () -> BFOUNDATION& {
         GLOBAL::setMode("help");
         BFOUNDATION& b = idle(20);
         // The chained assignment gives the player and the building's sender the same id, 77.
         b._senderid = LOGIN::_playerID() = 77;
         return b;
       },
       {{"btn_editmessage", false, false, 0}}},
      {"the emerged portal before the descent",
       [] () -> BFOUNDATION& {
         BFOUNDATION& portal = idle(127);
         // The portal counts as emerged at the top level of its record, which idle() does not
         // reach with its default level of 1.
         portal._lvl.Set(portal._buildingProps->levelCount());
         return portal;
       },
       {{"btn_entercavern", true, false, 0}}},
      {"the emerged portal after the descent",
       [] () -> BFOUNDATION& {
         MAPROOM_DESCENT::SetDescentLevel(14, false);
         BFOUNDATION& portal = idle(127);
         portal._lvl.Set(portal._buildingProps->levelCount());
         return portal;
       },
       {{"btn_entercavern", true, false, 0}, {"btn_ascendmonsters", false, false, 1}}},
      {"a decoration under construction",
       [] () -> BFOUNDATION& {
         // The countdown alone marks the building as under construction here; _constructed is
         // still true from idle().
         BFOUNDATION& flag = idle(30);
         flag._countdownBuild.Set(60);
         return flag;
       },
       {{"btn_speedup", true, false, 0}}},
      {"a cannon upgrading",
       [] () -> BFOUNDATION& {
         BFOUNDATION& cannon = idle(20);
         cannon._countdownUpgrade.Set(60);
         return cannon;
       },
       {{"btn_speedup", true, false, 0}, {"btn_stopupgrade", false, false, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh yard, or the mode, stage and yard type set by one would leak into the
    // next. Tearing down first keeps the calls paired with the set-up GoogleTest has already run
    // and the tear-down it will run at the end.
    TearDown();
    SetUp();
    BFOUNDATION& b = c.arrange();
    BUILDINGINFO::Show(b);
    // A failed ASSERT ends the whole test, so the cases after it do not run; a wrong column below
    // only marks its own case.
    ASSERT_TRUE(BUILDINGINFO::isOpen());
    EXPECT_EQ(shown(), c.expected);
  }
}

// If a catalogue edit changes one of these records, this test fails beside the table and shows
// that the data moved rather than the panel's rules.
TEST_F(BuildingInfoTest, TheRecordsTheTableReliesOn) {
  // What the cases above take from the catalogue.
  EXPECT_FALSE(GLOBAL::buildingRecord(17)->canFortify());
  // Of the types checked here only the cannon can fortify, which is why only its column has
  // "btn_fortify".
  EXPECT_TRUE(GLOBAL::buildingRecord(20)->canFortify());
  EXPECT_FALSE(GLOBAL::buildingRecord(1)->canFortify());
  EXPECT_FALSE(GLOBAL::buildingRecord(11)->canFortify());
  EXPECT_FALSE(GLOBAL::buildingRecord(5)->canFortify());
  EXPECT_EQ(*GLOBAL::buildingRecord(17)->type, "wall");
  EXPECT_EQ(*GLOBAL::buildingRecord(1)->type, "resource");
  EXPECT_EQ(*GLOBAL::buildingRecord(30)->type, "decoration");
  // A flag missing from the record counts as false. These types must be movable and allow the info
  // button, or their more and move row would go.
  for (int type : {1, 5, 11, 17, 20}) {
    EXPECT_FALSE(GLOBAL::buildingRecord(type)->isImmobile.value_or(false)) << type;
    EXPECT_FALSE(GLOBAL::buildingRecord(type)->isNoMoreInfoButton.value_or(false)) << type;
  }
}

TEST_F(BuildingInfoTest, ButtonsAreLaidOutInOneColumnWithMoreAndMoveSharingARow) {
  BUILDINGINFO::Show(idle(20));
  const auto& column = BUILDINGINFO::_buttonsMC();
  ASSERT_TRUE(column);
  std::map<std::string, DisplayObjectPtr> byKey;
  for (int i = 0; i < column->numChildren(); ++i) byKey[column->getChildAt(i)->name()] = column->getChildAt(i);
  // Checked before the lookups below, since indexing a map with a missing key would insert a null
  // pointer and the next line would follow it.
  ASSERT_TRUE(byKey.count("btn_upgrade") && byKey.count("btn_more") && byKey.count("btn_move"));
  const auto& upgrade = byKey["btn_upgrade"];
  EXPECT_EQ(upgrade->x(), 6);
  EXPECT_NEAR(upgrade->width(), 110, 0.5);
  // The shared row fills the span of one full button: move covers 6 to 58, more covers 60 to 115,
  // with a gap of 2 between them, against 6 to 116 for upgrade.
  EXPECT_EQ(byKey["btn_more"]->x(), 60);
  EXPECT_NEAR(byKey["btn_more"]->width(), 55, 0.5);
  EXPECT_EQ(byKey["btn_move"]->x(), 6);
  EXPECT_NEAR(byKey["btn_move"]->width(), 52, 0.5);
  EXPECT_EQ(byKey["btn_more"]->y(), byKey["btn_move"]->y());
  // Each row below the last by its height and 2.
  const auto& title = BUILDINGINFO::_mc()->child<TextField>("tName");
  EXPECT_NEAR(column->getChildAt(0)->y(), title->y() + title->height() + 5, 0.01);
  // Stops before the last child, because move sits beside more and would give a step of 0. The
  // step of 32 is a button height of 30 plus the gap of 2.
  for (int i = 1; i < column->numChildren() - 1; ++i)
    EXPECT_NEAR(column->getChildAt(i)->y() - column->getChildAt(i - 1)->y(), 32, 0.01) << i;

  // A stop button is 26 high.
  BUILDINGINFO::Hide();
  BFOUNDATION& upgrading = idle(21);
  upgrading._countdownUpgrade.Set(100);
  BUILDINGINFO::Show(upgrading);
  const auto& speedUp = BUILDINGINFO::_buttonsMC()->getChildAt(0);
  const auto& stop = BUILDINGINFO::_buttonsMC()->getChildAt(1);
  EXPECT_EQ(stop->name(), "btn_stopupgrade");
  ASSERT_EQ(BUILDINGINFO::state().entries.size(), 2u);
  EXPECT_EQ(BUILDINGINFO::state().entries[1].height, 26);
  EXPECT_LT(stop->height(), speedUp->height());
  // The offset comes from the row above, 30 + 2, and not from the stop button's own height, which
  // would give 28.
  EXPECT_NEAR(stop->y() - speedUp->y(), 32, 0.01);
}

TEST_F(BuildingInfoTest, TheBankButtonNamesTheStoredAmount) {
  BFOUNDATION& h = idle(1);
  // Large enough for the number's formatting to matter in the label.
  h._stored.Set(12345);
  BUILDINGINFO::Show(h);
  auto bank = std::dynamic_pointer_cast<Button>(BUILDINGINFO::_buttonsMC()->getChildAt(0));
  ASSERT_TRUE(bank);
  EXPECT_EQ(bank->labelKey(), "btn_bank");
  // The expected text is built through the same lookup as the label, so the test does not depend
  // on the wording of the language in use.
  EXPECT_EQ(bank->labelField()->text(), KEYS::Get("btn_bank", value::Json{{"v1", GLOBAL::FormatNumber(12345)}}));
}

// The status line's numbers, with the runtime's rule for what cannot be a number.
TEST_F(BuildingInfoTest, HarvesterRatesAndTheirZeroCases) {
  struct Case {
    const char* name;
    int cycle, produce, capacity, stored;
    double overdrivePower;
    BUILDINGINFO::Production expected;
  };
  // The plain row: 3 every 10 seconds is 18 a minute, the missing 900 take 50 minutes or 3000
  // seconds, and 100 of 1000 is 10 percent. Overdrive 2 makes it 36 a minute and 1500 seconds. A
  // cycle of 600 gives 0.3 a minute, cut to 0, and then no time either. Holding 30 with a capacity
  // of 0 leaves -30 to fill, which at 18 a minute is -100 seconds.
  const Case cases[] = {
      {"plain", 10, 3, 1000, 100, 0, {18, 3000, 10}},
      {"overdrive doubles the rate", 10, 3, 1000, 100, 2, {36, 1500, 10}},
      {"a cycle time of 0", 0, 3, 1000, 100, 0, {0, 0, 10}},
      {"a rate cut to 0", 600, 3, 1000, 100, 0, {0, 0, 10}},
      {"a capacity of 0, empty", 10, 3, 0, 0, 0, {18, 0, 0}},
      {"a capacity of 0, holding some", 10, 3, 0, 30, 0, {18, -100, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BFOUNDATION& h = idle(1);
    // A copy, so the edits below do not reach the shared catalogue record that other buildings of
    // the type use.
    catalogue::BuildingProps props = *h._buildingProps;
    props.cycleTime = catalogue::IntList{c.cycle};
    props.produce = catalogue::IntList{c.produce};
    props.capacity = catalogue::IntList{c.capacity};
    h._buildingProps = &props;
    h._stored.Set(c.stored);
    GLOBAL::_harvesterOverdrivePower().Set(c.overdrivePower);
    // There is no fresh set-up between these rows, so a row without power also resets the end time
    // to 0 and an earlier overdrive cannot carry over.
    GLOBAL::_harvesterOverdrive() = c.overdrivePower > 0 ? GLOBAL::Timestamp() + 60 : 0;
    const auto made = BUILDINGINFO::HarvesterProduction(h);
    EXPECT_EQ(made.perMinute, c.expected.perMinute);
    EXPECT_EQ(made.secondsToFull, c.expected.secondsToFull);
    EXPECT_EQ(made.percent, c.expected.percent);
    // The record is put back before the local copy goes out of scope; the harvester stays in the
    // yard and would otherwise hold a dangling pointer.
    h._buildingProps = GLOBAL::buildingRecord(1);
  }
}

TEST_F(BuildingInfoTest, StatusLines) {
  BFOUNDATION& h = idle(1);
  // Producing: the resource, the time until full and the share.
  catalogue::BuildingProps props = *h._buildingProps;
  // The same numbers as the plain row of the rates test, hence 3000 seconds and 10 percent in the
  // expected line.
  props.cycleTime = catalogue::IntList{10};
  props.produce = catalogue::IntList{3};
  props.capacity = catalogue::IntList{1000};
  h._buildingProps = &props;
  h._stored.Set(100);
  h._producing = true;
  // The names are themselves keys, so the expected line looks the first one up before putting it
  // into the text.
  GLOBAL::_resourceNames() = {"#r_twigs#", "#r_pebbles#", "#r_putty#", "#r_goo#"};
  EXPECT_EQ(BUILDINGINFO::StatusText(h),
            KEYS::Get("ui_producing",
                      value::Json{{"v1", KEYS::Get("#r_twigs#")}, {"v2", GLOBAL::ToTime(3000, true)}, {"v3", 10}}));
  // The line follows the producing flag and not the amount: the harvester holds only 100 of 1000
  // and still reads as full.
  h._producing = false;
  EXPECT_EQ(BUILDINGINFO::StatusText(h), KEYS::Get("ui_buildingfull"));
  BASE::yardType() = EnumYardType::OUTPOST;
  EXPECT_EQ(BUILDINGINFO::StatusText(h), KEYS::Get("harvester_autobank_msg"));
  BASE::yardType() = EnumYardType::MAIN_YARD;
  // Must happen within the test body, because the local record is destroyed before TearDown clears
  // the yard.
  h._buildingProps = GLOBAL::buildingRecord(1);

  // Repairing: the time left at ceil(max / min(repair time, 3600)) a second.
  BFOUNDATION& cannon = idle(20);
  catalogue::BuildingProps cannonProps = *cannon._buildingProps;
  // Above the cap of 3600, so the cap decides the rate. With a maximum of 7200, say, the rate is 2
  // a second and the missing 1000 take 500 seconds; without the cap it would be 1 a second and
  // 1000 seconds.
  cannonProps.repairTime = catalogue::IntList{7200};
  cannon._buildingProps = &cannonProps;
  const double max = cannon.maxHealth();
  cannon.health = max - 1000;
  EXPECT_EQ(BUILDINGINFO::StatusText(cannon), "") << "damaged, not repairing";
  cannon._repairing = 1;
  const double rate = std::ceil(max / 3600);
  EXPECT_EQ(BUILDINGINFO::StatusText(cannon),
            KEYS::Get("ui_repairing", value::Json{{"v1", GLOBAL::ToTime(std::trunc(1000 / rate), true)}}));
  // A repair time of 0 gives no rate and no time left.
  cannonProps.repairTime = catalogue::IntList{0};
  // The cannon still points at the local record, so changing that record in place is enough for
  // the next status text to see it.
  EXPECT_EQ(BUILDINGINFO::StatusText(cannon), KEYS::Get("ui_repairing", value::Json{{"v1", GLOBAL::ToTime(0, true)}}));
  cannon.health = max;
  cannon._repairing = 0;
  cannon._buildingProps = GLOBAL::buildingRecord(20);

  // A maximum health of 0: nothing to repair at any rate.
  BFOUNDATION& empty = idle(20);
  // Health below the maximum leaves 10 missing while the rate is ceil(0) = 0. Dividing by it has
  // no finite result, and the expected time is 0.
  empty.maxHealth = 0;
  empty.health = -10;
  EXPECT_EQ(empty.getEstimatedRepairTimeRemaining(), 0);

  // Countdowns.
  BFOUNDATION& building = idle(21);
  building._countdownBuild.Set(90);
  EXPECT_EQ(BUILDINGINFO::StatusText(building), KEYS::Get("ui_building", value::Json{{"v1", GLOBAL::ToTime(90, true)}}));
  // Cleared so that the fortify countdown is the only one running.
  building._countdownBuild.Set(0);
  building._countdownFortify.Set(30);
  EXPECT_EQ(BUILDINGINFO::StatusText(building), KEYS::Get("ui_fortifying", value::Json{{"v1", GLOBAL::ToTime(30, true)}}));
}

TEST_F(BuildingInfoTest, TheStatusSitsOnTheSideWithRoomAndTheBackgroundTakesItsHeight) {
  BFOUNDATION& upgrading = idle(20);
  upgrading._countdownUpgrade.Set(600);
  struct Case {
    double pointerX;
    int frame;
    const char* field;
  };
  // A pointer on the left opens the panel on the left with its text on the right, frame 2; a
  // pointer on the right gives the mirrored frame 3.
  for (const Case& c : {Case{100, 2, "tInfoRight"}, Case{700, 3, "tInfoLeft"}}) {
    SCOPED_TRACE(c.field);
    GLOBAL::stage()->injectMouseMove(c.pointerX, 300);
    BUILDINGINFO::Show(upgrading);
    const auto& panel = BUILDINGINFO::_mc();
    // The side is judged by where the panel lands on the stage, ground offset included, with 500
    // as the dividing line.
    EXPECT_EQ(MAP::_GROUND()->x() + panel->x() < 500, c.frame == 2);
    EXPECT_EQ(panel->currentFrame(), c.frame);
    const auto field = panel->child<TextField>(c.field);
    EXPECT_TRUE(field->visible());
    EXPECT_EQ(field->text(), BUILDINGINFO::StatusText(upgrading));
    const double bg = panel->child<DisplayObject>("mcBG")->height();
    // The background is at least the text's height plus 10, and the text is centred in it; the
    // half unit allows for rounding in the measured heights.
    EXPECT_GE(bg, field->height() + 10 - 0.5);
    EXPECT_NEAR(field->y(), (bg - field->height()) / 2, 0.5);
    // Closed between the two cases because the panel picks its place when it opens.
    BUILDINGINFO::Hide();
  }
}

TEST_F(BuildingInfoTest, ThePointerLeavingTheBoxCloses) {
  struct Case {
    const char* name;
    double dx, dy;  // from the panel's origin, in its coordinates
    bool stays;
  };
  // The box runs from -30 to 150 across and from -50 to 20 below the background's bottom edge. The
  // rows at exactly 150 and -50 show that the limits themselves still count as inside.
  const Case cases[] = {
      {"inside", 50, 20, true},          {"right of 150", 151, 20, false}, {"at 150", 150, 20, true},
      {"left of -30", -31, 20, false},   {"above -50", 50, -51, false},    {"at -50", 50, -50, true},
      {"below the background + 20", 50, 1e9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UI2::_showBottom() = true;
    BFOUNDATION& b = idle(20);
    // Opened by selecting rather than through Show, so that there is a selection for the closing
    // to clear.
    BASE::BuildingSelect(b);
    ASSERT_TRUE(BUILDINGINFO::isOpen());
    const auto panel = BUILDINGINFO::_mc();
    const double bottom = panel->child<DisplayObject>("mcBG")->height() + 20;
    // The background's height is known only once the panel is open, so 1e9 in the table stands for
    // one past the lower limit and is replaced here.
    const Point local{c.dx, c.dy > 1e8 ? bottom + 1 : c.dy};
    const Point global = panel->localToGlobal(local);
    GLOBAL::stage()->injectMouseMove(global.x, global.y);
    // Moving the pointer is not enough for this check; the frame step gives the panel its chance
    // to notice and close.
    GLOBAL::stage()->enterFrame();
    EXPECT_EQ(BUILDINGINFO::isOpen(), c.stays);
    EXPECT_EQ(GLOBAL::_selectedBuilding() == &b, c.stays) << "closing deselects";
    // The rows that stay open would otherwise hand an open panel and a selection to the next row.
    BASE::BuildingDeselect();
  }
}

TEST_F(BuildingInfoTest, HidingKeepsTheSelectionWhileAWindowActsOnIt) {
  UI2::_showBottom() = true;
  BFOUNDATION& b = idle(20);
  BASE::BuildingSelect(b);
  // Only the flag is set; no store window is opened. Hide must still close the panel but leave the
  // selection for the store to work on.
  STORE::_open() = true;
  BUILDINGINFO::Hide();
  EXPECT_FALSE(BUILDINGINFO::isOpen());
  EXPECT_EQ(GLOBAL::_selectedBuilding(), &b) << "the store speeds up the selected building";
  STORE::_open() = false;
  // Selected again, because the first Hide has already closed the panel and the second needs one
  // to close.
  BASE::BuildingSelect(b);
  BUILDINGINFO::Hide();
  EXPECT_EQ(GLOBAL::_selectedBuilding(), nullptr);
}

TEST_F(BuildingInfoTest, APressActsOnPointerDownAndAlwaysCloses) {
  UI2::_showBottom() = true;
  BASE::yardType() = EnumYardType::OUTPOST;
  BFOUNDATION& h = idle(1);
  BASE::BuildingSelect(h);
  auto disabled = std::dynamic_pointer_cast<Button>(BUILDINGINFO::_buttonsMC()->getChildAt(0));
  ASSERT_TRUE(disabled && disabled->labelKey() == "btn_bank_disabled");
  MouseEvent down(events::kMouseDown);
  // Only a mouse-down is sent, with no release or click after it, so the handler must act on the
  // press itself.
  disabled->dispatchEvent(down);
  EXPECT_FALSE(BUILDINGINFO::isOpen()) << "the disabled bank button only closes the panel";

  // The speed-up of a harvester opens the store's overdrive page.
  BASE::yardType() = EnumYardType::MAIN_YARD;
  withStore();
  BASE::BuildingSelect(h);
  // Holds its own reference to the button, so it outlives the closing of the panel that its press
  // sets off.
  std::shared_ptr<Button> speedUp;
  for (int i = 0; i < BUILDINGINFO::_buttonsMC()->numChildren(); ++i)
    if (auto b = std::dynamic_pointer_cast<Button>(BUILDINGINFO::_buttonsMC()->getChildAt(i)); b->labelKey() == "btn_speedup")
      speedUp = b;
  ASSERT_TRUE(speedUp);
  MouseEvent press(events::kMouseDown);
  speedUp->dispatchEvent(press);
  EXPECT_FALSE(BUILDINGINFO::isOpen());
  // Exactly one opening also proves that the press on the disabled bank button above did not open
  // the store.
  ASSERT_EQ(STORE::state().opened.size(), 1u);
  EXPECT_EQ(STORE::state().opened[0].tab, 3);
  EXPECT_EQ(STORE::state().opened[0].codes, std::vector<std::string>{"POD"});
}

// Each listed button's press does its key's action, then the panel closes.
TEST_F(BuildingInfoTest, EachPressRunsItsKeysAction) {
  // An ASSERT in these helpers returns only from the helper: it skips the rest of its checks, and
  // the case loop goes on.
  auto opened = [](int tab, double page, std::vector<std::string> codes) {
    const auto& all = STORE::state().opened;
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].tab, tab);
    EXPECT_EQ(all[0].page, page);
    EXPECT_EQ(all[0].codes, codes);
  };
  auto options = [](const std::string& mode, BFOUNDATION& b) {
    ASSERT_TRUE(BUILDINGOPTIONS::_open());
    EXPECT_EQ(BUILDINGOPTIONS::_building(), &b);
    ASSERT_TRUE(BUILDINGOPTIONS::_do());
    EXPECT_EQ(BUILDINGOPTIONS::_do()->mode(), mode);
  };
  struct Case {
    const char* name;
    std::function<BFOUNDATION&()> arrange;
    const char* key;
    // Runs after the press, when the panel has already closed, and looks at what the action left
    // behind.
    std::function<void(BFOUNDATION&)> check;
  };
  const std::vector<Case> cases = {
      {"upgrade", [] () -> BFOUNDATION& { return idle(20); }, "btn_upgrade",
       [&](BFOUNDATION& b) { options("upgrade", b); }},
      {"the town hall's upgrade asks the page's offer first", [] () -> BFOUNDATION& { return idle(14, 2); },
       "btn_upgrade",
       [&](BFOUNDATION& b) {
         EXPECT_FALSE(BUY::state().ncpTimeout.alive()) << "a player the login named no candidate is not offered";
         options("upgrade", b);
       }},
      {"fortify", [] () -> BFOUNDATION& { return idle(20); }, "btn_fortify",
       [&](BFOUNDATION& b) { options("fortify", b); }},
      {"more", [] () -> BFOUNDATION& { return idle(20); }, "btn_more", [&](BFOUNDATION& b) { options("more", b); }},
      {"move", [] () -> BFOUNDATION& { return idle(20); }, "btn_move",
       [](BFOUNDATION& b) { EXPECT_TRUE(b._moving); }},
      {"repair", [] () -> BFOUNDATION& {
         // Damaged but not repairing gives "btn_repair"; the next case needs a repair already
         // running and a second damaged building to get "btn_repairall".
         BFOUNDATION& b = idle(20);
         damage(b);
         return b;
       }, "btn_repair", [](BFOUNDATION& b) { EXPECT_TRUE(b._repairing); }},
      {"repair all", [] () -> BFOUNDATION& {
         withStore();
         damage(idle(21));
         BFOUNDATION& b = idle(20);
         damage(b);
         b._repairing = 1;
         return b;
       }, "btn_repairall", [&](BFOUNDATION&) { opened(3, 1, {"FIX"}); }},
      {"the speed-up of a job", [] () -> BFOUNDATION& {
         // A running job is sped up through the store's speed-up list, whereas the idle hatchery
         // in the next case opens a store page instead.
         BFOUNDATION& b = idle(20);
         b._countdownUpgrade.Set(600);
         return b;
       }, "btn_speedup",
       [](BFOUNDATION&) { EXPECT_EQ(STORE::state().speedUps, std::vector<std::string>{"SP4"}); }},
      {"the hatchery's speed-up is the overdrive", [] () -> BFOUNDATION& {
         withStore();
         return idle(13);
       }, "btn_speedup",
       [&](BFOUNDATION&) { opened(3, 1, {"HOD", "HOD2", "HOD3"}); }},
      {"the walls' store page", [] () -> BFOUNDATION& {
         withStore();
         return idle(17);
       }, "btn_upgradeall",
       [&](BFOUNDATION&) { opened(1, 0, {"BLK2", "BLK3", "BLK4", "BLK5"}); }},
      {"the realm's walls", [] () -> BFOUNDATION& {
         BASE::yardType() = EnumYardType::ASHDEEP_YARD;
         return idle(17);
       }, "btn_upgradeall", [&](BFOUNDATION&) { opened(1, 0, {"BLK2I", "BLK3I"}); }},
      {"the store", [] () -> BFOUNDATION& {
         withStore();
         return *GLOBAL::_bStore();
       }, "btn_openstore",
       [&](BFOUNDATION&) { opened(1, 0, {}); }},
      {"the planner", [] () -> BFOUNDATION& { return idle(10); }, "btn_yardplanner",
       [](BFOUNDATION&) {
         EXPECT_TRUE(PLANNER::isOpen());
         // The windows opened by these cases are closed again here, so they do not stay up behind
         // the cases that follow.
         PLANNER::Hide();
       }},
      {"the radio", [] () -> BFOUNDATION& { return idle(113); }, "btn_openradio",
       [](BFOUNDATION&) {
         EXPECT_TRUE(RADIO::_open());
         RADIO::Hide();
       }},
      {"the champion cage", [] () -> BFOUNDATION& { return idle(114); }, "btn_opencage",
       [](BFOUNDATION&) {
         EXPECT_TRUE(CHAMPIONCAGE::_open());
         CHAMPIONCAGE::Hide();
       }},
      {"the champion chamber", [] () -> BFOUNDATION& {
         // Casting to a reference throws if type 119 stops producing a CHAMPIONCHAMBER, so the
         // case fails instead of using a null pointer.
         auto& chamber = dynamic_cast<CHAMPIONCHAMBER&>(idle(119));
         GLOBAL::_bChamber() = &chamber;
         chamber._frozen.push_back(std::make_shared<GuardianRecord>(2, GuardianRecord::k_CHAMPION_STATUS_FROZEN));
         chamber._frozen.back()->l.Set(1);
         return chamber;
       }, "btn_openchamber", [](BFOUNDATION&) {
         EXPECT_TRUE(CHAMPIONCHAMBER::_open());
         CHAMPIONCHAMBER::Hide();
       }},
      {"the relocation on the third-generation map", [] () -> BFOUNDATION& {
         MapRoomManager::instance().setMapRoomVersion(3);
         return idle(14);
       }, "btn_relocateYard", [](BFOUNDATION&) {
         EXPECT_TRUE(MapRoom3RelocatePopup::instance().m_IsShowing);
         MapRoom3RelocatePopup::instance().Hide();
       }},
      {"the portal", [] () -> BFOUNDATION& {
         BFOUNDATION& portal = idle(127);
         portal._lvl.Set(portal._buildingProps->levelCount());
         GLOBAL::_flags() = value::Json{{"ashdeep", 1}};
         return portal;
       }, "btn_entercavern", [](BFOUNDATION&) { EXPECT_TRUE(MAPROOM_DESCENT::loadThenShow()); }},
      {"the player's own sent building", [] () -> BFOUNDATION& {
         // View mode offers the edit button on the player's own sent building too, not just help
         // mode.
         GLOBAL::setMode("view");
         BFOUNDATION& b = idle(20);
         b._senderid = LOGIN::_playerID() = 77;
         return b;
       }, "btn_editmessage", [](BFOUNDATION& b) {
         const auto& w = SIGNS::state().mc;
         ASSERT_TRUE(w);
         EXPECT_EQ(w->_mode, "edit");
         EXPECT_EQ(w->_sign, &b);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    BFOUNDATION& b = c.arrange();
    BUILDINGINFO::Show(b);
    std::shared_ptr<Button> button;
    const auto& column = BUILDINGINFO::_buttonsMC();
    // The null check on the column sits in the loop condition, so a building without buttons ends
    // at the ASSERT below with the key in its message.
    for (int i = 0; column && i < column->numChildren(); ++i)
      if (auto one = std::dynamic_pointer_cast<Button>(column->getChildAt(i)); one && one->labelKey() == c.key)
        button = one;
    ASSERT_TRUE(button) << c.key << " is listed";
    MouseEvent down(events::kMouseDown);
    button->dispatchEvent(down);
    EXPECT_FALSE(BUILDINGINFO::isOpen());
    c.check(b);
    // Done for every case, so the options window opened by upgrade, fortify and more needs no
    // clean-up in their own checks.
    BUILDINGOPTIONS::Hide();
  }
}

TEST_F(BuildingInfoTest, BankAllBanksOnlyIdleWholeHarvesters) {
  BASE::CalcResources();
  // Zeroed after the recalculation, so the total at the end is exactly what was banked.
  BASE::_resources().amount(1).Set(0);
  auto harvester = [](std::int64_t stored) -> BFOUNDATION& {
    BFOUNDATION& h = idle(1);
    h._stored.Set(stored);
    return h;
  };
  BFOUNDATION& idleOne = harvester(100);
  BFOUNDATION& upgrading = harvester(200);
  upgrading._countdownUpgrade.Set(600);
  BFOUNDATION& damaged = harvester(300);
  damage(damaged);
  BFOUNDATION& other = harvester(400);
  BUILDINGINFO::Show(idleOne);
  // The action is called by key, without looking for a button. It reaches beyond the building on
  // show: the two idle harvesters bank 100 + 400 = 500, while the upgrading one keeps 200 and the
  // damaged one 300.
  BUILDINGINFO::Press("btn_bankall");
  EXPECT_EQ(idleOne._stored.Get(), 0);
  EXPECT_EQ(other._stored.Get(), 0);
  EXPECT_EQ(upgrading._stored.Get(), 200);
  EXPECT_EQ(damaged._stored.Get(), 300);
  EXPECT_EQ(BASE::_resources().get(1), 500);
  EXPECT_FALSE(SALESPECIALSPOPUP::_alreadyDone()) << "a yard below level 26 leaves the sale check for later";
  EXPECT_FALSE(BUILDINGINFO::isOpen());
}

TEST_F(BuildingInfoTest, TheTitleNamesTheLevelAndTheFortification) {
  BFOUNDATION& cannon = idle(20, 2);
  // The level line appears only if the record has no list of level names, so this guards the
  // premise of the test.
  ASSERT_FALSE(cannon._buildingProps->names && cannon._buildingProps->names->size() > 1);
  cannon._fortification.Set(1);
  BUILDINGINFO::Show(cannon);
  const std::string title = BUILDINGINFO::_mc()->child<TextField>("tName")->text();
  // Searched for within the title, so the text around the two parts may change freely.
  EXPECT_NE(title.find(KEYS::Get("bdg_infopop_levelnum", value::Json{{"v1", 2}})), std::string::npos) << title;
  EXPECT_NE(title.find(KEYS::Get("bdg_fortified_level", value::Json{{"v1", 1}})), std::string::npos) << title;
}

TEST_F(BuildingInfoTest, TheTitleTakesTheLevelsNameAndTheTowersBoost) {
  // Reads the field anew on each call, because the panel is closed and reopened between checks.
  auto title = [] { return BUILDINGINFO::_mc()->child<TextField>("tName")->text(); };
  const std::string boost = KEYS::Get("bdg_25%boost");

  // A record with a name per level names the level in place of the level line.
  BFOUNDATION& cannon = idle(20, 2);
  ASSERT_EQ(cannon._class, "tower");
  catalogue::BuildingProps named = *cannon._buildingProps;
  // One name per level, so level 2 takes the second entry. Any existing keys would do here; these
  // only need to resolve to different texts.
  named.names = catalogue::TextList{"bdg_infopop_levelnum", "btn_upgrade"};
  cannon._buildingProps = &named;
  BUILDINGINFO::Show(cannon);
  EXPECT_NE(title().find(KEYS::Get("btn_upgrade")), std::string::npos) << title();
  // The building's own name is gone as well; the level's name stands alone.
  EXPECT_EQ(title().find(KEYS::Get(named.name)), std::string::npos) << title();
  EXPECT_EQ(title().find(boost), std::string::npos) << "no overdrive running";
  BUILDINGINFO::Hide();
  cannon._buildingProps = GLOBAL::buildingRecord(20);

  // The tower overdrive while it runs, except on a tower being upgraded.
  GLOBAL::_towerOverdrive().Set(static_cast<double>(GLOBAL::Timestamp() + 60));
  BUILDINGINFO::Show(cannon);
  EXPECT_NE(title().find(boost), std::string::npos) << title();
  BUILDINGINFO::Hide();
  cannon._countdownUpgrade.Set(60);
  BUILDINGINFO::Show(cannon);
  EXPECT_EQ(title().find(boost), std::string::npos) << title();
  BUILDINGINFO::Hide();
  cannon._countdownUpgrade.Set(0);
  // An end time one second in the past: the value is still set, so only the comparison with the
  // current time can drop the boost.
  GLOBAL::_towerOverdrive().Set(static_cast<double>(GLOBAL::Timestamp() - 1));
  BUILDINGINFO::Show(cannon);
  EXPECT_EQ(title().find(boost), std::string::npos) << "the overdrive has ended";
}

// Zoomed out, the ground is drawn at half size: the panel doubles so it keeps its size on
// screen, and still stands 60 left of the click point with its first row 15 above it.
TEST_F(BuildingInfoTest, ZoomedOutThePanelKeepsItsScreenSize) {
  for (bool zoomed : {false, true}) {
    SCOPED_TRACE(zoomed ? "zoomed out" : "full size");
    GLOBAL::_zoomed() = zoomed;
    // The flag and the ground's scale are set by hand and have to agree, as the panel's doubling
    // is meant to cancel the halved ground.
    MAP::_GROUND()->setScale(zoomed ? 0.5 : 1);
    GLOBAL::stage()->injectMouseMove(300, 200);
    BUILDINGINFO::Show(idle(20));
    const auto& panel = BUILDINGINFO::_mc();
    EXPECT_EQ(panel->scaleX(), zoomed ? 2 : 1);
    const Point click = BUILDINGINFO::state()._clickPoint;
    EXPECT_EQ(panel->x(), std::trunc(click.x - 60));
    const auto& first = BUILDINGINFO::_buttonsMC()->getChildAt(0);
    // The row's y is in the panel's own units, so it is multiplied by the panel's scale before
    // being compared with the click point on the ground.
    EXPECT_NEAR(panel->y() + first->y() * panel->scaleY(), click.y - 15, 0.01);
    // Measured on the stage, where both scales apply: 110 × 2 × 0.5 is again 110.
    const Rect onScreen = first->getBounds(GLOBAL::stage().get());
    EXPECT_NEAR(onScreen.width, 110, 0.5) << "the same width on screen";
    BUILDINGINFO::Hide();
  }
}

// Later refreshes follow the building's state but keep the panel where it opened.
TEST_F(BuildingInfoTest, ARefreshRebuildsTheColumnInPlace) {
  BFOUNDATION& cannon = idle(20);
  cannon._countdownUpgrade.Set(600);
  GLOBAL::stage()->injectMouseMove(300, 200);
  BUILDINGINFO::Show(cannon);
  // The numbers are copied, so the later comparison is with the opening position and not with the
  // live panel.
  const Point at{BUILDINGINFO::_mc()->x(), BUILDINGINFO::_mc()->y()};
  // A copy of the pointer keeps the old column alive after the refresh, so it can be compared with
  // the new one and asked for its parent.
  const auto before = BUILDINGINFO::_buttonsMC();
  ASSERT_EQ(shown().front().key, "btn_speedup");
  EXPECT_NE(BUILDINGINFO::_mc()->child<TextField>("tInfoRight")->text(), "");

  cannon._countdownUpgrade.Set(0);
  // Far from the opening point, so a refresh that placed the panel by the pointer again would move
  // it and fail the two checks below.
  GLOBAL::stage()->injectMouseMove(500, 400);
  BUILDINGINFO::Update();
  EXPECT_EQ(BUILDINGINFO::_mc()->x(), at.x);
  EXPECT_EQ(BUILDINGINFO::_mc()->y(), at.y);
  EXPECT_NE(BUILDINGINFO::_buttonsMC(), before);
  EXPECT_EQ(before->parent(), nullptr) << "the old column is gone";
  ASSERT_FALSE(shown().empty());
  EXPECT_EQ(shown().front().key, "btn_upgrade");
}

}  // namespace
}  // namespace qf::test
