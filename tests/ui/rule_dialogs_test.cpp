// The once-per-player rule dialogs on their own: the requirement kinds, the core rule, what a
// dialog's showing and ending change, the saved value read and written back, and how the
// popup queue waits on a dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/english.hpp"
#include "support/popups.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "ui/Button.hpp"
#include "ui/NewPopupSystem.hpp"
#include "ui/POPUPS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/PopupMigrate.hpp"
#include "support/whole_texts.hpp"
#include "buildings/BuildingClasses.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "ui/ui_fixture.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using value::Json;
using Definition = NewPopupSystem::DialogDefinition;
using Requirement = NewPopupSystem::Requirement;

constexpr std::int64_t kNow = 1'000'000;

class RuleDialogsTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The common ground for a dialog to show: a known time, build mode and a main yard. A test
    // then changes just the one thing it is about.
    GLOBAL::t() = kNow;
    GLOBAL::setMode("build");
    BASE::yardType() = EnumYardType::MAIN_YARD;
  }
  void TearDown() override {
    // Tests point this at a BFOUNDATION on their own stack, which is gone once the body returns.
    // It is cleared first so that the base TearDown does not meet the dead pointer.
    GLOBAL::_bTownhall() = nullptr;
    UiTest::TearDown();
  }
  static NewPopupSystem& rules() { return NewPopupSystem::instance(); }

  // A dialog "d" of one set that records each showing.
  Definition dialog(std::vector<Requirement> set, const std::string& id = "d") {
    Definition d;
    d.id = id;
    d.displayFn = [this](const std::string& shownId) { shown.push_back(shownId); };
    // The requirements are a list of sets: all members of one set must hold, and any one set is
    // enough. This makes a list of one.
    d.requirements = {std::move(set)};
    return d;
  }
  // Sets the dialog table up from a saved value and checks once.
  bool showsWith(const std::vector<Definition>& table, const Json& saved = nullptr, bool startup = true) {
    // Setup replaces the table and the saved states, so each call starts from its own saved value.
    // It leaves the flag for a dialog shown in this session alone, which the session cases rely
    // on.
    rules().Setup(saved, table);
    return rules().CheckAll(startup);
  }
  static DisplayObjectPtr named(const std::string& name) {
    return test::drawnWindow(name);
  }

  std::vector<std::string> shown;
};

TEST_F(RuleDialogsTest, EveryKindOfTheDialogTableIsKnown) {
  const std::vector<std::string>& known = NewPopupSystem::kinds();
  // Walks the game's real table, so a new dialog with a misspelt kind fails here with its id and
  // not when a player loads.
  for (const Definition& d : NewPopupSystem::createPopupData())
    for (const auto& set : d.requirements)
      for (const Requirement& r : set)
        EXPECT_NE(std::find(known.begin(), known.end(), r.kind), known.end()) << d.id << " uses " << r.kind;
  EXPECT_NO_THROW(rules().Setup(nullptr));
  // With nothing saved, the real table gives one set, that of the map room offer.
  EXPECT_EQ(rules().requirements().size(), 1u);
  EXPECT_EQ(rules().requirements()[0].id, "mr2_reminder2");
}

TEST_F(RuleDialogsTest, AnUnknownKindStopsTheSetup) {
  try {
    // A requirement is a kind, a value and a function, which is left empty for the kinds that do
    // not use one.
    rules().Setup(nullptr, {dialog({{"maxTownHallLevel", 3, {}}})});
    // Reached only if Setup did not throw. FAIL returns from the test and throws nothing, so the
    // catch below does not see it.
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Requirement id \"maxTownHallLevel\" not found");
  }
}

