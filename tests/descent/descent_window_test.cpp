// The descent window against the devserver's descent: its rows fetched over loopback, the
// board built from them on the real renderer, the target and the fog, the dark and the
// destroyed yards, the tutorial's one marker, the first view, the return button and a second
// build; then a descent yard loaded for an attack and the save that destroys it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/WMBASE.hpp"
#include "maproom/map_front_fixture.hpp"
#include "support/screen_player.hpp"
#include "maproom_ashdeep/DescentBasePopup.hpp"
#include "maproom_ashdeep/DescentLayer.hpp"
#include "maproom_ashdeep/DescentMapRoom.hpp"
#include "maproom_ashdeep/DescentMonsterBase.hpp"
#include "maproom_ashdeep/DescentView.hpp"
#include "maproom_ashdeep/ASHDEEP_DESCENT_POPUPS.hpp"
#include "platform/clips/image_slot.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "shell/SOUNDS.hpp"
#include "platform/core/timers.hpp"
#include "support/image_drain.hpp"

namespace qf {
namespace descent_window_test {

using maptest::MapFrontTest;
using Json = value::Json;

// Seeds depth rows on the loopback server, fetches them into the static yard list, then builds a
// real window on a hand-made bridge record whose callbacks only count calls or store values. Tests
// call seed, fetchRows and open in that order, because the board reads the yard list while the
// window is being initialised. The front-end test leaves out open and lets MAPROOM_DESCENT make
// its own window, and the last test talks to the server without any window. Yard list, open flag,
// tutorial stage and current view are static state shared by the tests, so windows have to be
// closed and the list emptied between them.
class DescentWindowTest : public MapFrontTest {
 protected:
  // The base fixture goes first because the clock and server used here come from it. Images are
  // fetched from that same server, and their timers run on the fake clock, so a picture arrives
  // only when a test drains the cache or moves time on.
  void SetUp() override {
    MapFrontTest::SetUp();
    useEnglish();
    // A constant source gives the same value on each call, so the exact coordinates the tests
    // compare can be repeated from run to run.
    DescentLayer::jitterSource() = [] { return 2; };
    // Sound counts are static; clearing them lets the first test read a zero for the click as "not
    // played in this test".
    SOUNDS::state().concurrent.clear();
    imageTimers = std::make_unique<Timers>(*clock);
    ImageCache::useTimers(*imageTimers);
    ImageCache::prependImagePath() = server.baseUrl() + "assets/";
  }
  // Hide runs while the base fixture is still up, since it calls back into the record and takes
  // the window off the layer. It is harmless after a test that has already closed its window,
  // because a second Hide does nothing. The jitter source and the yard list are static and would
  // otherwise reach the next test.
  void TearDown() override {
    if (window) window->Hide();
    DescentLayer::jitterSource() = nullptr;
    WMBASE::_descentBases().clear();
    MapFrontTest::TearDown();
  }
  // The player's descent rows on the server: the listed depths destroyed.
  void seed(const std::vector<int>& destroyed) {
    // Each row is base id, depth and destroyed flag, with the id being 200 plus the depth. For
    // seed({1, 2}) the rows run [201,1,1], [202,2,1], [203,3,0] and on to [213,13,0], which is why
    // the third depth is loaded as base 203 further down.
    Json rows = Json::array();
    for (int depth = 1; depth <= 13; ++depth) {
      const bool gone = std::find(destroyed.begin(), destroyed.end(), depth) != destroyed.end();
      rows.push_back(Json::array({200 + depth, depth, gone ? 1 : 0}));
    }
    // The rows travel as JSON text inside a string field, and the call replaces what an earlier
    // seed in the same test left, so a test can seed again to move the player on.
    server.control("descent", {{"id", std::to_string(me.id)}, {"rows", rows.dump()}});
  }
  // The descent's rows as the Ashdeep root answers them, handed to the yard list.
  Json fetchRows() {
    // The reply's error defaults to 1 when the member is absent, so an answer without any error
    // field fails the check instead of passing as a success.
    const Json reply = rawAt(me, "/api/v1.0.7-beta/qf/base/load", {{"userid", ""}, {"baseid", "0"}, {"type", "idescent"}});
    EXPECT_EQ(reply.value("error", Json(1)), 0) << reply.dump();
    WMBASE::DescentData(reply["wmstatus"]);
    return reply;
  }
  // Opens a window on a record like the descent's front makes.
  void open() {
    // Builds the record afresh on each call and fills it before init, which reads it and calls
    // readyFunction and setLastView. The counters are not reset here, so a test that opens twice
    // has to clear or allow for them itself.
    record = std::make_shared<MapRoomBridge>();
    record->playerBaseID = 77;
    record->playerBaseSeed = 1234;
    record->readyFunction = [this] { ++ready; };
    // Stands in for the front's closing: it counts the call, drops the open flag and detaches the
    // window. The window stays alive through the fixture's pointer, so tests can still look at it
    // after closing.
    record->Hide = [this] {
      ++hidden;
      MAPROOM_DESCENT::_open() = false;
      if (window) window->removeFromParent();
    };
    record->setLastView = [this](int v) { lastViews.push_back(v); };
    record->MAPROOM.DescentLevel = [] { return MAPROOM_DESCENT::_descentLvl(); };
    // Copied from the fixture member, so a test has to set lastView before calling open for it to
    // have an effect.
    record->_lastView = lastView;
    // The descent's front is open while its window is (the base actions take its record then).
    MAPROOM_DESCENT::_open() = true;
    window = DescentMapRoom::create();
    window->init(record);
    GLOBAL::_layerWindows()->addChild(window);
  }
  // Searches by depth rather than by index, since the board may hold fewer than 13 markers (the
  // tutorial shows one). Gives null when no marker has that depth, so callers that dereference it
  // rely on the depth being on the board.
  std::shared_ptr<DescentMonsterBase> marker(int depth) const {
    for (const auto& m : window->players->basesWM)
      if (auto d = std::dynamic_pointer_cast<DescentMonsterBase>(m); d && d->level() == depth) return d;
    return nullptr;
  }

