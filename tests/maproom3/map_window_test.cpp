// The hex map's window over a cell store fed by the devserver's hex world, on a 760 by 670
// stage and the fake clock: the graphics around the view, the bounds, the drag and click
// rules with injected input, the arrow keys, the glide, the zoom, hover and selection, and
// Refresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "hud/hud_fixture.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3AssetCache.hpp"
#include "maproom3/MapRoom3CellGraphic.hpp"
#include "maproom3/MapRoom3CellMouseover.hpp"
#include "maproom3/MapRoom3Tutorial.hpp"
#include "maproom3/MapRoom3Window.hpp"
#include "maproom3/data/MapRoom3Data.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/json.hpp"
#include "platform/display/keycodes.hpp"
#include "platform/fx/display_filters.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/KeyboardInputHandler.hpp"
#include "support/game_roots.hpp"

namespace qf {
namespace {

using Json = value::Json;

class MapWindowTest : public test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    openEmptyYard();
    ArrowKeyState::Reset();
  }
  void TearDown() override {
    if (window) window->Clear();
    window.reset();
    ArrowKeyState::Reset();
    HudTest::TearDown();
  }

  // A hex world of side by side cells, its store made and its opening's data applied.
  void makeWorld(int width, int height) {
    server.control("hexworld", {{"seed", "11"}, {"width", std::to_string(width)}, {"height", std::to_string(height)}});
    server.control("hexworld", {{"id", std::to_string(owner.id)}, {"version", "3"}});
    MapRoomManager::instance().init(true, server.baseUrl() + "worldmapv3/header.json");
    MapRoomManager::instance().mapRoom3URL = server.baseUrl() + "worldmapv3/";
    const Json header = json::decode(test::rawHttp(server.port(), "GET", "/worldmapv3/header.json").body);
    store = std::make_shared<MapRoom3Data>(header);
    MapRoom3::current()->setData(store);
    MapRoomManager::instance().isOpen = true;
    store->LoadInitialCellData();
    ASSERT_TRUE(waitFor([&] { return store->isInitialCellDataLoaded(); }));
    store->ParseInitialCellData();
  }
  // Opens a window centred on the (column, row).
  void open(Point centre) {
    window = std::make_shared<MapRoom3Window>(store);
    GLOBAL::_layerUI()->addChild(window);
    window->Init(centre);
  }
  // One record of a cell, applied as a cell reply.
  void put(int x, int y, Json record) {
    record["x"] = x;
    record["y"] = y;
    store->ParseCellData(Json{{"celldata", Json::array({record})}});
  }
  // A foreign yard on the cell, which shows the panel.
  void putYard(int x, int y) { put(x, y, Json{{"uid", 77}, {"bid", x * 1000 + y + 1}, {"b", 101}, {"n", "Moss"}}); }
  Point canvas() const { return {window->scrollingCanvas()->x(), window->scrollingCanvas()->y()}; }
  // The stage point of the centre of the cell's box.
  Point screenCentreOf(int column, int row) const {
    const double s = window->scrollingCanvas()->scaleX();
    return {canvas().x + (column * 104 + (row % 2 ? 52 : 0) + 52) * s, canvas().y + (row * 50 + 34) * s};
  }
  // Moves the fake clock and everything that runs on it.
  void wait(std::int64_t ms) {
    clock->advance(ms);
    GLOBAL::timers().poll();
    GLOBAL::tweener().update();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      wait(25);
      window->TickFast();
    }
  }
  // Every position of the buffer around the view centre.
  std::vector<std::pair<int, int>> bufferPositions(int width, int height) const {
    std::vector<std::pair<int, int>> out;
    const int left = static_cast<int>(window->centerPoint().x) - width / 2;
    const int top = static_cast<int>(window->centerPoint().y) - height / 2;
    for (int r = top; r < top + height; ++r)
      for (int c = left; c < left + width; ++c) out.emplace_back(c, r);
    return out;
  }

  std::shared_ptr<MapRoom3Data> store;
  std::shared_ptr<MapRoom3Window> window;
  Stage& stageRef() { return *stage; }
};