// Each kind against the scene that makes it pass or fail.
TEST_F(RuleDialogsTest, RequirementKinds) {
  struct Case {
    const char* name;
    Requirement requirement;
    // Runs before Setup and puts the globals in place; saved then goes through Setup. A
    // requirement may read either.
    std::function<void()> scene;
    Json saved;
    bool shows;
  };
  // Declared ahead of the cases because the scenes keep its address and run in the loop below.
  BFOUNDATION hall;
  auto hallAt = [&hall](int level) {
    return [&hall, level] {
      hall._lvl.Set(level);
      GLOBAL::_bTownhall() = &hall;
    };
  };
  auto mapVersion = [](int v) { return [v] { MapRoomManager::instance().setMapRoomVersion(v); }; };
  // With kNow at 1,000,000, 100 seconds ago is a lastDialog of 999,900.
  auto lastDialogAgo = [](std::int64_t s) { return Json{{"lastDialog", kNow - s}}; };
  // Five days ago is 1,000,000 - 432,000 = 568,000. The count is 0, because a confirmed dialog
  // would get no set and never reach the time check.
  auto shownAgo = [](std::int64_t s) {
    return Json{{"popupStates", {{"d", {{"count", 0}, {"shown", kNow - s}}}}}};
  };
  auto nothing = [] {};
  auto sessionShown = [] { NewPopupSystem::instance()._dialogShownInSession = true; };
  // The minimum times include their limit: 100 seconds ago passes a minimum of 100, and 99 does
  // not. For maxMapRoomLevel 1, map versions 1 and 3 pass and 2 fails, so the check is not a plain
  // comparison of version and value. With no town hall, minTownHallLevel fails.
  const std::vector<Case> cases = {
      {"dialogs: the value has passed",
       {"minTimeBetweenDialogs", 100, {}},
       nothing,
       lastDialogAgo(100),
       true},
      {"dialogs: not yet", {"minTimeBetweenDialogs", 100, {}}, nothing, lastDialogAgo(99), false},
      {"session: none shown yet",
       {"minSessionTimeBetweenDialogs", 100, {}},
       nothing,
       lastDialogAgo(500),
       false},
      {"session: one shown",
       {"minSessionTimeBetweenDialogs", 100, {}},
       sessionShown,
       lastDialogAgo(500),
       true},
      {"session: one shown, too soon",
       {"minSessionTimeBetweenDialogs", 100, {}},
       sessionShown,
       lastDialogAgo(50),
       false},
      {"yard type: main", {"yardType", 0, {}}, nothing, nullptr, true},
      {"yard type: an outpost",
       {"yardType", 0, {}},
       [] { BASE::yardType() = EnumYardType::OUTPOST; },
       nullptr,
       false},
      {"map 1 below 2: first generation", {"maxMapRoomLevel", 1, {}}, mapVersion(1), nullptr, true},
      {"map 1 below 2: second generation", {"maxMapRoomLevel", 1, {}}, mapVersion(2), nullptr, false},
      {"map 1 below 2: third generation", {"maxMapRoomLevel", 1, {}}, mapVersion(3), nullptr, true},
      {"map 2: second generation", {"maxMapRoomLevel", 2, {}}, mapVersion(2), nullptr, true},
      {"town hall: none", {"minTownHallLevel", 6, {}}, nothing, nullptr, false},
      {"town hall: level 5", {"minTownHallLevel", 6, {}}, hallAt(5), nullptr, false},
      {"town hall: level 6", {"minTownHallLevel", 6, {}}, hallAt(6), nullptr, true},
      {"displays: never shown", {"minTimeBetweenDisplays", 432000, {}}, nothing, nullptr, true},
      {"displays: a state never shown",
       {"minTimeBetweenDisplays", 432000, {}},
       nothing,
       Json{{"popupStates", {{"d", {{"count", 0}, {"shown", nullptr}}}}}},
       true},
      {"displays: shown 5 days ago", {"minTimeBetweenDisplays", 432000, {}}, nothing, shownAgo(432000), true},
      {"displays: shown a second less",
       {"minTimeBetweenDisplays", 432000, {}},
       nothing,
       shownAgo(431999),
       false},
      {"never", {"never", 0, {}}, nothing, nullptr, false},
      {"function: true",
       {"requirementsFn", 0, [](const std::string& id) { return id == "d"; }},
       nothing,
       nullptr,
       true},
      {"function: false",
       {"requirementsFn", 0, [](const std::string&) { return false; }},
       nothing,
       nullptr,
       false},
  };
  for (const Case& c : cases) {
    // Scenes change globals and do not put them back, so each case starts from the defaults again.
    GLOBAL::_bTownhall() = nullptr;
    BASE::yardType() = EnumYardType::MAIN_YARD;
    MapRoomManager::instance().setMapRoomVersion(1);
    // A dialog shown in an earlier case sets this flag. Left on, it would let the case with none
    // shown yet pass its 500 seconds and show.
    rules()._dialogShownInSession = false;
    c.scene();
    EXPECT_EQ(showsWith({dialog({c.requirement})}, c.saved), c.shows) << c.name;
    // The return value and the display function must agree: one run when the dialog shows, none
    // when it does not.
    EXPECT_EQ(shown.size(), c.shows ? 1u : 0u) << c.name;
    shown.clear();
  }
}