  std::unique_ptr<Timers> imageTimers;
  std::shared_ptr<MapRoomBridge> record;
  std::shared_ptr<DescentMapRoom> window;
  int ready = 0, hidden = 0, lastView = 0;
  std::vector<int> lastViews;
};

TEST_F(DescentWindowTest, TwoDestroyedDepthsMakeTheThirdTheTargetUnderTheFog) {
  seed({1, 2});
  fetchRows();
  // With depths 1 and 2 gone the player's level is 3, the first one still standing, while the
  // board's targetLvl below is 2. The two numbers differ by one here and must not be swapped.
  EXPECT_EQ(MAPROOM_DESCENT::_descentLvl(), 3);
  open();
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(lastViews, std::vector<int>{0});
  // The current view is held statically as a display object, so the descent view is converted to
  // the same pointer type before comparing.
  EXPECT_EQ(DescentMapRoom::currentView(), DisplayObjectPtr(window->dv));
  EXPECT_EQ(SOUNDS::state().concurrent["click1"], 0) << "no click for the first view";
  const DescentLayer& board = *window->players;
  ASSERT_EQ(board.basesWM.size(), 13u);
  EXPECT_EQ(board.targetLvl, 2);
  ASSERT_EQ(board.targetBase, marker(3));
  // The fog is placed by the target: its y is 420 with the third depth as target and 260 when the
  // first is, as a later test checks.
  EXPECT_DOUBLE_EQ(window->dv->shroud->x(), -50);
  EXPECT_DOUBLE_EQ(window->dv->shroud->y(), 420);

  // The cases cover the three kinds of yard: destroyed ones with no art and no reaction, the
  // target with art, hover and clicks, and deeper dark ones with art and hover but no clicks.
  // Labels are shared between depths, so 3 and 4 both use base2 and differ only by the dark
  // suffix.
  struct Case {
    int depth;
    const char* label;
    bool art, hover, clicks;
  } cases[] = {
      {1, "base1_destroyed", false, false, false}, {2, "base1_destroyed", false, false, false},
      {3, "base2", true, true, true},              {4, "base2_dark", true, true, false},
      {5, "base3_dark", true, true, false},        {8, "base4_dark", true, true, false},
      {13, "base7_dark", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    const auto m = marker(c.depth);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->mcBase->currentLabel(), c.label);
    EXPECT_EQ(m->offState->visible(), c.art);
    EXPECT_EQ(m->takesHover(), c.hover);
    EXPECT_EQ(m->takesClicks(), c.clicks);
    // The table is indexed by the depth itself, not by depth minus one, unlike basesWM, where the
    // third depth sits at index 2.
    const Point slot = DescentLayer::descentBaseProps[static_cast<std::size_t>(c.depth)];
    EXPECT_DOUBLE_EQ(m->x(), slot.x);
    EXPECT_DOUBLE_EQ(m->y(), slot.y);
  }
  // A deeper yard lights up on hovering but never opens.
  marker(4)->dispatchEvent(MouseEvent(events::kMouseOver));
  EXPECT_EQ(marker(4)->state(), "over");
  marker(4)->dispatchEvent(MouseEvent(events::kMouseDown));
  EXPECT_EQ(marker(4)->state(), "over");
  // The target opens its popup with the depth at its place.
  const auto target = marker(3);
  target->dispatchEvent(MouseEvent(events::kMouseDown));
  EXPECT_EQ(target->state(), "down");
  ASSERT_EQ(target->popUp->parent(), target.get());
  EXPECT_EQ(target->popUp->gauge.currLvl, 3);
  // The popup is animated into place, so its final offset from the marker can only be read once
  // the animations have ended.
  finishAnimations();
  EXPECT_DOUBLE_EQ(target->popUp->x(), 15);
  EXPECT_DOUBLE_EQ(target->popUp->y(), -225);
  // A descent yard has no one to talk to: the truce and message buttons are taken off the popup
  // altogether, which is why the check is on the parent and not on visibility.
  EXPECT_FALSE(target->popUp->truceBtn->parent());
  EXPECT_FALSE(target->popUp->msgBtn->parent());
}

TEST_F(DescentWindowTest, TheTargetsAttackButtonLoadsItAsADescentAttackAndClosesTheWindow) {
  seed({1, 2});
  fetchRows();
  open();
  struct Load {
    double baseid;
    std::string mode;
  };
  std::vector<Load> loads;
  // Records the request in place of loading a yard and returns true, so the caller carries on as
  // after an accepted load. Only the base id and the mode are kept.
  record->LoadBase = [&](const std::string&, double, double baseid, const std::string& mode, int) {
    loads.push_back({baseid, mode});
    return true;
  };
  // The record needs a way back to the window for the attack to close it. The window is looked up
  // when called, not when the lambda is made.
  record->MAPROOM._mc = [this]() -> std::shared_ptr<MapWindow> { return window; };
  const auto target = window->players->targetBase;
  target->dispatchEvent(MouseEvent(events::kMouseDown));
  ASSERT_EQ(target->attackBtn->labelField()->text(), test::english("map_attack_btn"));
  EXPECT_EQ(target->helpBtn->labelField()->text(), test::english("map_view_btn"));
  // The popup's button acts on a full click, while the marker and the return button act on the
  // press alone; sending the wrong event would leave the test with no load.
  target->attackBtn->dispatchEvent(MouseEvent(events::kClick));
  ASSERT_EQ(loads.size(), 1u);
  // 203 is the third depth's row id, and iwmattack is the descent's own attack mode, which the
  // last test also sends to the server.
  EXPECT_EQ(loads[0].baseid, 203);
  EXPECT_EQ(loads[0].mode, "iwmattack");
  // One Hide and an empty bridge together show that the attack closed the window through the
  // record and let go of it.
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(DescentMapRoom::BRIDGE());
}

// The destroyed depths have a gap here: 2 is gone while 1 still stands. The board picks the
// shallowest standing yard as target, yet no marker at all accepts a press, so the player cannot
// attack from this state.
TEST_F(DescentWindowTest, AStandingFirstDepthUnderADestroyedSecondIsTheTargetButTakesNoClicks) {
  seed({2});
  fetchRows();
  open();
  const DescentLayer& board = *window->players;
  EXPECT_EQ(board.targetBase, marker(1));
  EXPECT_EQ(board.targetLvl, 1);
  EXPECT_DOUBLE_EQ(window->dv->shroud->y(), 260);
  for (const auto& m : board.basesWM) EXPECT_FALSE(std::dynamic_pointer_cast<DescentMonsterBase>(m)->takesClicks());
  // The press must leave the state at "off"; a marker that ignored clicks but still changed to
  // "down" would show a popup.
  marker(1)->dispatchEvent(MouseEvent(events::kMouseDown));
  EXPECT_EQ(marker(1)->state(), "off");
}

TEST_F(DescentWindowTest, TheWindowOpensOnTheTargetAndFollowsTheTutorialStage) {
  // Four depths are destroyed in each case, so the fifth is the target. At stage 129 the board
  // holds just the first depth's marker and the view ends there; from 130 on it holds all 13 and
  // ends on depth 5. A remembered list view is overridden at stage 130 but respected at 200, where
  // the descent view is then not put in the window.
  struct Case {
    int stage, lastView;
    std::size_t markers;
    int scrolledTo;  // depth the view ends on
    bool shown;      // the descent view is put in the window
  } cases[] = {{129, 0, 1, 1, true}, {130, 1, 13, 5, true}, {200, 0, 13, 5, true}, {200, 1, 13, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stage << " " << c.lastView);
    // Stage and remembered view are set ahead of open, because marker count and first view are
    // settled while the window is built.
    TUTORIAL::_stage() = c.stage;
    lastView = c.lastView;
    seed({1, 2, 3, 4});
    fetchRows();
    // The recorded views pile up across openings, so they are emptied for each case to compare
    // only what this one reported.
    lastViews.clear();
    open();
    EXPECT_EQ(window->players->basesWM.size(), c.markers);
    // The descent has no list view: a remembered list shows nothing.
    EXPECT_EQ(lastViews, c.shown ? std::vector<int>{0} : std::vector<int>{});
    EXPECT_EQ(DescentMapRoom::currentView() == DisplayObjectPtr(window->dv), c.shown);
    finishAnimations();
    const DescentView& view = *window->dv;
    const Point slot = DescentLayer::descentBaseProps[static_cast<std::size_t>(c.scrolledTo)];
    // Centres the yard in the viewport, 30 higher, cuts to whole pixels and then holds the result
    // between the two ends of travel. For a viewport at y 0 and 600 high, a yard at y 1000 gives
    // -1000 + 300 - 30 = -730, which lies between -1242 and 0 and stays. A yard at y 100 would
    // give 170 and is held at 0.
    const double wantY = std::clamp(std::trunc(-(slot.y - view.V.y) + view.V.height / 2 - 30),
                                    view.V.y + view.V.height - 1842, view.V.y);
    EXPECT_DOUBLE_EQ(view.shell->y(), wantY);
    EXPECT_DOUBLE_EQ(view.shell->x(), view.V.x) << "as wide as the picture: no sideways travel";
    // Each case needs a new window on a new record, so this one is closed and dropped before the
    // loop goes round.
    window->Hide();
    window.reset();
  }
}

// The corner's minimap is the descent's own: it stands inside the window on the stage, its
// dots inside its picture, and a press at its head takes the board up there.
TEST_F(DescentWindowTest, TheMiniMapStandsInItsCornerWithItsDotsInsideAndAPressAtItsHeadScrolls) {
  seed({1, 2, 3, 4});
  fetchRows();
  open();
  finishAnimations();
  DescentView& view = *window->dv;
  const auto& mini = view.miniMap;
  ASSERT_TRUE(mini && mini->background());
  // Both rectangles are taken in stage coordinates, and the nearer of the stage's edge and the
  // window's edge is the limit, so the minimap may not stick out of either.
  const Rect whole = mini->getBounds(stage.get());
  const Rect shown = window->getBounds(stage.get());
  EXPECT_LE(whole.x + whole.width, std::min<double>(stage->stageWidth(), shown.x + shown.width));
  EXPECT_LE(whole.y + whole.height, std::min<double>(stage->stageHeight(), shown.y + shown.height));
  // Measured in the minimap's own coordinates, which are those of the dots' positions. A dot may
  // overhang the picture by kDotShift on each side, since its stored point is its corner and not
  // its centre.
  const Rect picture = mini->background()->getBounds(mini.get());
  ASSERT_FALSE(mini->dots().empty());
  for (const auto& dot : mini->dots()) {
    EXPECT_GE(dot.at.x, picture.x - maproom::MiniMap::kDotShift);
    EXPECT_GE(dot.at.y, picture.y - maproom::MiniMap::kDotShift);
    EXPECT_LE(dot.at.x + maproom::MiniMap::kDotSize, picture.x + picture.width + maproom::MiniMap::kDotShift);
    EXPECT_LE(dot.at.y + maproom::MiniMap::kDotSize, picture.y + picture.height + maproom::MiniMap::kDotShift)
        << "a dot below the picture";
  }
  // Four destroyed depths put the opening view well down the descent, which leaves room for the
  // board to travel towards its head.
  const double startY = view.shell->y();
  // Above the fog, which keeps the depths not yet reached.
  const Point high = mini->localToGlobal({picture.x + picture.width / 2, picture.y + 4});
  stage->injectMouseMove(high.x, high.y);
  stage->injectClick(high.x, high.y);
  // Forty steps of 25 ms move the fake clock on by one second, with the tweener updated at each
  // step because nothing else drives it here.
  for (int i = 0; i < 40; ++i) {
    clock->advance(25);
    GLOBAL::tweener().update();
  }
  // The shell's y grows as the view nears the head, since the picture slides down behind the
  // viewport.
  EXPECT_GT(view.shell->y(), startY) << "the board moved up to the descent's head";
  keepShot("descent-minimap-in-its-corner");
}

// With the wild-monster bar up, which lowers the screen's centre by 20, the window's frame
// still stands whole on the stage, and its return button takes the press.
TEST_F(DescentWindowTest, UnderTheWildMonsterBarTheFrameStaysOnTheStage) {
  // The first centre is the usual one and the second is 20 lower. No Hide is needed between the
  // passes, as pressing the return button closes the window each time.
  for (const double centreY : {335.0, 355.0}) {
    SCOPED_TRACE(centreY);
    GLOBAL::_SCREENCENTER() = {380, centreY};
    seed({1, 2});
    fetchRows();
    open();
    finishAnimations();
    const auto border = window->getChildByName("mcFrame");
    ASSERT_TRUE(border);
    const Rect whole = border->getBounds(stage.get());
    EXPECT_GE(whole.y, 0);
    EXPECT_LE(whole.y + whole.height, stage->stageHeight()) << "the frame's foot is cut";
    // Presses through the stage like a player would, so a button that is covered or off the screen
    // fails, with the reason printed, where a directly dispatched event would still get through.
    test::ScreenPlayer player(stage);
    ASSERT_TRUE(player.press(*window->bReturn())) << player.whyNotReached(*window->bReturn());
    EXPECT_FALSE(MAPROOM_DESCENT::_open());
  }
}

TEST_F(DescentWindowTest, DraggingMovesTheDescentUpAndDownOnlyAndTheMiniMapFollows) {
  seed({1, 2});
  fetchRows();
  open();
  finishAnimations();
  DescentView& view = *window->dv;
  const double startY = view.shell->y();
  // Press on an empty stretch of the descent, away from the yards, and pull up and sideways.
  const Point press = view.localToGlobal({60, 520});
  // The mouse is placed before the press, because the drag measures its travel from where the
  // pointer was when it began.
  stage->injectMouseMove(press.x, press.y);
  view.map_mc->dispatchEvent(MouseEvent(events::kMouseDown));
  ASSERT_TRUE(view.dragging());
  stage->injectMouseMove(press.x + 90, press.y - 200);
  // The shell follows the pointer over several frames rather than jumping, so the loop gives it
  // time to settle.
  for (int i = 0; i < 40; ++i) nextFrame();
  EXPECT_DOUBLE_EQ(view.shell->x(), view.V.x) << "no sideways travel, and no division by it";
  // Each step is cut to whole pixels, so the pull stops within a few pixels of the mouse.
  EXPECT_NEAR(view.shell->y(), startY - 200, 4);
  EXPECT_LT(view.shell->y(), startY - 190);
  // The picture is as wide as the viewport, so the horizontal travel is zero; the fraction must
  // come out as a plain 0 and not as the result of 0 / 0.
  EXPECT_DOUBLE_EQ(view.fractionX(view.shell->x()), 0);
  EXPECT_NEAR(view.miniMap->pctY, view.fractionY(view.shell->y()), 0.01);
  EXPECT_DOUBLE_EQ(view.miniMap->pctX, 0);
  // Released through the stage and not on the map, so the drag ends wherever the pointer happens
  // to be.
  stage->injectMouseUp(press.x + 90, press.y - 200);
  EXPECT_FALSE(view.dragging());
}

TEST_F(DescentWindowTest, TheReturnButtonClosesWithoutALoadAndASecondGetAddsNothing) {
  seed({1});
  fetchRows();
  open();
  const auto first = window->players->targetBase;
  // Get is called again by hand on a built board. Markers and rows stay at 13 instead of growing
  // to 26, and the target is the same object, so pointers held by others remain valid.
  window->Get();
  EXPECT_EQ(window->players->basesWM.size(), 13u);
  EXPECT_EQ(window->players->baseData.size(), 13u);
  EXPECT_EQ(window->players->targetBase, first);
  EXPECT_EQ(window->players->targetLvl, 1);

  // The count of load requests before closing is the baseline; closing must not add one.
  const std::size_t loadsBefore = posted("qf/base/load").size();
  window->bReturn()->dispatchEvent(MouseEvent(events::kMouseDown));
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(DescentMapRoom::BRIDGE());
  EXPECT_FALSE(window->parent());
  EXPECT_FALSE(DescentView::existing()) << "the next opening builds a new view";
  EXPECT_EQ(posted("qf/base/load").size(), loadsBefore);
  window->Hide();
  EXPECT_EQ(hidden, 1) << "a closed window's Hide does nothing";

  // The next opening starts from the rows as the server has them now.
  seed({1, 2});
  fetchRows();
  open();
  EXPECT_EQ(window->players->targetBase, marker(3));
}

TEST_F(DescentWindowTest, TheFrontOpensTheWindowOnTheRowsAndEveryOpeningLoadsThemAgain) {
  seed({1, 2});
  // Pretends the player last used the list view, so that the 0 checked below shows the descent put
  // the stat back to its map view.
  GLOBAL::_otherStats() = Json{{"mrlv", 1}};
  MAPROOM_DESCENT::Setup(true);
  // Setup only starts the request; the window exists once the load state reaches 2, so it must not
  // be touched before that.
  ASSERT_TRUE(waitFor([] { return MAPROOM_DESCENT::loadState() == 2; }));
  const auto shown = MAPROOM_DESCENT::_mc();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->players->targetBase, std::dynamic_pointer_cast<DescentMonsterBase>(shown->players->basesWM[2]));
  EXPECT_EQ(GLOBAL::StatGet("mrlv"), 0) << "the descent shows its map view";
  // Counted after the first opening has loaded, so that closing can be held to no extra load and
  // the second opening to exactly one.
  const std::size_t loads = posted("qf/base/load").size();

