// The map window on the screen against the devserver's world: the cells as display objects in
// the field in drawing order, their art following their records, the mouse through the stage
// (a press, a move and a release over a cell), the popups' blockers, the ways out of the map
// and the rebuild for the other display state.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "maproom_advanced/MapCellPopup.hpp"
#include "maproom_advanced/PopupInfoEnemy.hpp"
#include "maproom_advanced/PopupMonsters.hpp"
#include "maproom_advanced/PopupInfoMine.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom_advanced/MapRoomPopup.hpp"
#include "maproom_advanced/MapRoomSideArt.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/stage.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/LOGIN.hpp"
#include "support/devserver_process.hpp"
#include "support/game_roots.hpp"
#include "ui/frame.hpp"
#include "maproom/map_window_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

class MapWindowDisplayTest : public test::OpenMapTest {
 protected:
  void SetUp() override {
    OpenMapTest::SetUp();
    layer = std::make_shared<Sprite>();
    GLOBAL::_ROOT()->addChild(layer);
  }
  std::shared_ptr<MapRoomPopup> open(Point centre) {
    auto window = std::make_shared<MapRoomPopup>();
    MapRoom::_mc() = window;
    window->Setup(centre);
    layer->addChild(window->mc);
    window->Update(true);
    EXPECT_TRUE(settle());
    return window;
  }
  static MapRoomCell* at(const MapRoomPopup& w, int x, int y) {
    for (const auto& c : w._cells)
      if (c->X == x && c->Y == y) return c.get();
    return nullptr;
  }
  // The field's children follow the drawing order and stand where their cells are.
  static void expectFieldInOrder(const MapRoomPopup& w) {
    ASSERT_TRUE(w._cellContainer);
    ASSERT_EQ(w._cellContainer->numChildren(), static_cast<int>(w._cells.size()));
    int last = -1 << 30;
    for (int i = 0; i < w._cellContainer->numChildren(); ++i) {
      const DisplayObjectPtr child = w._cellContainer->getChildAt(i);
      const MapRoomCell* cell = w._sortArray[static_cast<std::size_t>(i)];
      EXPECT_EQ(child, cell->art());
      EXPECT_EQ(child->x(), cell->posX);
      EXPECT_EQ(child->y(), cell->posY);
      EXPECT_GE(cell->depth, last);
      last = cell->depth;
    }
  }
  // The stage point at the middle of a cell's hit area.
  static Point middleOf(const MapRoomCell& c) {
    return c.art()->path<DisplayObject>("mc.mcHit")->localToGlobal(Point{75, 37});
  }
  int blockers() const { return static_cast<int>(GLOBAL::_blockerList().size()); }

  std::shared_ptr<Sprite> layer;
};

TEST_F(MapWindowDisplayTest, TheCellsAreTheFieldsChildrenInDrawingOrderAndShowTheirRecords) {
  const auto w = open(Point{50, 50});
  ASSERT_EQ(w->_cellContainer->parent(), w->art()->path<Sprite>("mcMask.mcBG").get());
  EXPECT_EQ(w->_cellContainer->x(), 101);
  expectFieldInOrder(*w);
  // Each cell's art shows its look: the tile by height, the surface on water only.
  int water = 0, land = 0;
  for (const auto& c : w->_cells) {
    ASSERT_TRUE(c->_updated);
    const auto tile = c->art()->path<Clip>("mc");
    EXPECT_EQ(tile->currentLabel(), c->look().tile);
    EXPECT_EQ(tile->y(), 18 - c->look().tileOffset);
    EXPECT_EQ(c->art()->path<DisplayObject>("mc.mcWater")->visible(), c->water());
    (c->water() ? water : land)++;
  }
  EXPECT_GT(land, 0);
  // A yard's marker, flag, bar and badge as its record says; the name escaped.
  MapRoomCell& yard = *at(*w, 50, 50);
  yard.Setup(Json{{"b", 2}, {"bid", 77}, {"i", 130}, {"n", "Ann <b>"}, {"l", 12}, {"p", 1}, {"dm", 40}});
  EXPECT_EQ(yard.art()->path<Clip>("mc.mcPlayer")->currentLabel(), "main-protected");
  EXPECT_TRUE(yard.art()->path<DisplayObject>("mc.mcPlayer")->visible());
  EXPECT_EQ(yard.art()->path<TextField>("mc.mcPlayer.mcFlag.txt")->text(), "Ann <b> ");
  EXPECT_EQ(yard.art()->path<TextField>("mc.mcPlayer.mcLevel.lv_txt")->text(), "12");
  EXPECT_DOUBLE_EQ(yard.art()->path<DisplayObject>("mc.mcPlayer.mcFlag.nameBar.mcBar")->scaleX(), 0.6);
  EXPECT_EQ(yard.art()->path<Clip>("mc.mcPlayer.mcFlag.nameBar.mcBar")->currentLabel(), "none");
  // A tribe whose name has no marker of its own takes the plain tribe marker.
  yard.Setup(Json{{"b", 1}, {"bid", 78}, {"i", 130}, {"n", "Newcomers"}});
  EXPECT_EQ(yard.art()->path<Clip>("mc.mcPlayer")->currentLabel(), "tribe");
  yard.Setup(Json{{"i", 130}});
  EXPECT_FALSE(yard.art()->path<DisplayObject>("mc.mcPlayer")->visible());

  // Dragging across the seam recycles cells: the children keep the drawing order.
  w->ContainerClick(Point{300, 300});
  for (int i = 1; i <= 8; ++i) w->ContainerMove(Point{300 + 90.0 * i, 300 + 60.0 * i});
  w->ContainerRelease();
  EXPECT_GT(w->resorts, 0);
  EXPECT_EQ(w->_cellContainer->x(), 101 + 720);
  expectFieldInOrder(*w);
  for (const auto& c : w->_cells)
    if (!c->_updated) EXPECT_EQ(c->art()->path<Clip>("mc")->currentFrame(), 1) << "a moved tile is blank";
}