TEST_F(RuleDialogsTest, ASetHoldsOnlyWhenAllItsRequirementsDo) {
  BFOUNDATION hall;
  hall._lvl.Set(6);
  GLOBAL::_bTownhall() = &hall;
  // The town hall part holds, so it is "never" alone that makes the set fail.
  EXPECT_FALSE(showsWith({dialog({{"minTownHallLevel", 6, {}}, {"never", 0, {}}})}));
  // Any one set is enough.
  Definition two = dialog({{"never", 0, {}}});
  two.requirements.push_back({{"minTownHallLevel", 6, {}}});
  EXPECT_TRUE(showsWith({two}));
}

TEST_F(RuleDialogsTest, NothingShowsOverAQueuedWindowOrOutsideBuildMode) {
  POPUPS::Push(named("open"));
  ASSERT_TRUE(POPUPS::_open());
  // An empty set has nothing to fail, so only the rule common to all dialogs can stop this one.
  EXPECT_FALSE(showsWith({dialog({})}));
  // Closes the window before the modes are tried, or the open queue would give false for every
  // mode.
  POPUPS::Next();
  for (const char* mode : {"view", "attack", "help"}) {
    GLOBAL::setMode(mode);
    EXPECT_FALSE(showsWith({dialog({})})) << mode;
  }
  GLOBAL::setMode("build");
  EXPECT_TRUE(showsWith({dialog({})}));
  EXPECT_TRUE(shown == std::vector<std::string>{"d"});
}

TEST_F(RuleDialogsTest, ShowingMarksTheDialogAndOnlyTheFirstThatHoldsShows) {
  // "a" can never hold; "b" and "c" both can. Only "b" may show, since the check stops at the
  // first that holds. The saved lastDialog of 5 must give way to the present time.
  rules().Setup(Json{{"lastDialog", 5}}, {dialog({{"never", 0, {}}}, "a"), dialog({}, "b"), dialog({}, "c")});
  ASSERT_TRUE(rules().CheckAll(true));
  EXPECT_TRUE(shown == std::vector<std::string>{"b"});
  EXPECT_TRUE(NewPopupSystem::dialogShowing());
  EXPECT_TRUE(rules()._dialogShownInSession);
  EXPECT_EQ(rules()._timeOfLastDialog, kNow);
  // Only the dialog that showed gets a state. Its count is still 0, as showing is not confirming.
  EXPECT_EQ(rules().Export(),
            (Json{{"popupStates", {{"b", {{"count", 0}, {"shown", kNow}}}}}, {"lastDialog", kNow}}));
}

TEST_F(RuleDialogsTest, AStartupOnlySetIsTestedOnlyAtStartup) {
  Definition d = dialog({{"requirementsFn", 0, [](const std::string&) { return true; }}});
  // The first set always holds and the second never does. CheckAll(false) gives false only if the
  // first set is skipped, and CheckAll(true) gives true only if it is tested.
  d.requirements.push_back({{"never", 0, {}}});
  d.startupOnly = true;
  rules().Setup(nullptr, {d});
  // Setup flattens the table to one entry for each set, so a dialog with two sets appears twice.
  ASSERT_EQ(rules().requirements().size(), 2u);
  EXPECT_TRUE(rules().requirements()[0].startupOnly);
  EXPECT_FALSE(rules().requirements()[1].startupOnly) << "the flag goes to the first set only";
  EXPECT_FALSE(rules().CheckAll(false));
  EXPECT_TRUE(rules().CheckAll(true));
}

TEST_F(RuleDialogsTest, ConfirmingCountsAndIgnoringKeepsTheDialogEligible) {
  rules().Setup(nullptr, {dialog({})});
  ASSERT_TRUE(rules().CheckAll(true));
  rules().IgnoreDialog("d");
  EXPECT_FALSE(NewPopupSystem::dialogShowing());
  EXPECT_EQ(rules().state("d")->count, 0);
  // The dialog has no time requirement, so after being ignored it may show again at once, even at
  // the same time.
  ASSERT_TRUE(rules().CheckAll(true));
  rules().ConfirmDialog("d");
  EXPECT_FALSE(NewPopupSystem::dialogShowing());
  EXPECT_EQ(rules().state("d")->count, 1);
  EXPECT_FALSE(rules().CheckAll(true)) << "confirmed: never again";
  // Confirming a dialog without a state starts it at 0.
  rules().ConfirmDialog("other");
  EXPECT_EQ(rules().state("other")->count, 1);
}