  shown->bReturn()->dispatchEvent(MouseEvent(events::kMouseDown));
  EXPECT_FALSE(MAPROOM_DESCENT::_open());
  EXPECT_FALSE(shown->parent());
  // Lets pending network work finish first, or a load sent late would slip past the count.
  settle();
  EXPECT_EQ(posted("qf/base/load").size(), loads) << "closing loads no yard";

  seed({1, 2, 3});
  MAPROOM_DESCENT::Setup(true);
  ASSERT_TRUE(waitFor([] { return MAPROOM_DESCENT::loadState() == 2; }));
  EXPECT_EQ(posted("qf/base/load").size(), loads + 1);
  EXPECT_EQ(posted("qf/base/load").back()["type"], "idescent");
  ASSERT_TRUE(MAPROOM_DESCENT::_mc());
  EXPECT_NE(MAPROOM_DESCENT::_mc(), shown) << "a new window";
  EXPECT_EQ(MAPROOM_DESCENT::_mc()->players->targetLvl, 3);
  // The fixture's own window is unset in this test, so TearDown would not close the one the front
  // made.
  MAPROOM_DESCENT::Hide();
}

TEST_F(DescentWindowTest, TheDescentPictureAndTheFogAreDrawnOverTheBoard) {
  seed({1, 2});
  fetchRows();
  open();
  const auto ground = std::dynamic_pointer_cast<DisplayObjectContainer>(window->dv->map_mc->getChildAt(0));
  ASSERT_TRUE(ground);
  // The ground starts without its picture; draining runs the loads and their timers until the
  // bitmap has been added as a further child.
  test::drainImageCache(*clock, *imageTimers);
  ASSERT_GE(ground->numChildren(), 2) << "the descent's picture arrives";
  const auto target = window->players->targetBase;
  // The popup has to be open before the frame is taken, as the last checks read its pixels.
  target->dispatchEvent(MouseEvent(events::kMouseDown));
  keepShot("dv92_descent_window");
  const BitmapData& frame = shoot("dv92_descent_window");
  // Above the target the descent shows; well under it the fog darkens everything.
  const Point at = target->localToGlobal({0, 0});
  // Averages luminance over every third pixel in both directions, so a 100 by 60 area takes 34 x
  // 20 = 680 samples. An area with no pixels gives 0 rather than dividing by zero.
  auto mean = [&](const Rect& r) {
    long sum = 0, n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.bottom()); y += 3)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); x += 3) {
        sum += luminance(frame.getPixel32(x, y));
        ++n;
      }
    return n ? sum / n : 0;
  };
  // Both samples lie 330 pixels left of the target, one above it and one below, so the difference
  // comes from the fog and not from the yard or its popup.
  const long above = mean({at.x - 330, at.y - 200, 100, 60});
  const long fogged = mean({at.x - 330, at.y + 170, 100, 60});
  EXPECT_GT(above, fogged + 15);
  // The absolute limit backs up the comparison: without it a bright lower area would pass as long
  // as the upper one were brighter still.
  EXPECT_LT(fogged, 45);
  // The open popup is drawn: its panel is not the fog's colour.
  const Rect popup = target->popUp->getBounds(stage.get());
  EXPECT_GT(popup.width, 100);
  EXPECT_GT(mean({popup.x + 20, popup.y + 60, 100, 20}), fogged);
}