TEST_F(MapWindowDisplayTest, APressMoveAndReleaseThroughTheStageOpensTheCellsPopup) {
  const auto w = open(Point{50, 50});
  MapRoomCell& cell = *at(*w, 50, 50);
  cell.Setup(Json{{"b", 2}, {"bid", 88}, {"i", 120}, {"n", "Bo"}});
  const struct {
    Point move;
    bool opens;
  } cases[] = {{{6, 8}, true}, {{8, 7}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.move.x) + "," + std::to_string(c.move.y));
    const Point p = middleOf(cell);
    EXPECT_EQ(stage->hitTarget(p.x, p.y), cell.art()->path<Sprite>("mc.mcHit").get()) << "the hit area takes the mouse";
    stage->injectMouseMove(p.x, p.y);
    stage->injectMouseDown(p.x, p.y);
    stage->injectMouseMove(p.x + c.move.x, p.y + c.move.y);
    stage->injectMouseUp(p.x + c.move.x, p.y + c.move.y);
    EXPECT_EQ(w->_popupInfoEnemy->parent() == w->mc.get(), c.opens);
    EXPECT_EQ(blockers(), c.opens ? 1 : 0);
    EXPECT_FALSE(w->_dragged);
    EXPECT_EQ(w->_cellContainer->x(), 101 + c.move.x) << "the field follows the pointer";
    w->HideInfoEnemy();
    // Back to where it was, by the field's own handlers.
    w->ContainerClick(Point{0, 0});
    w->ContainerMove(Point{-c.move.x, -c.move.y});
    w->ContainerRelease();
  }
  EXPECT_EQ(blockers(), 0);
}

TEST_F(MapWindowDisplayTest, EachPopupAddsOneBlockerOverTheWindowAndItsHideTakesOne) {
  const auto w = open(Point{50, 50});
  MapRoomCell& mine = *at(*w, 50, 50);
  mine.Setup(Json{{"b", 3}, {"bid", 5}, {"mine", 1}, {"i", 120}, {"n", "Me"}});
  w->ShowInfoMine(&mine);
  EXPECT_EQ(blockers(), 1);
  EXPECT_EQ(GLOBAL::_blockerList().back()->parent(), w->mc.get());
  EXPECT_EQ(w->mc->getChildIndex(w->_popupInfoMine.get()), w->mc->numChildren() - 1) << "on top";
  EXPECT_EQ(w->_popupInfoMine->cell().get(), &mine);
  // The transfer closes the own-cell popup first; its frame's close closes it.
  w->ShowMonstersA(&mine, true);
  EXPECT_EQ(blockers(), 1);
  EXPECT_EQ(w->_popupInfoMine->parent(), nullptr);
  EXPECT_TRUE(w->_popupMonsters->flag());
  // Its frame's close cancels: back to the own-cell popup.
  w->_popupMonsters->child<frame>("mcFrame")->BtnClose();
  EXPECT_EQ(blockers(), 1);
  EXPECT_EQ(w->_popupInfoMine->parent(), w->mc.get());
  w->HideInfoMine();
  EXPECT_EQ(blockers(), 0);
  // A Hide of a popup that is not open takes no other popup's blocker.
  w->ShowRelocateMePopup(&mine);
  w->HideInfoMine();
  w->HideAttack();
  EXPECT_EQ(blockers(), 1);
  w->HideRelocateMePopup();
  EXPECT_EQ(blockers(), 0);
  // While dragged the own-cell popup opens nothing, and the drag is over after it.
  w->_dragged = true;
  w->ShowInfoMine(&mine);
  EXPECT_EQ(blockers(), 0);
  EXPECT_FALSE(w->_dragged);
  // The bookmark button opens the new-bookmark popup at the cell's place.
  w->ShowInfoMine(&mine);
  w->_popupInfoMine->Bookmark();
  EXPECT_EQ(MapRoom::_currentPosition(), (Point{50, 50}));
  EXPECT_EQ(w->_popupBookmarkAdd->parent(), w->mc.get());
  EXPECT_EQ(blockers(), 2);
}