TEST_F(MapWindowTest, AnUpdateGivesEveryBufferPositionAGraphicAndTheOwnCellsWhoseRangeReachesIt) {
  makeWorld(40, 40);
  // An own cell far left of the view whose range reaches into it, and one whose range does not.
  put(2, 20, Json{{"uid", owner.id}, {"bid", 901}, {"b", 101}, {"r", 5}});
  put(2, 30, Json{{"uid", owner.id}, {"bid", 902}, {"b", 102}, {"r", 1}});
  open({12, 20});
  EXPECT_EQ(window->centerPoint().x, 12);
  EXPECT_EQ(window->centerPoint().y, 20);

  const auto positions = bufferPositions(12, 17);
  std::set<std::int64_t> shown;
  for (const auto& [c, r] : positions) {
    MapRoom3CellGraphic* g = window->graphicAt(c, r);
    ASSERT_NE(g, nullptr) << c << "," << r;
    ASSERT_EQ(g->cell(), store->GetMapRoom3Cell(c, r));
    EXPECT_EQ(g->x(), c * 104 + (r % 2 ? 52 : 0));
    EXPECT_EQ(g->y(), r * 50);
  }
  ASSERT_NE(window->graphicAt(2, 20), nullptr) << "its range reaches the buffer";
  EXPECT_EQ(window->graphicAt(2, 30), nullptr);
  EXPECT_EQ(window->tileBuffer().size(), positions.size() + 1);
  EXPECT_EQ(window->tileLayer()->numChildren(), static_cast<int>(positions.size()) + 1);

  // The tile layer is ordered by row, then column.
  const auto& tiles = window->tileLayer()->children();
  for (std::size_t i = 1; i < tiles.size(); ++i) {
    const bool ordered = tiles[i - 1]->y() < tiles[i]->y() ||
                         (tiles[i - 1]->y() == tiles[i]->y() && tiles[i - 1]->x() < tiles[i]->x());
    EXPECT_TRUE(ordered) << i;
  }

  // Zoomed out the buffer is 19 by 30.
  window->Zoom(0.5);
  for (const auto& [c, r] : bufferPositions(19, 30)) EXPECT_NE(window->graphicAt(c, r), nullptr) << c << "," << r;
}

// A scroll keeps the graphics still in the buffer and hands the freed ones to the new positions.
TEST_F(MapWindowTest, ScrollingKeepsGraphicsInTheBufferAndReusesTheFreedOnes) {
  makeWorld(40, 40);
  open({20, 20});
  MapRoom3CellGraphic* kept = window->graphicAt(20, 20);
  std::set<const MapRoom3CellGraphic*> before;
  for (const auto& used : window->tileBuffer()) before.insert(used.graphic.get());
  ArrowKeyState::KeyDown(keys::kRight);
  frames(14);  // 8 + 8.25 + … : more than one column
  ArrowKeyState::KeyUp(keys::kRight);
  EXPECT_EQ(window->graphicAt(20, 20), kept);
  EXPECT_EQ(window->tileBuffer().size(), 12u * 17u);
  for (const auto& used : window->tileBuffer()) EXPECT_TRUE(before.contains(used.graphic.get()));
  for (const auto& [c, r] : bufferPositions(12, 17)) EXPECT_NE(window->graphicAt(c, r), nullptr);
}

// Positions off the map show the border cell under keys of their own: on a map smaller than the
// buffer a wrapped key would land on a real cell and hide it.
TEST_F(MapWindowTest, PositionsOffTheMapNeverHideACellOfTheMap) {
  makeWorld(4, 4);
  open({1, 1});
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      MapRoom3CellGraphic* g = window->graphicAt(c, r);
      ASSERT_NE(g, nullptr) << c << "," << r;
      EXPECT_EQ(g->cell(), store->GetMapRoom3Cell(c, r)) << c << "," << r;
      EXPECT_EQ(g->cellIndex(), r * 4 + c);
    }
  // Off the map: the border cell, its tile picked by the wrapped position.
  MapRoom3CellGraphic* off = window->graphicAt(-1, 5);
  ASSERT_NE(off, nullptr);
  EXPECT_TRUE(off->cell()->isBorder());
  EXPECT_EQ(off->cellIndex(), 1 * 4 + 3);
}