TEST_F(RuleDialogsTest, APushWhileADialogShowsWaitsUntilItEnds) {
  rules().Setup(nullptr, {dialog({})});
  ASSERT_TRUE(rules().CheckAll(true));
  POPUPS::Push(named("late"));
  EXPECT_FALSE(POPUPS::currentWindow());
  EXPECT_EQ(POPUPS::QueueCount(), 1);
  // Ending the dialog both clears the flag and lets the queue show its next window.
  rules().ConfirmDialog("d");
  ASSERT_TRUE(POPUPS::currentWindow());
  EXPECT_EQ(POPUPS::currentWindow()->name(), "late");
}

TEST_F(RuleDialogsTest, TheSavedValueIsReadAndWrittenBack) {
  struct Case {
    const char* name;
    Json saved;
    Json exported;
    // How many requirement sets Setup builds: 1 while "d" is unconfirmed, 0 once its count is
    // above 0.
    std::size_t sets;
  };
  const Json none = Json{{"popupStates", Json::object()}, {"lastDialog", 0}};
  // Bad or partial values must not stop the load: a lastDialog of "soon" reads as 0, and a state
  // without "shown" is written back with null. A confirmed state gets no set but is still
  // exported; dropping it would bring the dialog back on a later load.
  const std::vector<Case> cases = {
      {"nothing saved", nullptr, none, 1},
      {"no states", Json{{"lastDialog", 77}}, Json{{"popupStates", Json::object()}, {"lastDialog", 77}}, 1},
      {"a last dialog that is no number", Json{{"popupStates", Json::object()}, {"lastDialog", "soon"}}, none,
       1},
      {"a confirmed dialog: no set, its state back unchanged",
       Json{{"popupStates", {{"d", {{"count", 1}, {"shown", 500}}}}}, {"lastDialog", 500}},
       Json{{"popupStates", {{"d", {{"count", 1}, {"shown", 500}}}}}, {"lastDialog", 500}}, 0},
      {"an undefined id is dropped",
       Json{{"popupStates", {{"gone", {{"count", 2}, {"shown", 9}}}, {"d", {{"count", 0}}}}},
            {"lastDialog", 9}},
       Json{{"popupStates", {{"d", {{"count", 0}, {"shown", nullptr}}}}}, {"lastDialog", 9}}, 1},
  };
  for (const Case& c : cases) {
    // All cases share one instance. Setup has to discard the states of the case before, or they
    // would turn up in this export.
    rules().Setup(c.saved, {dialog({})});
    EXPECT_EQ(rules().Export(), c.exported) << c.name;
    EXPECT_EQ(rules().requirements().size(), c.sets) << c.name;
  }
}

// The offer's window: each way out runs its handler once and takes it off the screen.
TEST_F(RuleDialogsTest, EachEndOfTheOfferRunsItsHandlerOnce) {
  using Control = DisplayObjectPtr (*)(const PopupMigrate&);
  // The first two lambdas name their return type because the accessors return a more specific
  // pointer. A lambda turns into the Control function pointer only if its return type is exactly
  // DisplayObjectPtr.
  const std::vector<std::pair<const char*, Control>> controls = {
      {"resources", [](const PopupMigrate& w) -> DisplayObjectPtr { return w.bResources(); }},
      {"radud", [](const PopupMigrate& w) -> DisplayObjectPtr { return w.bInstant(); }},
      {"close", [](const PopupMigrate& w) { return w.closeButton(); }},
  };
  for (const auto& [name, control] : controls) {
    int ended = 0;
    PopupMigrate::Show([&ended] { ++ended; });
    // This pointer keeps the window alive after it closes, so its parent and a second press can
    // still be tested.
    const std::shared_ptr<PopupMigrate> w = PopupMigrate::current();
    ASSERT_TRUE(w) << name;
    EXPECT_EQ(w->parent(), GLOBAL::_layerWindows().get()) << name;
    EXPECT_EQ(w->x(), POPUPSETTINGS::screenCentre().x) << name;
    EXPECT_LT(w->scaleX(), 1.0) << name << ": scaling in";
    const DisplayObjectPtr target = control(*w);
    ASSERT_TRUE(target) << name;
    // Measured on the stage while the window is still scaling in, so the click lands on the
    // control where it is now.
    const Rect box = target->getBounds(stage.get());
    stage->injectClick(box.x + box.width / 2, box.y + box.height / 2);
    EXPECT_EQ(ended, 1) << name;
    EXPECT_FALSE(w->parent()) << name;
    EXPECT_FALSE(PopupMigrate::current()) << name;
    // A second press on the window that is gone does nothing more.
    Event again(events::kClick);
    // Sent straight to the control, as a click on the stage can no longer hit a window that is off
    // the screen.
    target->dispatchEvent(again);
    EXPECT_EQ(ended, 1) << name;
  }
}

