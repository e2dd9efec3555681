// The tutorial's bubble, arrow and engine on the real display tree and text layout: the
// bubble's sizes and labels, the arrow's turn and placement rules, the load fix-up as one
// table, the chains of one frame (passing on, stepping back, the two stages that used to
// bounce without end), and that every condition a stage names exists.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "buildings/BFOUNDATION.hpp"
#include "platform/core/json.hpp"
#include "platform/display/event.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "progression/TUTORIALARROWMC.hpp"
#include "progression/TUTORIALPOPUPMC.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "store/STORE.hpp"
#include "support/support.hpp"
#include "ui/Button.hpp"
#include "yard/BUILDINGS.hpp"
#include "yard/QUEUE.hpp"
#include "yard/open_fixture.hpp"
#include "support/english.hpp"

namespace qf {
namespace {

using Json = value::Json;
using Kind = TUTORIAL::ArrowList::Kind;

// Runs the tutorial's bubble, arrow and stage engine on a real yard and display tree, with the
// clock stopped so that time and frames move only when a test says so. A test usually enters a
// stage with at(), changes what the stage waits for, and calls frame() to let TUTORIAL::Tick
// react. One tick may pass through several stages, so the checks look at where it comes to rest.
// The bubble and arrow are the shared ones that TUTORIAL::Setup makes for each test.
class TutorialTest : public test::OpenYardTest {
 protected:
  void SetUp() override {
    OpenYardTest::SetUp();
    test::useEnglish();
    // The yard is marked as loaded and caught up, and the screen is measured, before the tutorial
    // is set up on it.
    BASE::_loading() = false;
    GLOBAL::_catchup() = false;
    clock->setAutoAdvance(0);
    GLOBAL::RefreshScreen();
    TUTORIAL::Setup();
  }
  void TearDown() override {
    // Tweens are ended before the base class takes the yard down, so none is left running on
    // objects that are going away.
    GLOBAL::tweener().killAll();
    OpenYardTest::TearDown();
  }
  static std::shared_ptr<TUTORIALPOPUPMC> bubble() { return TUTORIAL::_mcBob(); }
  static std::shared_ptr<TUTORIALARROWMC> arrow() { return TUTORIAL::_mcArrow(); }
  // Shows a stage as the frame handler would.
  static void at(int stage) {
    TUTORIAL::_stage() = stage;
    // Clearing the current stage makes the tick treat this one as newly entered, even when the
    // same stage was shown before.
    TUTORIAL::state().currentStage = 0;
    TUTORIAL::Tick();
  }
  static void frame() { TUTORIAL::Tick(); }
  // Quest counters tell the tutorial that a building stands: "b21lvl" set to 1 reads as a finished
  // building of type 21 at level 1.
  static void built(const char* counter) { QUESTS::_global()[counter] = 1; }
};

// --- the bubble ---

TEST_F(TutorialTest, BubbleGrowsAboveItsTextWithOrWithoutTheButton) {
  const auto bob = bubble();
  // The same bubble is used for both rounds, so the second one also shows that it shrinks again
  // when the button goes.
  for (const bool button : {true, false}) {
    SCOPED_TRACE(button);
    TUTORIAL::_stage() = 31;
    bob->Say("one line<br>and a second line", false, button);
    const double text = bob->mcText()->height();
    ASSERT_GT(text, 20) << "two lines of text";
    EXPECT_EQ(bob->bubbleHeight(), text + (button ? 55 : 15));
    // The text's top is found from the bubble's height: the taller the bubble, the further up the
    // text starts, so that it grows away from its foot.
    EXPECT_EQ(bob->mcText()->y(), 10 - bob->bubbleHeight());
    EXPECT_EQ(bob->mcButton()->visible(), button);
  }
  // A text 40 high: 95 with the button, 55 without; its top at -85 and -45.
  bob->mcText()->setAutoSize(TextFieldAutoSize::None);
  // With automatic sizing off, Say leaves this height alone, and the sums can be checked with
  // fixed numbers instead of font measurements.
  bob->mcText()->setHeight(40);
  bob->Say("x", false, true);
  EXPECT_EQ(bob->bubbleHeight(), 95);
  EXPECT_EQ(bob->mcText()->y(), -85);
  bob->Say("x", false, false);
  EXPECT_EQ(bob->bubbleHeight(), 55);
  EXPECT_EQ(bob->mcText()->y(), -45);
}

TEST_F(TutorialTest, BubbleLabelPointerAndBlockerFollowTheStage) {
  struct Case {
    int stage;
    bool button, block;
    const char* label;
    bool pointer;
  };
  // The pointer shows at stage 5 and not at its neighbour 6, and the finish label starts at 200
  // while 199 still says next. At stage 1 the label is set even though the button is hidden.
  const Case cases[] = {
      {5, true, true, "tut_next_btn", true},   {6, true, false, "tut_next_btn", false},
      {1, false, true, "tut_next_btn", false}, {199, true, false, "tut_next_btn", false},
      {200, true, false, "tut_finish_btn", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    TUTORIAL::_stage() = c.stage;
    bubble()->Say("text", c.block, c.button);
    EXPECT_EQ(bubble()->mcButton()->labelKey(), c.label);
    EXPECT_EQ(bubble()->mcArrow()->visible(), c.pointer);
    // The blocker follows the argument given to Say, not the stage or the button.
    EXPECT_EQ(bubble()->mcBlocker()->visible(), c.block);
  }
}

// The two buttons take the single button's place, side by side and 30 apart, each face as
// wide as the longer label needs at full size (a scale would squeeze the labels too).
TEST_F(TutorialTest, TwoButtonFormFitsBothLabelsInTheButtonsPlaceUntilTheNextSay) {
  const auto bob = bubble();
  TUTORIAL::_stage() = 1;
  bob->Say("welcome", true, true);
  const auto main = bob->mcButton();
  // Taken before the two-button form changes the button, because the pair must end at this same
  // right edge and the next Say must bring this width and position back.
  const double width = main->width(), x = main->x(), right = x + width;
  int seconds = 0;
  bob->showTwoButtons("btn_nothanks", "btn_fullscreen", [&](Event&) { ++seconds; });
  const auto second = bob->mcButton2();
  ASSERT_TRUE(second);
  EXPECT_FALSE(main->Highlight());
  EXPECT_TRUE(second->Highlight());
  EXPECT_EQ(main->labelKey(), "btn_nothanks");
  EXPECT_EQ(second->labelKey(), "btn_fullscreen");
  for (const auto& b : {main, second}) {
    SCOPED_TRACE(b->labelKey());
    EXPECT_EQ(b->scaleX(), 1);
    // Each face has a lower limit, so short labels do not shrink the buttons: with a single button
    // 240 wide, neither of the pair may be under 100.
    EXPECT_GE(b->width(), width / 2.4);
    EXPECT_LE(b->labelField()->textWidth(), b->labelField()->width()) << "the label is cut";
  }
  EXPECT_EQ(main->width(), second->width());
  EXPECT_NEAR(second->x(), main->x() + main->width() + 30, 1e-9);
  // The right edge stays put, so wider faces push the first button to the left. It starts at right
  // - 2 * width - 30, which is why the next check makes sure that it has not left the bubble.
  EXPECT_NEAR(second->x() + second->width(), right, 1e-9);
  EXPECT_GE(main->x(), 0) << "inside the bubble";
  MouseEvent click(events::kClick);
  second->dispatchEvent(click);
  EXPECT_EQ(seconds, 1);
  // The next Say ends the two-button form by itself; no separate call is needed to undo it.
  bob->Say("next", false, true);
  EXPECT_NEAR(main->width(), width, 1e-9);
  EXPECT_EQ(main->x(), x);
  EXPECT_FALSE(second->visible());
  EXPECT_FALSE(main->Highlight()) << "Say leaves the highlight as it was";
}

// --- the arrow ---

TEST_F(TutorialTest, ArrowTurnsByItsPositionOrByItsFixedAngle) {
  struct Case {
    double x, y;
    int fixed;
    double rotation;
    int frame;
  };
  // A fixed angle of 0 means that none is given, so the first two cases work it out from the
  // arrow's position. At x 583 that is 45 - 97.17 = -52.17, and at x 100 it is 16.67 + 130 =
  // 146.67. The pointer's frame goes with the side it turns to: 2 for the negative angles here, 1
  // for the positive ones.
  const Case cases[] = {
      {583, 481, 0, 45 - 583.0 / 6, 2},  // about -52.17
      {100, 200, 0, 100.0 / 6 + 130, 1},  // about 146.67
      {300, 300, 150, 150, 1},
      {300, 300, -25, -25, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    const auto a = arrow();
    a->setPosition(c.x, c.y);
    a->ResizeParams = TUTORIAL::ArrowList{.kind = Kind::Empty, .rotation = c.fixed};
    a->Rotate();
    EXPECT_NEAR(a->holder()->rotation(), c.rotation, 1e-6);
    EXPECT_EQ(a->pointer()->currentFrame(), c.frame);
  }
  EXPECT_NEAR(45 - 583.0 / 6, -52.17, 0.01);
  EXPECT_NEAR(100.0 / 6 + 130, 146.67, 0.01);
}

TEST_F(TutorialTest, ArrowPlacementRules) {
  const auto a = arrow();
  auto holder = std::make_shared<Sprite>();
  // The target sits inside a moved holder, so its own x and y are not its place on the stage.
  // Using them alone would put the arrow at 22, 18 instead of 122, 68.
  holder->setPosition(100, 50);
  auto target = std::make_shared<Sprite>();
  target->setPosition(7, 3);
  holder->addChild(target);
  GLOBAL::_layerWindows()->addChild(holder);
  // This base point is what the percent rule below adds to the screen's corner. The target rule
  // does not use it.
  a->SetPos(200, 100);

  a->ResizeParams = TUTORIAL::ArrowList{.kind = Kind::Target, .target = target, .offset = Point{15, 15}};
  a->Resize();
  // The window layer and the root above it are at 0, 0: only the holder adds.
  EXPECT_EQ(a->x(), 100 + 7 + 15);
  EXPECT_EQ(a->y(), 50 + 3 + 15);

  a->ResizeParams = TUTORIAL::ArrowList{.kind = Kind::Percent};
  a->Resize();
  EXPECT_EQ(a->x(), GLOBAL::_SCREEN().x + 200);
  EXPECT_EQ(a->y(), GLOBAL::_SCREEN().y + 100);

  // Moves the arrow to a place that no rule would give and turns it to 0, so that any change made
  // by the empty rule can be seen.
  a->setPosition(11, 12);
  a->ResizeParams = TUTORIAL::ArrowList{};
  a->holder()->setRotation(0);
  a->Resize();
  EXPECT_EQ(a->x(), 11) << "an empty rule leaves the arrow";
  EXPECT_NE(a->holder()->rotation(), 0) << "but still re-aims it";
}

// The arrow often lies over part of what it points at: a press on it, in either mode, is the
// press of what lies beneath.
TEST_F(TutorialTest, APressOnTheArrowReachesWhatLiesBeneathInEitherMode) {
  for (const bool local : {false, true}) {
    SCOPED_TRACE(local);
    GLOBAL::_local() = local;
    auto beneath = std::make_shared<Sprite>();
    // The square covers the whole area around the arrow, so any point on the arrow also lies over
    // it.
    beneath->graphics().beginFill(0x336699);
    beneath->graphics().drawRect(0, 0, 200, 200);
    beneath->graphics().endFill();
    GLOBAL::_layerWindows()->addChild(beneath);
    int presses = 0;
    beneath->addEventListener(events::kClick, [&](Event&) { ++presses; });
    const auto a = TUTORIALARROWMC::create();
    GLOBAL::_layerMessages()->addChild(a);
    a->setPosition(100, 150);
    a->holder()->setRotation(0);
    // A point within the pointer's own drawing, turned into stage coordinates. The arrow's turn
    // was set to 0 first, so the point does not depend on an earlier angle.
    const Point onArrow = a->pointer()->localToGlobal({0, 30});
    // Without this check the test could pass simply by missing the arrow.
    ASSERT_TRUE(a->hitTestPoint(onArrow.x, onArrow.y, true)) << "the point is on the drawn arrow";
    EXPECT_EQ(stage->hitTarget(onArrow.x, onArrow.y), beneath.get());
    stage->injectClick(onArrow.x, onArrow.y);
    EXPECT_EQ(presses, 1);
    // After the press the mouse moves 40 to the side and a frame passes. An arrow that followed
    // the pointer would have left x 100 by now.
    stage->injectMouseMove(onArrow.x + 40, onArrow.y);
    EventDispatcher::broadcast(events::kEnterFrame);
    EXPECT_EQ(a->x(), 100) << "nothing drags it";
    // Both are removed so that the second mode is tested with its own arrow and square only.
    a->removeFromParent();
    beneath->removeFromParent();
  }
}

TEST_F(TutorialTest, AnArrowLeavesNoListenerOnTheStage) {
  GLOBAL::_local() = true;
  const StagePtr kept = GLOBAL::stage();
  // A new stage starts without listeners, so any found afterwards came from creating arrows. Three
  // are made and dropped, as repeated loads would do.
  const auto fresh = std::make_shared<Stage>();
  GLOBAL::stage() = fresh;
  for (int load = 0; load < 3; ++load) const auto a = TUTORIALARROWMC::create();
  EXPECT_FALSE(fresh->hasEventListener(events::kMouseUp));
  EXPECT_FALSE(fresh->hasEventListener(events::kMouseDown));
  // The fixture's own stage is put back before the teardown works with it.
  GLOBAL::stage() = kept;
}

TEST_F(TutorialTest, ArrowWobblesOnTheFirstFrameAndEveryEightyAfter) {
  const auto a = arrow();
  EXPECT_EQ(a->wobbleCountdown, 0);
  EventDispatcher::broadcast(events::kEnterFrame);
  EXPECT_EQ(a->wobbleCountdown, 79);
  // The first frame starts a wobble and leaves 79. Another 79 frames bring the count to 0, and the
  // frame after that starts the next, so wobbles are 80 frames apart.
  for (int i = 0; i < 79; ++i) EventDispatcher::broadcast(events::kEnterFrame);
  EXPECT_EQ(a->wobbleCountdown, 0);
  EventDispatcher::broadcast(events::kEnterFrame);
  EXPECT_EQ(a->wobbleCountdown, 79);
}

// The pointer goes out to -70 in 0.6 s (exponential in and out, halfway at 0.3 s), comes back
// with a bounce in the next 0.6 s and rests at -60 until the next wobble.
TEST_F(TutorialTest, ArrowPointerGoesOutAndBouncesBackOnTheClock) {
  const auto a = arrow();
  const auto tip = a->pointer();
  // Moves the clock and then sends one frame. The test sends six frames in all, far fewer than 80,
  // so a second wobble cannot start in between.
  const auto yAfter = [&](std::int64_t ms) {
    clock->advance(ms);
    EventDispatcher::broadcast(events::kEnterFrame);
    return tip->y();
  };
  EXPECT_EQ(yAfter(0), -60) << "the wobble starts at rest";
  // The times add up from the first call: 300 ms is halfway out, 600 ms is fully out, 900 ms is on
  // the way back, and 1300 ms is past the end at 1200 ms.
  EXPECT_NEAR(yAfter(300), -65, 1e-9);
  EXPECT_NEAR(yAfter(300), -70, 1e-9);
  const double back = yAfter(300);
  EXPECT_GT(back, -70);
  EXPECT_LT(back, -60);
  EXPECT_EQ(yAfter(400), -60);
  EXPECT_EQ(yAfter(500), -60) << "at rest between wobbles";
}

// --- Add ---

TEST_F(TutorialTest, AddWithTheButtonInstallsOnlyTheRewindCondition) {
  int first = 0, second = 0;
  // Both conditions are passed along with the button. The advance one is left out because the
  // player's press moves the stage on; the rewind one still has to watch the yard.
  TUTORIAL::Add(2, TUTORIAL::BOBBOTTOMLEFTLOW(), "read me", std::nullopt, std::nullopt, true, false,
                [&] { ++first; }, [&] { ++second; });
  EXPECT_FALSE(TUTORIAL::state().advanceCondition);
  ASSERT_TRUE(TUTORIAL::state().rewindCondition);
  TUTORIAL::Add(2, TUTORIAL::BOBBOTTOMLEFTLOW(), "do it", std::nullopt, std::nullopt, false, false,
                [&] { ++first; });
  // Without the button the condition is the way forward, so it is installed. The earlier rewind
  // condition must not survive into a stage that names none.
  EXPECT_TRUE(TUTORIAL::state().advanceCondition);
  EXPECT_FALSE(TUTORIAL::state().rewindCondition);
  EXPECT_EQ(TUTORIAL::shownBubble(), bubble());
  EXPECT_EQ(arrow()->parent(), nullptr) << "no point: no arrow";
}

TEST_F(TutorialTest, AddPlacesTheArrowOnItsTargetOrAtItsPoint) {
  auto target = std::make_shared<Sprite>();
  target->setPosition(40, 60);
  GLOBAL::_layerWindows()->addChild(target);
  // The target wins over the point: the arrow goes to 40 + 5 and 60 + 6, not to 500, 400.
  TUTORIAL::Add(2, TUTORIAL::BOBBOTTOMLEFTLOW(), "t", Point{500, 400},
                TUTORIAL::ArrowList{.kind = Kind::Target, .target = target, .offset = Point{5, 6}, .rotation = -30});
  EXPECT_EQ(arrow()->x(), 45);
  EXPECT_EQ(arrow()->y(), 66);
  EXPECT_EQ(arrow()->holder()->rotation(), -30);
  EXPECT_EQ(arrow()->pointer()->y(), -82) << "each stage's arrow drops in";
  // Held weakly, so the sprite is gone once the block ends, as when a window closes before its
  // stage is shown.
  std::weak_ptr<Sprite> gone;
  {
    auto temporary = std::make_shared<Sprite>();
    gone = temporary;
  }
  TUTORIAL::clearStage();
  TUTORIAL::Add(2, TUTORIAL::BOBBOTTOMLEFTLOW(), "t", Point{500, 400},
                TUTORIAL::ArrowList{.kind = Kind::Target, .target = gone, .offset = Point{5, 6}});
  EXPECT_EQ(arrow()->x(), 500) << "a missing target leaves the arrow at the point";
  EXPECT_EQ(arrow()->y(), 400);
  // The bubble sits above the arrow in the container.
  const auto& kids = GLOBAL::_layerMessages()->children();
  ASSERT_EQ(kids.size(), 2u);
  EXPECT_EQ(kids[0], arrow());
  EXPECT_EQ(kids[1], bubble());
}

// --- Process: a loaded stage moved to one that fits the yard ---

TEST_F(TutorialTest, ProcessMovesALoadedStageToOneThatFits) {
  struct Case {
    const char* what;
    int loaded;
    const char* mode;
    std::function<void()> yard;
    int after;
  };
  auto none = [] {};
  // Returns the yard set-up for a hatchery with the given build time left. The number is copied
  // into the inner function, because that runs later, in the loop.
  auto hatchery = [](int countdown) {
    return [countdown] {
      BFOUNDATION& b = place(Json{{"t", 13}, {"X", 0}, {"Y", 0}, {"id", 1}});
      b._countdownBuild.Set(countdown);
      GLOBAL::_bHatchery() = &b;
    };
  };
  // Rows with none show what the loaded stage alone decides. The others show that the yard can
  // overrule it: housing that stands skips the housing lessons, and a hatchery moves 99 to 145
  // while it is being built but to 150 once finished. The mode counts too: stage 50 becomes 110 in
  // an attack but stays as it is in a view.
  const Case cases[] = {
      {"first lessons", 15, "build", none, 31},
      {"flinger start", 60, "build", none, 65},
      {"wild yard reached", 102, "build", none, 101},
      {"attack lesson broken off", 112, "build", none, 99},
      {"attack lesson over", 115, "build", none, 130},
      {"over the end", 250, "build", none, 250},
      {"housing stands", 40, "build",
       [] { GLOBAL::_bHousing() = &place(Json{{"t", 15}, {"X", 0}, {"Y", 0}, {"id", 2}}); }, 57},
      {"WM1 collected and a goo factory", 40, "build",
       [] {
         QUESTS::_completed()["WM1"] = 2;
         QUESTS::_global()["b4lvl"] = 1;
       },
       180},
      {"WM1 done, not collected", 99, "build", [] { QUESTS::_completed()["WM1"] = 1; }, 130},
      {"hatchery being built", 99, "build", hatchery(100), 145},
      {"hatchery finished", 99, "build", hatchery(0), 150},
      {"a wild-monster attack", 50, "wmattack", none, 110},
      {"a wild-monster view", 50, "wmview", none, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Buildings of an earlier case must not decide a later one, so the pointers and the quest
    // state are cleared each time.
    GLOBAL::_bHousing() = nullptr;
    GLOBAL::_bHatchery() = nullptr;
    QUESTS::Setup();
    QUESTS::_completed() = Json::object();
    // Runs after the clearing, since some cases write quest completions that it would wipe out,
    // and before Process, which reads the yard.
    c.yard();
    GLOBAL::setMode(c.mode);
    TUTORIAL::_stage() = c.loaded;
    TUTORIAL::Process();
    EXPECT_EQ(TUTORIAL::_stage(), c.after);
  }
  // 250 is clamped by the next tick: the tutorial is over.
  GLOBAL::setMode("build");
  TUTORIAL::_stage() = 250;
  frame();
  EXPECT_EQ(TUTORIAL::_stage(), 205);
  EXPECT_TRUE(TUTORIAL::hasFinished());
  // In a realm yard: the end, and the save carries it.
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  TUTORIAL::_stage() = 40;
  TUTORIAL::Process();
  // Reads the stage through SavedStage, since that is the value that has to reach the server.
  EXPECT_EQ(TUTORIAL::SavedStage(), 205);
}

// --- chains within one frame ---

TEST_F(TutorialTest, AdvanceFromTheWelcomeLandsOnTheFirstBuildStage) {
  at(1);
  ASSERT_EQ(TUTORIAL::_stage(), 1);
  MouseEvent click(events::kClick);
  // No frame is run after the click. The press itself must carry the tutorial from 1 to 31.
  bubble()->mcButton()->dispatchEvent(click);
  EXPECT_EQ(TUTORIAL::_stage(), 31);
  // The stage number alone could be set without being shown. The current stage in the state and
  // the bubble's text confirm that 31 was really entered.
  EXPECT_EQ(TUTORIAL::state().currentStage, 31);
  EXPECT_NE(bubble()->mcText()->text().find("open the Build menu"), std::string::npos);
}

TEST_F(TutorialTest, CancellingThePlacementAt35GoesBackTo31InOneFrame) {
  BFOUNDATION& tower = place(Json{{"t", 21}, {"X", 0}, {"Y", 0}, {"id", 4}});
  // Stage 35 holds while a new building is on the pointer, so one has to be there before the stage
  // is entered.
  GLOBAL::_newBuilding() = &tower;
  at(35);
  ASSERT_EQ(TUTORIAL::_stage(), 35);
  // The placing is cancelled; the build menu is closed.
  GLOBAL::_newBuilding() = nullptr;
  // A single frame must take all the steps back to 31, so the player never sees a stage between
  // that no longer applies.
  frame();
  EXPECT_EQ(TUTORIAL::_stage(), 31);
  EXPECT_EQ(TUTORIAL::state().currentStage, 31);
}

TEST_F(TutorialTest, ATowerFinishedBeforeTheStoreOpensPasses37To38InOneFrame) {
  at(36);
  ASSERT_EQ(TUTORIAL::_stage(), 36);
  // The store has not been opened, so stage 36 would otherwise wait. The finished tower satisfies
  // 36, and then 37 in the same frame.
  built("b21lvl");
  frame();
  EXPECT_EQ(TUTORIAL::_stage(), 38);
}

TEST_F(TutorialTest, ClosingTheStoreAt37MovesOn) {
  at(36);
  // Opening the store brings 37, which then waits for it to close. The tower is not finished here,
  // so closing is what moves it on.
  STORE::_open() = true;
  frame();
  ASSERT_EQ(TUTORIAL::_stage(), 37);
  STORE::Hide();
  frame();
  EXPECT_EQ(TUTORIAL::_stage(), 38);
}

TEST_F(TutorialTest, TheTwoBouncingStagesEndTheFrameAndHold) {
  // 56 entered with the store open but no housing selected: back at 55, which waits for the
  // store to be opened for the housing.
  STORE::_open() = true;
  at(56);
  EXPECT_EQ(TUTORIAL::_stage(), 55);
  frame();
  EXPECT_EQ(TUTORIAL::_stage(), 55);
  BFOUNDATION& housing = place(Json{{"t", 15}, {"X", 0}, {"Y", 0}, {"id", 3}});
  QUESTS::_global()["b15lvl"] = 0;  // still being built
  // Now both parts of the condition hold: the store is open and the housing is selected. Stage 55
  // moves on, and 56 has no reason to step back.
  GLOBAL::_selectedBuilding() = &housing;
  frame();
  EXPECT_EQ(TUTORIAL::_stage(), 56);
  // 96 with the flinger unfinished and the store closed holds until the flinger is done.
  STORE::Hide();
  at(96);
  frame();
  EXPECT_EQ(TUTORIAL::_stage(), 96);
  // The flinger's counter releases 96 although the store stays closed.
  built("b5lvl");
  frame();
  EXPECT_EQ(TUTORIAL::_stage(), 97);
}

TEST_F(TutorialTest, EveryConditionAStageNamesIsInTheLibrary) {
  // Conditions are looked up by a text name, so the compiler cannot notice a misspelt one.
  for (const char* name :
       {"ConditionBuildingsOpen", "ConditionRewindBuildingsClosed", "ConditionRewindBuildingsClosedG",
        "ConditionRewindNoNewBuildingF", "ConditionRewindBuildingsDeselect21", "ConditionRewindBuildingsDeselect3",
        "ConditionRewindBuildingsDeselectBuildingsD", "ConditionConstructed13", "ConditionStoreOpenForHousing",
        "ConditionHatcheryProducing", "ConditionQuestCollectBunch", "ConditionTimer10"})
    EXPECT_TRUE(TUTORIAL::condition(name)) << name;
  // Walks every stage: an entry that names an unknown condition would hold its stage silently.
  GLOBAL::_layerMessages()->removeChildren();
  for (int stage = 31; stage < 190; ++stage) {
    if (stage == TUTORIAL::k_STAGE_DEFENCE_RAID) continue;  // its raid needs a yard
    // An earlier stage may have left the store or the build menu open, which could meet the next
    // stage's condition at once.
    STORE::_open() = false;
    BUILDINGS::Reset(true);
    at(stage);
    SCOPED_TRACE(stage);
    // A stage can wait in three ways: a condition to go on, a condition to go back, or a button to
    // press. A stage with none of them would leave the player stuck.
    const bool waits = TUTORIAL::state().advanceCondition || TUTORIAL::state().rewindCondition ||
                       (TUTORIAL::shownBubble() && TUTORIAL::shownBubble()->mcButton()->visible());
    // Only stages still standing after the tick are checked, since one that moved on at once was
    // not waiting. Stages 101 and 111 are exempt.
    if (TUTORIAL::_stage() == stage && stage != 101 && stage != 111) {
      EXPECT_TRUE(waits);
    }
  }
}

TEST_F(TutorialTest, TheTimedStagesCountFrames) {
  at(114);  // its first poll comes with its showing
  // at() makes the first poll and this loop makes polls 2 to 119, so the stage still stands. The
  // next frame is the 120th poll and moves it on.
  for (int i = 2; i < 120; ++i) frame();
  EXPECT_EQ(TUTORIAL::_stage(), 114);
  frame();
  EXPECT_EQ(TUTORIAL::_stage(), 115);
}

TEST_F(TutorialTest, TheWelcomeEscapesThePlayersName) {
  LOGIN::_playerName() = "<b>Wren</b>&co";
  at(1);
  // text() gives the words without markup. If the name had been read as markup, the tags would be
  // missing from it.
  EXPECT_NE(bubble()->mcText()->text().find("<b>Wren</b>&co"), std::string::npos)
      << "shown as the name, not as markup";
}

TEST_F(TutorialTest, ProtectionIsGrantedAt190) {
  at(190);
  // 604800 seconds are 7 days of 86400. The comparison can be exact because the clock does not
  // move by itself in this fixture.
  EXPECT_EQ(BASE::_isProtected(), GLOBAL::Timestamp() + 604800);
}

}  // namespace
}  // namespace qf