// The portal's invitation as the player sees it: the oval beside its text holds the realm
// leader's portrait, drawn over the oval's own dark panel.
TEST_F(DescentWindowTest, TheInvitationsOvalShowsTheRealmLeadersPortrait) {
  BASE::yardType() = EnumYardType::MAIN_YARD;
  GLOBAL::setMode("build");
  GLOBAL::_loadmode() = "build";
  ASHDEEP_DESCENT_POPUPS::ShowEnticePopup();
  const auto w = shown();
  ASSERT_TRUE(w);
  test::drainImageCache(*clock, *imageTimers);
  finishAnimations();
  const auto slot = w->findChild<clips::ImageSlot>("mcPicture");
  ASSERT_TRUE(slot) << "the oval holds no picture";
  ASSERT_TRUE(slot->hasPicture());
  // A missing file could be answered with a placeholder picture, which would still count as
  // loaded; the server's log tells the two apart.
  for (const auto& e : server.log())
    if (e.value("path", "") == "/assets/" + slot->imageKey()) EXPECT_FALSE(e.value("placeholder", false));
  const Rect oval = w->child<DisplayObject>("mcPortal")->getBounds(stage.get());
  // Shrinks the oval's box by 20 at the sides and 25 at top and bottom, so its rim is left out; a
  // 100 by 150 box would leave 60 by 100.
  const Rect inner{oval.x + 20, oval.y + 25, oval.width - 40, oval.height - 50};
  ASSERT_GT(inner.width, 20);
  // The pixels are copied out before the slot is hidden and the stage drawn again, so the
  // comparison does not depend on the first frame surviving the second render. Both loops go row
  // by row, which keeps the running index on the same pixel.
  std::vector<std::uint32_t> drawn;
  const BitmapData& with = stage->render();
  for (int y = static_cast<int>(inner.y); y < static_cast<int>(inner.bottom()); ++y)
    for (int x = static_cast<int>(inner.x); x < static_cast<int>(inner.right()); ++x) drawn.push_back(with.getPixel32(x, y));
  slot->setVisible(false);
  const BitmapData& without = stage->render();
  std::size_t i = 0, differing = 0;
  for (int y = static_cast<int>(inner.y); y < static_cast<int>(inner.bottom()); ++y)
    for (int x = static_cast<int>(inner.x); x < static_cast<int>(inner.right()); ++x)
      differing += without.getPixel32(x, y) != drawn[i++];
  EXPECT_GT(differing, drawn.size() / 2) << "the oval's middle shows only its empty panel";
  POPUPS::Next();
}