TEST_F(RuleDialogsTest, ASecondOfferReplacesTheOpenOne) {
  int first = 0;
  PopupMigrate::Show([&first] { ++first; });
  const std::shared_ptr<PopupMigrate> old = PopupMigrate::current();
  PopupMigrate::Show();
  EXPECT_FALSE(old->parent());
  EXPECT_NE(PopupMigrate::current(), old);
  EXPECT_EQ(GLOBAL::_layerWindows()->numChildren(), 1);
  // Being replaced is not one of the ways out, so the first offer's handler must not run.
  EXPECT_EQ(first, 0);
}

TEST_F(RuleDialogsTest, TheOfferIsDrawnWithItsTexts) {
  // Comes before Show, so that the window takes its texts from the English table.
  test::useEnglish();
  PopupMigrate::Show();
  // Lets the opening scale finish, so that the picture and the measured box have their full size.
  finishAnimations();
  const std::shared_ptr<PopupMigrate> w = PopupMigrate::current();
  EXPECT_EQ(w->child<TextField>("tTitle")->text(), test::english("msg_mr2pop_title"));
  EXPECT_EQ(w->bResources()->label(), test::english("buildoptions_resources"));
  shoot("rule_dialog_offer");
  std::filesystem::create_directories(QF_SHOTS_DIR);
  presenter->writeLastFramePng(std::string(QF_SHOTS_DIR) + "/rule-dialog-offer.png");
  const Rect box = w->getBounds(stage.get());
  EXPECT_GT(ink(presenter->lastFrame(), box), 500) << "the window is drawn";
  PopupMigrate::current()->Hide();
}

// With the map room at level 1, its next level's costs and its four days show whole in the cells.
TEST_F(RuleDialogsTest, TheOfferShowsTheMapRoomsNextLevelWholeInItsCells) {
  test::useEnglish();
  // Must come before the building is made and asked for costs, which come from these properties.
  GLOBAL::SetBuildingProps();
  BFOUNDATION& room = BASE::adopt(createBuilding(11));
  InstanceManager::addInstance(room);
  room.Setup(Json{{"t", 11}, {"id", 5}, {"X", 0}, {"Y", 0}, {"l", 1}});
  // The offer reads its costs from the building set here. It has to be set before Show.
  GLOBAL::_bMap() = &room;
  PopupMigrate::Show();
  finishAnimations();
  const std::shared_ptr<PopupMigrate> w = PopupMigrate::current();
  ASSERT_TRUE(w);
  const auto value = [&w](const char* cell) { return w->path<TextField>(std::string("mcResources.") + cell + ".tValue"); };
  EXPECT_EQ(value("mcR1")->text(), GLOBAL::FormatNumber(1000000));
  // 345,600 seconds is 4 * 86400, the four days.
  EXPECT_EQ(value("mcTime")->text(), GLOBAL::ToTime(345600, true));
  // An empty result means that nothing of the text is cut off by its cell.
  for (const char* cell : {"mcR1", "mcR2", "mcR3", "mcR4", "mcTime"}) EXPECT_EQ(test::cutOf(*value(cell)), "") << cell;
  PopupMigrate::current()->Hide();
  // The fixture's own TearDown clears only the town hall, so the test takes back its map room
  // itself.
  GLOBAL::_bMap() = nullptr;
}

}  // namespace
}  // namespace qf
