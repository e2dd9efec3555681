// The popup queue: groups, delays, catch-up, hold-backs and the halted game, on the fake
// clock; what a shown window gets (onShow, focus, sound, picture); the free-standing popups
// and the placement of windows.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "frontPage/FrontPageGraphic.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/stage.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GAME.hpp"
#include "store/STORE.hpp"
#include "support/popups.hpp"
#include "ui/NewPopupSystem.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui_fixture.hpp"

namespace qf {
namespace {

using value::Json;

// One step of a queue scenario. Windows are named by one letter; "F" is a front-page window.
struct Step {
  // The op decides which members count: Push and PushNow read name and group, Show reads group,
  // Pass reads n, Shows reads name, Count reads group and n, and Catchup, Store, Dialog and Halt
  // read flag. Next reads nothing.
  enum Op { Push, PushNow, Show, Next, Pass, Catchup, Store, Dialog, Halt, Shows, Count };
  Op op;
  std::string name = "", group = "now";
  int n = 0;
  bool flag = false;
};
Step push(std::string w, std::string group = "now") { return {Step::Push, std::move(w), std::move(group)}; }
// An immediate push.
Step pushNow(std::string w, std::string group) { return {Step::PushNow, std::move(w), std::move(group)}; }
Step show(std::string group = "now") { return {Step::Show, "", std::move(group)}; }
Step next() { return {Step::Next}; }
// Members are filled by position, so name and group are given as "" just to reach n, the fourth
// one. A new member in Step has to go at the end or these helpers shift.
Step pass(int ms) { return {Step::Pass, "", "", ms}; }
Step catchup(bool on) { return {Step::Catchup, "", "", 0, on}; }
Step storeOpen(bool on) { return {Step::Store, "", "", 0, on}; }
Step dialog(bool on) { return {Step::Dialog, "", "", 0, on}; }
Step halt(bool on) { return {Step::Halt, "", "", 0, on}; }
// The window on screen ("" for none).
Step shows(std::string w) { return {Step::Shows, std::move(w)}; }
Step count(std::string group, int n) { return {Step::Count, "", std::move(group), n}; }

struct Scenario {
  const char* name;
  // Run strictly in order on one state: each step meets what the earlier ones left, and the fake
  // clock moves only in a Pass step.
  std::vector<Step> steps;
};

// The two-armed-steps case, traced from the first close at 0 ms: the alert step is due at 200, and
// the Next at 50 arms a wait step for 550. At 200 the alert step shows W. W closes at 400, which
// arms a step for 600. Nothing showing at 550 proves that the old wait step was cancelled, and X
// comes at 600.
const std::vector<Scenario> kScenarios = {
    {"a now push with nothing open shows at once", {push("A"), shows("A"), count("now", 0)}},
    {"closing a now window shows the next in the same call",
     {push("A"), push("B"), shows("A"), count("now", 1), next(), shows("B"), next(), shows("")}},
    {"an alert waits for its show; the next comes 200 ms after a close",
     {push("A", "alerts"), push("B", "alerts"), shows(""), count("alerts", 2), show("alerts"), shows("A"), next(),
      shows(""), pass(199), shows(""), pass(1), shows("B")}},
    {"the front page follows the last alert 100 ms after the alert step",
     {push("A", "alerts"), show("alerts"), push("F", "wait"), next(), pass(200), shows(""), pass(99), shows(""),
      pass(1), shows("F")}},
    {"another wait window follows 500 ms after the alert step",
     {push("A", "alerts"), show("alerts"), push("W", "wait"), next(), pass(200), pass(499), shows(""), pass(1),
      shows("W")}},
    {"the front page waits for an empty now group",
     {push("A"), push("F", "wait"), shows("A"), next(), shows(""), pass(99), shows(""), pass(1), shows("F")}},
    {"gifts are only counted", {push("G", "gifts"), push("H", "gifts"), shows(""), count("gifts", 2), next(),
                                shows(""), pass(1000), shows("")}},
    {"in catch-up a now push goes to the alerts and nothing shows",
     {catchup(true), push("A"), shows(""), count("now", 0), count("alerts", 1), show("now"), shows(""),
      catchup(false), show("alerts"), shows("A")}},
    {"in catch-up an immediate now push stays in now for the next show",
     {catchup(true), pushNow("A", "now"), shows(""), count("now", 1), catchup(false), show("now"), shows("A")}},
    {"in catch-up Next leaves the window open",
     {push("A"), catchup(true), next(), shows("A"), catchup(false), next(), shows("")}},
    {"in catch-up a tip still shows and closes",
     {catchup(true), pushNow("T", "tip"), show("tip"), shows("T"), next(), shows(""), count("tip", 0)}},
    {"an open store holds a pending alert step; it shows within 100 ms of closing",
     {push("A", "alerts"), push("B", "alerts"), show("alerts"), storeOpen(true), next(), pass(200), shows(""),
      pass(250), shows(""), storeOpen(false), pass(49), shows(""), pass(1), shows("B")}},
    {"under a rule dialog a push waits; Next with nothing open shows it",
     {dialog(true), push("A"), shows(""), count("now", 1), dialog(false), next(), shows("A")}},
    {"a halted game still closes on Next", {push("A"), halt(true), next(), shows("")}},
    {"an immediate tip whose close brings up the next now window is dropped",
     {push("A"), push("B"), pushNow("T", "tip"), shows("B"), show("tip"), shows("B"), count("tip", 0)}},
    {"of two armed steps the first to expire acts and cancels the other",
     {push("A", "alerts"), show("alerts"), push("W", "wait"), push("X", "wait"), next(), pass(50),
      next(),  // nothing open: arms the wait step (500 ms) beside the alert step (200 ms)
      pass(149), shows(""), pass(1), shows("W"), pass(200), next(), pass(149), shows(""), pass(1), shows(""),
      pass(50), shows("X")}},
    {"an immediate now push closes the open window and shows itself",
     {push("A"), pushNow("B", "now"), shows("B")}},
};

class PopupQueueTest : public test::UiTest {
 protected:
  DisplayObjectPtr window(const std::string& name) {
    // A reference to the map's slot, so the assignments below fill the map. The first use of a
    // letter creates its window and later uses return the same object, which lets a scenario push
    // a window and the checks find it again.
    auto& w = windows[name];
    if (!w) {
      if (name == "F") {
        // "F" has to be a real FrontPageGraphic. After A closes, the alert step runs at 200 ms;
        // the scenarios then expect F at 300 ms, but an ordinary window W from the same wait group
        // only at 700 ms.
        auto page = std::make_shared<FrontPageGraphic>();
        test::drawPanel(*page, -100, -60, 200, 120);
        test::addCloseBox(*page, 70, -56);
        w = page;
      } else {
        w = test::drawnWindow();
      }
      // The name is what shown() returns, so it must equal the letter used in the steps.
      w->setName(name);
    }
    return w;
  }
  std::string shown() const {
    const DisplayObjectPtr& w = POPUPS::currentWindow();
    // With no window open this gives "", so shows("") is a real check that the screen is empty.
    return w ? w->name() : "";
  }
  void run(const Step& s) {
    switch (s.op) {
      case Step::Push:
        // The sixth argument is the immediate flag and the last the group. No function, values or
        // picture are given, as the scenarios test only order and timing.
        POPUPS::Push(window(s.name), {}, nullptr, "", "", false, s.group);
        break;
      case Step::PushNow:
        // An immediate push closes the open window first. With A open and B waiting in now,
        // pushing T to tip closes A, that close brings up B, and T is neither shown nor left in
        // its group.
        POPUPS::Push(window(s.name), {}, nullptr, "", "", true, s.group);
        break;
      case Step::Show:
        POPUPS::Show(s.group);
        break;
      case Step::Next:
        POPUPS::Next();
        break;
      case Step::Pass:
        // Inside the fixture this name finds the inherited member that moves the clock, not the
        // free pass() above, which only builds a Step.
        pass(s.n);
        break;
      case Step::Catchup:
        // Only the flag changes here; windows already queued stay in their groups. That is why a
        // scenario leaves catch-up and then still needs a Show, of alerts for an ordinary now push
        // and of now for an immediate one.
        GLOBAL::_catchup() = s.flag;
        break;
      case Step::Store:
        // Clearing the flag shows nothing by itself; the held step looks again in its own time. In
        // the scenario the step falls due at 200 ms, the store closes at 450 and B shows at 500,
        // as a look every 100 ms would give.
        STORE::_open() = s.flag;
        break;
      case Step::Dialog:
        // Sets the flag without a dialog behind it. Ending a real dialog also moves the queue on;
        // clearing the flag does not, so the scenario calls Next to get the waiting window.
        NewPopupSystem::instance()._dialogShowing = s.flag;
        break;
      case Step::Halt:
        GLOBAL::_halt() = s.flag;
        break;
      case Step::Shows:
        EXPECT_EQ(shown(), s.name) << "after " << elapsed << " ms";
        // The window on screen is the one on the top layer, over the dim background.
        if (!s.name.empty()) {
          EXPECT_EQ(POPUPS::currentWindow()->parent(), GLOBAL::_layerTop().get());
          // A failed ASSERT returns from run() only. It keeps the next check from using a null
          // background, but the scenario goes on with its following step.
          ASSERT_TRUE(POPUPS::background());
          // A lower child index is drawn further back, so the background must come before the
          // window in the layer's list.
          EXPECT_LT(GLOBAL::_layerTop()->getChildIndex(POPUPS::background().get()),
                    GLOBAL::_layerTop()->getChildIndex(POPUPS::currentWindow().get()));
        }
        break;
      case Step::Count:
        // Counts waiting windows only: once A is on screen it has left its group, so a single push
        // to an empty queue gives 0.
        EXPECT_EQ(POPUPS::QueueCount(s.group), s.n) << s.group;
        break;
    }
    // Added up after the switch, so the message of a failed Shows gives the total time since the
    // scenario began.
    if (s.op == Step::Pass) elapsed += s.n;
  }
  std::map<std::string, DisplayObjectPtr> windows;
  int elapsed = 0;
};

TEST_F(PopupQueueTest, Scenarios) {
  for (const Scenario& sc : kScenarios) {
    SCOPED_TRACE(sc.name);
    // gtest has already called SetUp for this test and calls TearDown after it, so these pairs sit
    // inside the framework's own. The fixture must bear being set up twice in a row and torn down
    // twice in a row.
    SetUp();
    // Without this a letter would return the last scenario's window, with whatever parent and
    // state it was left in.
    windows.clear();
    elapsed = 0;
    for (std::size_t i = 0; i < sc.steps.size(); ++i) {
      // Steps are counted from 1 in the failure trace.
      SCOPED_TRACE("step " + std::to_string(i + 1));
      run(sc.steps[i]);
    }
    TearDown();
  }
}

TEST_F(PopupQueueTest, OnlyTheWindowOnScreenLeavesTheLayerAndClosedOnesNeverComeBack) {
  // A finds nothing open and shows at once; B has to wait in the now group.
  for (const char* w : {"A", "B"}) POPUPS::Push(window(w));
  auto a = window("A");
  EXPECT_EQ(a->parent(), GLOBAL::_layerTop().get());
  EXPECT_EQ(window("B")->parent(), nullptr) << "a waiting window is not on screen";
  POPUPS::Next();
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(window("B")->parent(), GLOBAL::_layerTop().get());
  POPUPS::Next();
  EXPECT_FALSE(POPUPS::background()) << "the dim background goes with the last window";
  int dimmers = 0;
  // Adds 1 for each child with the background's name. An empty background() alone would not prove
  // that the sprite had left the layer too.
  for (const auto& c : GLOBAL::_layerTop()->children()) dimmers += c->name() == "popup_bg";
  EXPECT_EQ(dimmers, 0);
}

TEST_F(PopupQueueTest, AHaltedNextAsksThePageToReload) {
  POPUPS::Push(window("A"));
  GLOBAL::_halt() = true;
  POPUPS::Next();
  const std::vector<Json> calls = page->callsTo("callFunc");
  // Stops here unless there was exactly one call, since the next line reads the first element.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], Json::array({"reloadPage"}));
  EXPECT_EQ(shown(), "");
}

TEST_F(PopupQueueTest, SetupEmptiesTheGroupsAndForgetsAPendingStep) {
  POPUPS::Push(window("A"), {}, nullptr, "", "", false, "alerts");
  POPUPS::Push(window("B"), {}, nullptr, "", "", false, "alerts");
  POPUPS::Push(window("G"), {}, nullptr, "", "", false, "gifts");
  // Takes A out of alerts and shows it. B stays behind, so closing A leaves a step pending that
  // would bring up B 200 ms later if Setup did not cancel it.
  POPUPS::Show("alerts");
  POPUPS::Next();  // arms the alert step
  POPUPS::Setup();
  for (const char* g : POPUPS::kGroups) EXPECT_EQ(POPUPS::QueueCount(g), 0) << g;
  EXPECT_FALSE(POPUPS::_open());
  // Well past the 200 ms alert step and the 500 ms wait step that could follow it, so a surviving
  // step would have acted by now.
  pass(1000);
  EXPECT_EQ(shown(), "");
}

// A queued window with a picture holder and a message field.
std::shared_ptr<Sprite> drawnWindow() {
  // Starts from the window with the picture holder, whose placeholder drawing the onShow test
  // looks for, and adds the message field on top.
  auto w = test::pictureWindow();
  auto field = std::make_shared<TextField>();
  field->setName("bMessage");
  field->setType(TextFieldType::Input);
  field->setText("Tell your friends");
  w->addChild(field);
  return w;
}

TEST_F(PopupQueueTest, OnShowRunsOnShowingWithItsValuesBeforeThePictureIsPlaced) {
  auto w = drawnWindow();
  std::vector<Json> got;
  // These locals are captured by reference, which works because the function runs before Push
  // returns.
  bool drawnStillThere = false;
  bool shownThen = false;
  POPUPS::Push(
      w,
      [&](const Json& a, const Json& b) {
        got = {a, b};
        shownThen = POPUPS::currentWindow() == w && w->parent() == GLOBAL::_layerTop().get();
        // The placeholder inside the picture holder goes when the picture is placed, so finding it
        // here shows that the function ran first.
        drawnStillThere = w->getChildByPath("mcImage.drawn") != nullptr;
      },
      Json::array({7, "seven"}), "", "gift.png");
  EXPECT_EQ(got, (std::vector<Json>{7, "seven"})) << "run in the push's own call";
  EXPECT_TRUE(shownThen);
  EXPECT_TRUE(drawnStillThere);
  // The picture was asked for first, ahead of anything waiting.
  const std::vector<std::string> waiting = ImageCache::waitingKeys();
  // front() on an empty vector is undefined, so the test must stop here if nothing waits.
  ASSERT_FALSE(waiting.empty());
  // The queue puts "popups/" before the bare picture name given to Push.
  EXPECT_EQ(waiting.front(), "popups/gift.png");

  // No arguments: the function runs with none.
  int plainRuns = 0;
  // Closes w so that the next push shows in its own call. With w still open it would wait and
  // plainRuns would stay 0.
  POPUPS::Next();
  POPUPS::Push(test::drawnWindow(), [&] { ++plainRuns; });
  EXPECT_EQ(plainRuns, 1);
  // Gifts never show, so their functions never run.
  int giftRuns = 0;
  POPUPS::Push(test::drawnWindow(), [&] { ++giftRuns; }, nullptr, "", "", false, "gifts");
  POPUPS::Next();
  pass(1000);
  EXPECT_EQ(giftRuns, 0);
}

TEST_F(PopupQueueTest, TheMessageFieldGetsTheKeyboardWithItsTextSelected) {
  auto w = drawnWindow();
  POPUPS::Push(w);
  auto field = std::static_pointer_cast<TextField>(w->getChildByName("bMessage"));
  EXPECT_TRUE(field->selectable());
  EXPECT_EQ(stage->focus(), field.get());
  EXPECT_EQ(field->selectionBeginIndex(), 0);
  // From 0 to the length covers the whole text, so typing replaces the default message.
  EXPECT_EQ(field->selectionEndIndex(), field->length());
}

// ---- free-standing popups and placement ----

class PlacementTest : public test::UiTest {};

TEST_F(PlacementTest, WindowsSitAboveTheScreenCentreByLayout) {
  const Point centre = GLOBAL::_SCREENCENTER();
  // The rise above the centre depends on the layout: 50 in the small one, 100 in the other. The
  // loop ends on false, so the box below is placed with a rise of 100.
  for (const auto& [small, rise] : {std::pair{true, 50.0}, std::pair{false, 100.0}}) {
    GAME::_isSmallSize() = small;
    Sprite w;
    POPUPSETTINGS::AlignToCenter(w);
    EXPECT_DOUBLE_EQ(w.x(), centre.x) << small;
    EXPECT_DOUBLE_EQ(w.y(), centre.y - rise) << small;
  }
  // The top-left form takes the object's size, and its padding unless told not to.
  Sprite box;
  box.graphics().beginFill(0);
  box.graphics().drawRect(0, 0, 200, 60);
  box.graphics().endFill();
  POPUPSETTINGS::AlignToUpperLeft(box);
  EXPECT_DOUBLE_EQ(box.x(), centre.x - 100);
  // Half the 60 high box and the 100 of padding are both taken off the centre. Passing true below
  // drops the 100 and keeps the 30.
  EXPECT_DOUBLE_EQ(box.y(), centre.y - 100 - 30);
  POPUPSETTINGS::AlignToUpperLeft(box, true);
  EXPECT_DOUBLE_EQ(box.y(), centre.y - 30);
}

TEST_F(PlacementTest, TheOpeningScaleGrowsFromNineTenthsInAFifthOfASecond) {
  auto w = std::make_shared<Sprite>();
  POPUPSETTINGS::ScaleUp(w);
  EXPECT_DOUBLE_EQ(w->scaleX(), 0.9);
  clock->advance(100);
  // Moving the clock alone changes no scale; the tweener applies the new time when it is updated.
  // At 100 of 200 ms the scale is 0.9 + 0.1 * 0.75 = 0.975.
  GLOBAL::tweener().update();
  // A quadratic ease-out is three quarters of the way at half the time.
  EXPECT_NEAR(w->scaleX(), 0.975, 1e-6);
  clock->advance(100);
  GLOBAL::tweener().update();
  EXPECT_DOUBLE_EQ(w->scaleY(), 1);

  // From the top-left form the centre of the bounds stays put.
  auto box = std::make_shared<Sprite>();
  box->graphics().beginFill(0);
  box->graphics().drawRect(0, 0, 200, 100);
  box->graphics().endFill();
  // A 200 by 100 box at (50, 40) has its centre at (150, 90). At scale 0.9 it measures 180 by 90,
  // so its corner has to start at (60, 45) to keep that centre.
  box->setPosition(50, 40);
  POPUPSETTINGS::ScaleUpFromTopLeft(box);
  // Looks at the start, the middle and the end of the 200 ms; the third advance runs past the end.
  for (int i = 0; i < 3; ++i) {
    Rect r = box->getBounds(stage.get());
    EXPECT_NEAR(r.x + r.width / 2, 150, 1e-6);
    EXPECT_NEAR(r.y + r.height / 2, 90, 1e-6);
    clock->advance(100);
    GLOBAL::tweener().update();
  }
  EXPECT_DOUBLE_EQ(box->scaleX(), 1);
}

TEST_F(PlacementTest, ACentredPopupFollowsAResizeOnTheNextFrameUntilRemoved) {
  auto w = std::make_shared<Sprite>();
  POPUPS::Add(w, POPUPS::k_CENTER);
  EXPECT_EQ(w->parent(), GLOBAL::_layerTop().get());
  // The 50 is the small layout's rise, so this test relies on the fixture starting in that layout.
  EXPECT_DOUBLE_EQ(w->y(), GLOBAL::_SCREENCENTER().y - 50);
  // A resize that moves the centre (the wild-monster bar takes the bottom, say).
  const Point moved{420, 300};
  GLOBAL::_SCREENCENTER() = moved;
  nextFrame();
  EXPECT_DOUBLE_EQ(w->x(), moved.x);
  EXPECT_DOUBLE_EQ(w->y(), moved.y - 50);

  POPUPS::Remove(w);
  EXPECT_EQ(w->parent(), nullptr);
  // A place far from the centre: if the popup were still followed, the next frame would put it
  // back at 420.
  w->setPosition(3, 4);
  nextFrame();
  EXPECT_DOUBLE_EQ(w->x(), 3) << "removed, it no longer moves";
  POPUPS::Remove(w);  // on no layer: nothing happens
  POPUPS::Remove();

  // Alignment 0 leaves it where the caller put it.
  auto left = std::make_shared<Sprite>();
  left->setPosition(7, 8);
  POPUPS::Add(left);
  nextFrame();
  EXPECT_DOUBLE_EQ(left->x(), 7);
  EXPECT_DOUBLE_EQ(left->y(), 8);
}

TEST_F(PlacementTest, OneBackgroundSlotCoveringTheScreen) {
  POPUPS::AddBG();
  // The second call must not stack another background, which would dim the screen twice and leave
  // one behind after a single RemoveBG.
  POPUPS::AddBG();
  int dimmers = 0;
  for (const auto& c : GLOBAL::_layerTop()->children()) dimmers += c->name() == "popup_bg";
  EXPECT_EQ(dimmers, 1);
  const Rect& screen = GLOBAL::_SCREEN();
  Rect r = POPUPS::background()->getBounds(GLOBAL::_layerTop().get());
  EXPECT_DOUBLE_EQ(r.x, screen.x);
  EXPECT_DOUBLE_EQ(r.width, screen.width);
  EXPECT_DOUBLE_EQ(r.height, screen.height);
  POPUPS::RemoveBG();
  EXPECT_EQ(GLOBAL::_layerTop()->numChildren(), 0);
}

}  // namespace
}  // namespace qf