TEST_F(MapWindowDisplayTest, CleanupReleasesEverythingAndIsHarmlessWhenRepeated) {
  const auto w = open(Point{50, 50});
  MapRoomCell& cell = *at(*w, 50, 50);
  cell.Setup(Json{{"b", 2}, {"bid", 88}, {"i", 120}});
  const auto art = cell.art();
  const auto field = w->_cellContainer;
  const std::vector<CellData> kept = w->GetCellsInRange(51, 50, 1);
  w->Cleanup();
  // What the attack kept of a query still reads its cells.
  ASSERT_EQ(kept.size(), 6u);
  EXPECT_EQ(kept[0].cell.get(), &cell);
  EXPECT_EQ(kept[0].cell->baseID(), 88);
  EXPECT_TRUE(w->_cells.empty());
  EXPECT_FALSE(w->_cellContainer);
  EXPECT_EQ(field->parent(), nullptr);
  EXPECT_EQ(field->numChildren(), 0);
  EXPECT_FALSE(w->_popupInfoEnemy);
  EXPECT_FALSE(w->art()->child<frame1>("mcFrame")->frameArt());
  // The cell's handlers are gone: a release over it opens nothing.
  art->path<Sprite>("mc.mcHit")->dispatchEvent(*std::make_shared<MouseEvent>(events::kMouseUp));
  EXPECT_EQ(blockers(), 0);
  w->Cleanup();
  w->Update(true);
  w->Tick();
  EXPECT_TRUE(w->_cells.empty());
  // The stage's release no longer reaches the window.
  w->_dragged = true;
  stage->injectMouseUp(10, 10);
  EXPECT_TRUE(w->_dragged);
}

TEST_F(MapWindowDisplayTest, TheHomeYardIsFoundOffTheField) {
  GLOBAL::_mapHome() = Point{10, 10};
  const auto w = open(Point{50, 50});
  ASSERT_TRUE(w->_fallbackHomeCell);
  EXPECT_EQ(at(*w, 10, 10), nullptr) << "home is off the field";
  w->Update(true);
  ASSERT_TRUE(settle());
  EXPECT_TRUE(w->_fallbackHomeCell->_updated) << "it takes its record once";
  const std::vector<CellData> around = w->GetCellsInRange(11, 10, 1);
  EXPECT_EQ(around[0].cell, w->_fallbackHomeCell);  // (10, 10) is north-west of an odd column
  EXPECT_EQ(around[1].cell, nullptr);
}

TEST_F(MapWindowDisplayTest, TheInstanceIsOneWindowThatIsNeverShown) {
  const auto& first = MapRoomPopup::instance();
  ASSERT_TRUE(first);
  EXPECT_EQ(MapRoomPopup::instance(), first);
  EXPECT_FALSE(first->onScreen());
  EXPECT_NE(MapRoom::_mc(), first);
}

TEST_F(MapWindowDisplayTest, FullScreenRebuildsTheWindowAndLeavingItWithoutTheButtonToo) {
  MapRoom::_homePoint() = Point{50, 50};
  MapRoom::_open() = false;
  MapRoomManager::instance().isOpen = false;
  GLOBAL::setMode("view");  // the map opens from a visit without a map room
  MapRoomManager::instance().ShowDelayed(true);
  ASSERT_TRUE(MapRoom::_mc());
  EXPECT_EQ(MapRoom::_mc()->_cells.size(), 224u);
  const auto normal = MapRoom::_mc();
  stage->setDisplayState(DisplayState::FullScreen);
  stage->applyDisplayState(DisplayState::FullScreen);
  normal->FullScreen();
  const auto full = MapRoom::_mc();
  ASSERT_TRUE(full);
  EXPECT_NE(full, normal);
  EXPECT_TRUE(full->_fullScreen);
  EXPECT_EQ(full->_cells.size(), 270u);
  EXPECT_TRUE(normal->_cells.empty()) << "the old window is cleaned up";
  full->Resize();
  EXPECT_EQ(MapRoom::_mc(), full) << "nothing changed";
  // The system's key leaves full screen: the next update rebuilds.
  stage->setDisplayState(DisplayState::Normal);
  stage->applyDisplayState(DisplayState::Normal);
  full->Update();
  ASSERT_TRUE(MapRoom::_mc());
  EXPECT_NE(MapRoom::_mc(), full);
  EXPECT_FALSE(MapRoom::_mc()->_fullScreen);
  EXPECT_EQ(MapRoom::_mc()->_cells.size(), 224u);
  EXPECT_EQ(MapRoom::_mc()->_cellContainer->x(), 101);
}

}  // namespace
}  // namespace qf