TEST_F(MapWindowTest, DraggingStopsAtTheMapsBounds) {
  const int stageX = GLOBAL::StageX(), stageY = GLOBAL::StageY();
  makeWorld(40, 40);
  struct Case {
    const char* name;
    double zoom;
    Point topLeft;
  } cases[] = {{"zoom 1", 1, {156.0 + stageX, 136.0 + stageY}}, {"zoom 0.5", 0.5, {78.0 + stageX, 68.0 + stageY}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open({3, 3});
    window->Zoom(c.zoom);
    stage->injectMouseDown(300, 300);
    for (int i = 1; i <= 10; ++i) stage->injectMouseMove(300 + 100 * i, 300 + 100 * i);
    stage->injectMouseUp(1300, 1300);
    EXPECT_EQ(canvas().x, c.topLeft.x);
    EXPECT_EQ(canvas().y, c.topLeft.y);
    // The far corner: the last column and row end inside the stage by the border's width.
    for (int drag = 0; drag < 30; ++drag) {
      stage->injectMouseDown(700, 600);
      for (int i = 1; i <= 10; ++i) stage->injectMouseMove(700 - 60 * i, 600 - 50 * i);
      stage->injectMouseUp(100, 100);
    }
    const double w = std::trunc(104 * c.zoom), h = std::trunc(68 * c.zoom), step = std::trunc(50 * c.zoom);
    EXPECT_EQ(canvas().x, stageX + 760 - 40 * w - 2 * w);
    EXPECT_EQ(canvas().y, stageY + 670 - 40 * step - 3 * h + step);
    window->Clear();
    GLOBAL::_layerUI()->removeChild(window.get());
  }
}

// Three columns and their borders are narrower than the stage: the lower bound lies right of the
// upper one and wins.
TEST_F(MapWindowTest, AMapNarrowerThanTheStageStaysAtTheLowerBound) {
  makeWorld(3, 40);
  open({1, 20});
  const double lower = GLOBAL::StageX() + 760 - 3 * 104 - 2 * 104;
  EXPECT_EQ(canvas().x, lower);
  for (const int dx : {300, -300}) {
    stage->injectMouseDown(380, 300);
    stage->injectMouseMove(380 + dx, 300);
    stage->injectMouseUp(380 + dx, 300);
    EXPECT_EQ(canvas().x, lower) << dx;
  }
}

// Whether a press on a yard ends as a click (the cell is selected) or as a drag (swallowed),
// by when the pointer moved.
TEST_F(MapWindowTest, APressIsAClickUnlessThePointerMovedOverAPixelAfterTheFirst100Ms) {
  makeWorld(40, 40);
  struct Move {
    std::int64_t atMs;
    double dx;
  };
  const struct {
    const char* name;
    std::vector<Move> moves;
    std::int64_t releaseMs;
    bool click;
  } cases[] = {
      {"released within 100 ms after a long move", {{30, 40}, {60, 80}}, 90, true},
      {"moved 5 px after 100 ms", {{150, 5}}, 160, false},
      {"moved only in the first 100 ms", {{40, 30}}, 400, true},
      {"moved 1 px after 100 ms", {{150, 1}}, 200, true},
      {"held still", {}, 500, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open({20, 20});
    putYard(20, 20);
    window->Refresh();
    Point p = screenCentreOf(20, 20);
    stage->injectMouseDown(p.x, p.y);
    std::int64_t now = 0;
    for (const Move& m : c.moves) {
      wait(m.atMs - now);
      now = m.atMs;
      p.x += m.dx;
      stage->injectMouseMove(p.x, p.y);
    }
    wait(c.releaseMs - now);
    stage->injectMouseUp(p.x, p.y);
    ASSERT_EQ(window->graphicAt(20, 20)->hitTestPoint(p.x, p.y, true), true) << "the yard is still under the pointer";
    EXPECT_EQ(window->selectedCellGraphic() != nullptr, c.click);
    if (c.click) {
      EXPECT_EQ(window->selectedCellGraphic()->cell(), store->GetMapRoom3Cell(20, 20));
      EXPECT_TRUE(window->mouseoverInfo()->visible());
      EXPECT_TRUE(window->mouseoverInfo()->buttonsShown());
    }
    window->Clear();
    GLOBAL::_layerUI()->removeChild(window.get());
  }
}

TEST_F(MapWindowTest, ArrowKeysAccelerateFrom8To18PixelsAFrameOnWholePixels) {
  makeWorld(200, 200);
  open({100, 100});
  ArrowKeyState::KeyDown(keys::kRight);
  double x = canvas().x;
  for (int frame = 1; frame <= 45; ++frame) {
    const double speed = std::min(8 + 0.25 * (frame - 1), 18.0);
    frames(1);
    x = std::trunc(x - speed);
    ASSERT_EQ(canvas().x, x) << "frame " << frame;
  }
  // Released, the next press starts at 8 again; the left arrow moves the canvas right.
  ArrowKeyState::KeyUp(keys::kRight);
  frames(1);
  ArrowKeyState::KeyDown(keys::kLeft);
  frames(1);
  EXPECT_EQ(canvas().x, x + 8);
  // With both held the later one counts.
  ArrowKeyState::KeyDown(keys::kRight);
  const double before = canvas().x;
  frames(1);
  EXPECT_LT(canvas().x, before);
  // A mouse up also starts the speed again.
  ArrowKeyState::Reset();
  ArrowKeyState::KeyDown(keys::kDown);
  frames(5);
  stage->injectMouseDown(380, 300);
  stage->injectMouseUp(380, 300);
  const double y = canvas().y;
  frames(1);
  EXPECT_EQ(canvas().y, y - 8);
}

TEST_F(MapWindowTest, DuringTheTutorialsPointingStepsADragDoesNotMoveTheMapButTheKeysDo) {
  makeWorld(40, 40);
  open({20, 20});
  putYard(20, 20);
  putYard(21, 20);
  window->Refresh();
  auto& tutorial = MapRoom3Tutorial::instance();
  tutorial.isStarted = true;
  tutorial.tutorialStep = 2;
  tutorial.target = store->GetMapRoom3Cell(20, 20);
  TUTORIAL::_stage() = 100;
  const Point start = canvas();
  stage->injectMouseDown(300, 300);
  stage->injectMouseMove(350, 320);
  stage->injectMouseUp(350, 320);
  EXPECT_EQ(canvas().x, start.x);
  EXPECT_EQ(canvas().y, start.y);
  ArrowKeyState::KeyDown(keys::kUp);
  frames(1);
  ArrowKeyState::KeyUp(keys::kUp);
  EXPECT_EQ(canvas().y, start.y + 8);

  // Only the tutorial's cell takes a click until the game tutorial is over.
  const Point other = screenCentreOf(21, 20);
  stage->injectClick(other.x, other.y);
  EXPECT_EQ(window->selectedCellGraphic(), nullptr);
  const Point target = screenCentreOf(20, 20);
  stage->injectClick(target.x, target.y);
  ASSERT_NE(window->selectedCellGraphic(), nullptr);
  EXPECT_EQ(window->selectedCellGraphic()->cell(), tutorial.target);
  TUTORIAL::_stage() = TUTORIAL::_endstage;
  stage->injectClick(other.x, other.y);
  ASSERT_NE(window->selectedCellGraphic(), nullptr);
  EXPECT_EQ(window->selectedCellGraphic()->cell(), store->GetMapRoom3Cell(21, 20));
}

TEST_F(MapWindowTest, HoverAndSelectionShareThePanel) {
  MapRoom3AssetCache::instance().Load();  // the card's pictures, which take the pointer
  drainImages();
  ASSERT_TRUE(MapRoom3AssetCache::instance().areAssetsLoaded());
  makeWorld(40, 40);
  open({20, 20});
  putYard(20, 20);
  putYard(21, 20);
  window->Refresh();
  const Point a = screenCentreOf(20, 20), b = screenCentreOf(21, 20), empty = screenCentreOf(19, 21);
  stage->injectMouseMove(a.x, a.y);
  ASSERT_NE(window->mousedoverCellGraphic(), nullptr);
  EXPECT_TRUE(window->mousedoverCellGraphic()->mousedover());
  EXPECT_TRUE(window->mouseoverInfo()->visible());
  EXPECT_FALSE(window->mouseoverInfo()->buttonsShown());
  EXPECT_EQ(window->mouseoverInfo()->selectedCell(), store->GetMapRoom3Cell(20, 20));

  stage->injectClick(a.x, a.y);
  ASSERT_NE(window->selectedCellGraphic(), nullptr);
  EXPECT_TRUE(window->mouseoverInfo()->buttonsShown());
  // Onto the panel: it stays, with its buttons.
  const Rect row = window->mouseoverInfo()->buttonDisplay()->getBounds(&stageRef());
  stage->injectMouseMove(row.x + row.width / 2, row.y + row.height / 2);
  EXPECT_TRUE(window->mouseoverInfo()->visible());
  EXPECT_TRUE(window->mouseoverInfo()->buttonsShown());
  // Onto another yard: that one, without buttons.
  stage->injectMouseMove(b.x, b.y);
  EXPECT_EQ(window->selectedCellGraphic(), nullptr);
  ASSERT_NE(window->mousedoverCellGraphic(), nullptr);
  EXPECT_EQ(window->mousedoverCellGraphic()->cell(), store->GetMapRoom3Cell(21, 20));
  EXPECT_EQ(window->mouseoverInfo()->selectedCell(), store->GetMapRoom3Cell(21, 20));
  EXPECT_FALSE(window->mouseoverInfo()->buttonsShown());
  // Onto a cell without a yard: nothing.
  stage->injectMouseMove(empty.x, empty.y);
  EXPECT_EQ(window->mousedoverCellGraphic(), nullptr);
  EXPECT_FALSE(window->mouseoverInfo()->visible());
}

TEST_F(MapWindowTest, RefreshSelectsTheSameCellAgainWhileItIsInTheBuffer) {
  makeWorld(60, 60);
  open({20, 20});
  putYard(20, 20);
  window->Refresh();
  const Point a = screenCentreOf(20, 20);
  stage->injectClick(a.x, a.y);
  ASSERT_NE(window->selectedCellGraphic(), nullptr);
  MapRoom3Cell* cell = store->GetMapRoom3Cell(20, 20);

  put(20, 20, Json{{"uid", 77}, {"bid", 5}, {"b", 101}, {"n", "Moss II"}});  // a reply for the cell
  window->Refresh();
  ASSERT_NE(window->selectedCellGraphic(), nullptr);
  EXPECT_EQ(window->selectedCellGraphic()->cell(), cell);
  EXPECT_EQ(window->selectedCellGraphic(), cell->cellGraphic());
  EXPECT_TRUE(window->selectedCellGraphic()->selected());
  EXPECT_TRUE(window->mouseoverInfo()->visible());
  EXPECT_TRUE(window->mouseoverInfo()->buttonsShown());

  // Hovered only: the hover comes back.
  stage->injectMouseMove(a.x, a.y + 200);
  stage->injectMouseMove(a.x, a.y);
  ASSERT_NE(window->mousedoverCellGraphic(), nullptr);
  window->Refresh();
  ASSERT_NE(window->mousedoverCellGraphic(), nullptr);
  EXPECT_EQ(window->mousedoverCellGraphic()->cell(), cell);

  // Selected, then the cell leaves the buffer: nothing comes back.
  stage->injectClick(a.x, a.y);
  ASSERT_NE(window->selectedCellGraphic(), nullptr);
  window->scrollingCanvas()->setX(canvas().x - 104 * 20);
  window->Refresh();
  EXPECT_EQ(cell->cellGraphic(), nullptr);
  EXPECT_EQ(window->selectedCellGraphic(), nullptr);
  EXPECT_FALSE(window->mouseoverInfo()->visible());
}

TEST_F(MapWindowTest, AGlideMovesTheViewInASecondAndHoldsTheLoadingCentreOnItsTarget) {
  makeWorld(60, 60);
  open({20, 20});
  const Point start = canvas();
  window->NavigateToIndex({24, 26});
  EXPECT_TRUE(window->centerPointForLoadingLocked());
  EXPECT_EQ(window->centerPointForLoading().x, 24);
  EXPECT_EQ(window->centerPointForLoading().y, 26);
  wait(500);
  EXPECT_NE(canvas().x, start.x);
  EXPECT_EQ(canvas().x, std::trunc(canvas().x));
  EXPECT_EQ(window->centerPointForLoading().x, 24) << "held while the view is on its way";
  wait(500);
  EXPECT_EQ(canvas().x, start.x - 4 * 104);  // no half-cell shift for the odd row
  EXPECT_EQ(canvas().y, start.y - 6 * 50);
  EXPECT_FALSE(window->centerPointForLoadingLocked());
  EXPECT_EQ(window->centerPoint().x, 24);
  EXPECT_EQ(window->centerPoint().y, 26);

  // A second glide while one runs: the first lands at once, the second holds the lock.
  window->NavigateToIndex({30, 30});
  wait(200);
  window->NavigateToIndex({10, 10});
  EXPECT_EQ(window->centerPoint().x, 30);
  EXPECT_TRUE(window->centerPointForLoadingLocked());
  EXPECT_EQ(window->centerPointForLoading().x, 10);
  wait(1000);
  EXPECT_EQ(window->centerPoint().x, 10);

  // To an edge cell: the bounds stop it short of the stage centre.
  window->NavigateToCell(store->GetMapRoom3Cell(0, 0));
  wait(1000);
  EXPECT_EQ(canvas().x, GLOBAL::StageX() + 156);
  EXPECT_EQ(canvas().y, GLOBAL::StageY() + 136);
  window->NavigateToCell(nullptr);
  EXPECT_FALSE(window->centerPointForLoadingLocked());
}

TEST_F(MapWindowTest, ZoomingOutAndInKeepsThePointUnderTheStageCentre) {
  makeWorld(100, 100);
  open({50, 50});
  const Point start = canvas();
  window->Zoom(0.5);
  EXPECT_TRUE(window->IsZoomedOut());
  EXPECT_EQ(window->scrollingCanvas()->scaleY(), 0.5);
  window->Zoom(1);
  EXPECT_NEAR(canvas().x, start.x, 1);
  EXPECT_NEAR(canvas().y, start.y, 1);

  // Over a second, as the HUD zooms: the step redraws every frame and lands where it began.
  window->Zoom(0.5, 1);
  for (int i = 0; i < 40; ++i) wait(25);
  EXPECT_EQ(window->scrollingCanvas()->scaleX(), 0.5);
  EXPECT_EQ(window->scrollingCanvas()->scaleY(), 0.5);
  const auto glow = fx::filtersOf(*window->rangeGlowLayer());
  ASSERT_EQ(glow.size(), 1u);
  EXPECT_EQ(std::get<fx::GlowFilter>(glow[0]).blurX, 25);
  window->Zoom(1, 1);
  for (int i = 0; i < 40; ++i) wait(25);
  EXPECT_NEAR(canvas().x, start.x, 1);
  EXPECT_NEAR(canvas().y, start.y, 1);
  EXPECT_FALSE(window->IsZoomedOut());
}

// An animated zoom scales the glows' pictures instead of blurring them on each of its steps:
// they are drawn anew only when the ranges in view change and once at the end, whose frame
// is then as exact as a zoom in one step.
TEST_F(MapWindowTest, AnAnimatedZoomHoldsTheGlowsAndBlursThemAnewAtTheEnd) {
  makeWorld(100, 100);
  put(50, 50, Json{{"uid", owner.id}, {"bid", 900}, {"b", 101}, {"r", 3}});
  put(58, 50, Json{{"uid", owner.id}, {"bid", 901}, {"b", 101}, {"r", 1}});  // comes into view zoomed out
  open({50, 50});
  stageRef().render();
  ASSERT_EQ(window->rangeGlowLayer()->numChildren(), 1);
  fx::DisplayEffects& glow = fx::effectsOf(*window->rangeGlowLayer());

  window->Zoom(0.5, 1);
  int grewAt = -1, renders = 0;
  for (int i = 0; i < 40; ++i) {
    wait(25);
    window->TickFast();
    if (window->scrollingCanvas()->scaleX() == 0.5) break;  // its last step
    EXPECT_TRUE(glow.pictureHeld());
    stageRef().render();
    if (i == 0) renders = glow.contentRenders();  // the picture to hold, of the whole content
    if (grewAt < 0 && window->rangeGlowLayer()->numChildren() == 2) grewAt = i;
    EXPECT_EQ(glow.contentRenders(), renders + (grewAt > 0 ? 1 : 0)) << "step " << i;
  }
  EXPECT_GE(grewAt, 1) << "the second range came in during the zoom";
  EXPECT_EQ(window->scrollingCanvas()->scaleX(), 0.5);
  EXPECT_FALSE(glow.pictureHeld());
  const BitmapData ended = stageRef().render();
  EXPECT_EQ(glow.contentRenders(), renders + 2);

  // That frame is the glows blurred at the new scale: blurring them again changes nothing.
  fx::invalidateCache(*window->rangeGlowLayer());
  fx::invalidateCache(*window->mouseoverRangeGlowLayer());
  const BitmapData again = stageRef().render();
  EXPECT_EQ(glow.contentRenders(), renders + 3);
  int differ = 0;
  for (int y = 0; y < again.height(); ++y)
    for (int x = 0; x < again.width(); ++x) differ += ended.getPixel32(x, y) != again.getPixel32(x, y);
  EXPECT_EQ(differ, 0);
}

// A zoom stops a running glide where it stands; the glide's target then no longer holds the
// loading centre.
TEST_F(MapWindowTest, AZoomThatStopsAGlideReleasesTheLoadingCentre) {
  makeWorld(60, 60);
  open({20, 20});
  window->NavigateToIndex({30, 30});
  wait(300);
  const Point midway = canvas();
  window->Zoom(0.5, 1);
  EXPECT_FALSE(window->centerPointForLoadingLocked());
  wait(1000);
  EXPECT_EQ(window->centerPointForLoading().x, window->centerPoint().x);
  EXPECT_NE(canvas().x, midway.x);
}

// The glow of the player's ranges goes once its layer reaches the runtime's filter limit; the
// washes stay.
TEST_F(MapWindowTest, TheRangeGlowIsHiddenFrom8191Pixels) {
  makeWorld(120, 120);
  const struct {
    const char* name;
    int range;
    bool glow;
  } cases[] = {{"range 10", 10, true}, {"range 40: 8424 px wide", 40, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    put(60, 60, Json{{"uid", owner.id}, {"bid", 900}, {"b", 101}, {"r", c.range}});
    open({60, 60});
    EXPECT_EQ(window->rangeGlowLayer()->visible(), c.glow);
    EXPECT_TRUE(window->rangeAlphaLayer()->visible());
    EXPECT_GT(window->rangeLayer()->numChildren(), 0);
    window->Clear();
    GLOBAL::_layerUI()->removeChild(window.get());
  }
}

TEST_F(MapWindowTest, ClearLetsGoOfEveryCell) {
  makeWorld(40, 40);
  open({20, 20});
  MapRoom3Cell* cell = store->GetMapRoom3Cell(20, 20);
  ASSERT_NE(cell->cellGraphic(), nullptr);
  window->Clear();
  EXPECT_EQ(cell->cellGraphic(), nullptr);
  EXPECT_EQ(window->numChildren(), 0);
  EXPECT_TRUE(window->tileBuffer().empty());
  window->TickFast();  // nothing left to run
  window->Refresh();
}

}  // namespace
}  // namespace qf