TEST_F(DescentWindowTest, ADescentYardLoadsAsItsDepthsTribeYardAndItsDestroyingSaveCountsOnce) {
  seed({1, 2});
  server.control("descent", {{"id", std::to_string(me.id)}, {"loot", Json{{"r1", 1000}, {"r2", 200}}.dump()}});
  // A camp: its buildings by type.
  auto kinds = [](const Json& yard) {
    // Counts buildings per type number; a building without a type is counted under 0.
    std::map<int, int> n;
    for (const auto& [key, b] : yard["buildingdata"].items()) ++n[b.value("t", 0)];
    return n;
  };
  const Json shallow = rawAt(me, "/api/v1.0.7-beta/qf/base/load", {{"userid", ""}, {"baseid", "203"}, {"type", "iwmview"}});
  const Json deep = rawAt(me, "/api/v1.0.7-beta/qf/base/load", {{"userid", ""}, {"baseid", "213"}, {"type", "iwmview"}});
  const auto few = kinds(shallow), more = kinds(deep);
  EXPECT_LT(shallow["buildingdata"].size(), deep["buildingdata"].size()) << "stronger with depth";
  EXPECT_EQ(few.count(21), 0u) << "no tower at the third depth";
  EXPECT_EQ(more.at(21), 1) << "a sniper tower at the last";
  for (const auto& camp : {few, more}) {
    EXPECT_EQ(camp.at(14), 1);
    for (int none : {15, 17, 20, 22, 24}) EXPECT_EQ(camp.count(none), 0u) << "no housing, walls, cannons, bunker or traps: " << none;
  }
  EXPECT_TRUE(deep["monsters"]["housed"].empty()) << "no defenders";
  // The champion is the four-letter string, not a JSON null.
  EXPECT_EQ(deep["champion"], "null");
  EXPECT_EQ(shallow["wmid"], 203);

  const Json attack = rawAt(me, "/api/v1.0.7-beta/qf/base/load", {{"userid", ""}, {"baseid", "203"}, {"type", "iwmattack"}});
  ASSERT_TRUE(attack.contains("attackid")) << attack.dump();
  const std::string id = std::to_string(attack["attackid"].get<std::int64_t>());
  // The loot has one ordinary gain, a zero, a resource the player had none of, and a negative
  // amount, so each kind of sum shows in the totals below.
  const net::Pairs save{{"baseid", "203"},
                        {"basesaveid", "1"},
                        {"attackid", id},
                        {"destroyed", "1"},
                        {"attackloot", Json{{"r1", 100}, {"r2", 0}, {"r3", 50}, {"r4", -30}}.dump()}};
  EXPECT_EQ(rawAt(me, "/api/v1.0.7-beta/qf/base/save", save).value("error", Json(1)), 0);
  // Sending the identical save again must succeed without paying out twice, as a client may repeat
  // a save whose answer it did not get.
  EXPECT_EQ(rawAt(me, "/api/v1.0.7-beta/qf/base/save", save).value("error", Json(1)), 0) << "the same save again";
  const Json after = fetchRows();
  // Row index 2 is the third depth, now flagged destroyed.
  EXPECT_EQ(after["wmstatus"][2], Json::array({203, 3, 1}));
  // r1 is 1000 + 100 = 1100, where a double payout would give 1200; r3 starts at 0 and gets 50; r4
  // would be -30 and is held at 0.
  EXPECT_EQ(after["resources"], (Json{{"r1", 1100}, {"r2", 200}, {"r3", 50}, {"r4", 0}}));
  EXPECT_EQ(MAPROOM_DESCENT::_descentLvl(), 4);
}

}  // namespace descent_window_test
}  // namespace qf
