// The map window end to end against the devserver: the player's own second-generation yard
// loaded, the map opened from the map room's panel over the stored world, the zones filling the field with the
// generated cell art, the own yard's range glowing, and the frame's close loading the home
// yard in build mode. The frame is kept in the build's test-shots for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "buildings/BFOUNDATION.hpp"
#include "hud/map_shot_fixture.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom_advanced/MapRoomPopup.hpp"
#include "maproom_advanced/PopupInfoEnemy.hpp"
#include "maproom_advanced/PopupTakeover.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/clips/image_slot.hpp"
#include "platform/core/json.hpp"
#include "platform/display/presenters.hpp"
#include "platform/display/stage.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "ui/Button.hpp"
#include "ui/frame.hpp"
#include "windows/BUILDINGINFO.hpp"

namespace qf {
namespace {

class MapWindowShot : public test::MapShotTest {
 protected:
  void SetUp() override {
    MapShotTest::SetUp();
    GLOBAL::_mr2TutorialId() = 2;  // the map's help seen: the opening shows the map alone
  }
  // A developed yard on the second-generation map loaded and saved (its flinger reaches the
  // cells around home once the save is in), then the map opened with every zone and picture in
  // and a game second gone by.
  std::shared_ptr<MapRoomPopup> openMap() {
    test::rawHttp(server.port(), "POST", "/worldmapv2/setmapversion", "version=2",
                  {{"Authorization", "Bearer " + owner.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
    server.control("yard", {{"userid", std::to_string(owner.id)}, {"developed", "1"}, {"seed", "3"}, {"townhall", "4"}, {"maproom", "1"}});
    MapRoomManager::instance().init(false, "");
    openOwnYard();
    EXPECT_TRUE(waitFor([] { return !BASE::_saving(); }));
    BASE::Save(0, false, true);
    EXPECT_TRUE(waitFor([] { return !BASE::_saving(); }));
    EXPECT_TRUE(MapRoomManager::instance().isInMapRoom2());
    EXPECT_GE(GLOBAL::_mapHome().x, 0);
    GLOBAL::_flags()["maproom2"] = 1;  // the live game's switch for the maps
    // The map room's panel, opened as a click on the building opens it, once the room's
    // first second found it working; its map button pressed.
    BFOUNDATION* room = nullptr;
    for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
      if (b->_type == 11) room = b;
    EXPECT_NE(room, nullptr);
    if (!room) return nullptr;
    room->Tick(1);
    BUILDINGINFO::Show(*room);
    const auto& column = BUILDINGINFO::_buttonsMC();
    if (!column || column->numChildren() == 0) return nullptr;
    const auto viewMap = std::dynamic_pointer_cast<Button>(column->getChildAt(0));
    EXPECT_TRUE(viewMap && viewMap->labelKey() == "btn_viewmap");
    if (!viewMap) return nullptr;
    MouseEvent press(events::kMouseDown);
    viewMap->dispatchEvent(press);
    EXPECT_FALSE(BUILDINGINFO::isOpen());
    // The map opens on the next game second once the yard it takes down is saved as left.
    EXPECT_EQ(GLOBAL::_showMapWaiting(), 1);
    EXPECT_TRUE(BASE::_saving());
    EXPECT_TRUE(waitFor([] { return !BASE::_saving(); }));
    GLOBAL::Tick();
    return settledWindow();
  }
  // The open window once its zones and pictures are in and a game second went by.
  std::shared_ptr<MapRoomPopup> settledWindow() {
    const auto window = MapRoom::_mc();
    if (!window || !window->onScreen()) return nullptr;
    EXPECT_TRUE(mapSettled());
    window->Update(true);
    drainImages();
    EXPECT_TRUE(mapSettled());
    // A game second later the cells show the range their last update found.
    window->Tick();
    drainImages();
    return window;
  }
  static bool mapSettled() {
    return waitFor([] { return MapRoom::_pendingMapCellDataRequests().empty(); });
  }
};

TEST_F(MapWindowShot, TheMapOpensOverTheWorldAndItsCloseLoadsTheHomeYard) {
  const std::shared_ptr<MapRoomPopup> window = openMap();
  ASSERT_TRUE(window);
  const Point home = GLOBAL::_mapHome();
  for (const auto& c : window->_cells) EXPECT_TRUE(c->_updated) << c->X << "," << c->Y;
  // The home cell shows the main yard, its flinger's range glows around it.
  MapRoomCell* homeCell = nullptr;
  for (const auto& c : window->_cells)
    if (c->X == home.x && c->Y == home.y) homeCell = c.get();
  ASSERT_NE(homeCell, nullptr);
  EXPECT_EQ(homeCell->art()->path<Clip>("mc.mcPlayer")->currentLabel(), "main");
  EXPECT_TRUE(homeCell->art()->path<clips::ImageSlot>("mc.mcPlayer.mcArt.mcMarker")->hasPicture());
  EXPECT_TRUE(homeCell->art()->path<clips::ImageSlot>("mc.mcGround.mcTile")->hasPicture());
  int glowing = 0;
  for (const auto& c : window->_cells)
    glowing += c->_inRange && c->art()->path<Clip>("mc.mcGlow")->currentFrame() >= 3 &&
               c->art()->path<Clip>("mc.mcGlow")->alpha() > 0;
  EXPECT_GT(homeCell->flingerRange(), 0);
  EXPECT_GT(glowing, 6);
  keepShot("map-window");

  // The frame's close, pressed on the screen, loads the home yard in build mode.
  const auto close = window->art()->child<frame1>("mcFrame")->closeHolder();
  ASSERT_TRUE(close);
  const Point at = close->localToGlobal(Point{8, 8});
  BASE::loadObject() = value::Json::object();
  stage->injectMouseMove(at.x, at.y);
  stage->injectMouseDown(at.x, at.y);
  stage->injectMouseUp(at.x, at.y);
  EXPECT_FALSE(MapRoom::_open());
  EXPECT_FALSE(MapRoom::_mc());
  EXPECT_TRUE(window->_cells.empty());
  ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty(); }));
  EXPECT_EQ(GLOBAL::mode(), "build");
  EXPECT_EQ(BASE::yardType(), EnumYardType::MAIN_YARD);
}

TEST_F(MapWindowShot, FullScreenLaysTheMapOutOverTheStage) {
  ASSERT_TRUE(openMap());
  stage->setDisplayState(DisplayState::FullScreen);
  stage->applyDisplayState(DisplayState::FullScreen);
  MapRoom::_mc()->FullScreen();
  const auto window = settledWindow();
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->_fullScreen);
  EXPECT_EQ(window->_cells.size(), 270u);
  const Rect area = window->art()->child<DisplayObject>("mcMask")->getBounds(stage.get());
  EXPECT_GT(area.width, 550);
  keepShot("map-window-fullscreen");
}

TEST_F(MapWindowShot, TheSidePanelShowsTheHoveredYardAndTheBookmarkMenu) {
  const std::shared_ptr<MapRoomPopup> window = openMap();
  ASSERT_TRUE(window);
  const Point home = GLOBAL::_mapHome();
  for (const auto& [dx, name] : {std::pair{0, "Home"}, std::pair{3, "Quarry <b>east</b>"}}) {
    MapRoom::_currentPosition() = Point{home.x + dx, home.y};
    EXPECT_EQ(MapRoom::AddBookmark(name).message, "SUCCESS");
  }
  MapRoomCell* homeCell = nullptr;
  for (const auto& c : window->_cells)
    if (c->X == home.x && c->Y == home.y) homeCell = c.get();
  ASSERT_NE(homeCell, nullptr);
  MapRoomCell* tribe = nullptr;
  for (const auto& c : window->_cells)
    if (c->baseType() == 1 && c->name() == "Zeroviro") tribe = c.get();
  ASSERT_NE(tribe, nullptr);
  // A tribe's portrait that arrives after the pointer moved on is dropped.
  const auto portrait = window->art()->path<Sprite>("mcInfo.mcProfilePic.mcImage");
  window->ShowInfo(tribe);
  window->ShowInfo(homeCell);
  drainImages();
  EXPECT_EQ(portrait->numChildren(), 0);
  window->ShowInfo(tribe);
  drainImages();
  EXPECT_EQ(portrait->numChildren(), 1);
  window->Update();
  window->ShowBookmarkMenu();
  ASSERT_EQ(window->_popupBookmarkMenu.size(), 2u);
  EXPECT_TRUE(window->art()->child<DisplayObject>("mcInfo")->visible());
  keepShot("map-side-panel");
}

TEST_F(MapWindowShot, ATribeInReachShowsItsCardAndOnceDestroyedItsTakeover) {
  const std::shared_ptr<MapRoomPopup> window = openMap();
  ASSERT_TRUE(window);
  MapRoomCell* tribe = nullptr;
  for (const auto& c : window->_cells)
    if (c->baseType() == 1 && c->_inRange && !tribe) tribe = c.get();
  ASSERT_NE(tribe, nullptr);
  window->ShowInfoEnemy(tribe, false);
  drainImages();
  const auto& card = window->_popupInfoEnemy;
  EXPECT_EQ(card->parent(), window->mc.get());
  EXPECT_EQ(card->child<Button>("bAttack")->labelKey(), "map_attack_btn");
  keepShot("map-foreign-cell");
  window->HideInfoEnemy();

  tribe->destroyed(1);
  window->ShowInfoEnemy(tribe, false);
  EXPECT_EQ(card->child<Button>("bAttack")->labelKey(), "btn_takeover");
  card->Attack();
  std::shared_ptr<PopupTakeover> takeover;
  for (int i = 0; i < GLOBAL::_layerTop()->numChildren(); ++i)
    if (auto p = std::dynamic_pointer_cast<PopupTakeover>(GLOBAL::_layerTop()->getChildAt(i))) takeover = p;
  ASSERT_TRUE(takeover);
  drainImages();
  EXPECT_TRUE(takeover->child<clips::ImageSlot>("mcImage")->hasPicture());
  keepShot("map-takeover");
}

}  // namespace
}  // namespace qf
