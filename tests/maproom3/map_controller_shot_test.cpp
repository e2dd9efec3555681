// End to end on the devserver: a hex-map player's developed yard, the header loaded since
// login, the bottom bar's map button pressed; the map opens on the one-second clock once its
// cells, initial replies and tile set are in, over the home cell; closing it keeps the view's
// centre. The open map is kept as a picture (build/release/test-shots/hex-map-open.png).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "buildings/BFOUNDATION.hpp"
#include "hud/map_shot_fixture.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3AssetCache.hpp"
#include "maproom3/MapRoom3TileSetManager.hpp"
#include "maproom3/MapRoom3Window.hpp"
#include "maproom3/MapRoom3WindowHUD.hpp"
#include "maproom3/Maproom3JumpPopup.hpp"
#include "maproom3/bookmarks/BookmarksExpandableFrame.hpp"
#include "platform/text/text_field.hpp"
#include "ui/Button.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/json.hpp"
#include "platform/display/presenters.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/event.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "ui/POPUPS.hpp"

namespace qf {
namespace {

class HexMapShot : public test::MapShotTest {
 protected:
  void SetUp() override {
    MapShotTest::SetUp();
    GLOBAL::_apiURL() = server.apiUrl();
    MapRoomManager::instance().mapRoom3URL = server.baseUrl() + "worldmapv3/";
  }
  // A developed hex-map yard, the header loaded since login; the bottom bar's map button
  // pressed and the clocks run until the map is open.
  void openMapFromTheBottomBar() {
    server.control("hexworld", {{"seed", "5"}, {"width", "120"}, {"height", "120"}});
    home = server.control("hexworld", {{"id", std::to_string(owner.id)}, {"version", "3"}})["home"];
    server.control("yard", {{"userid", std::to_string(owner.id)},
                            {"developed", "1"},
                            {"seed", "3"},
                            {"townhall", "4"},
                            {"maproom", "1"},
                            {"generation", "3"}});
    // Login: the switch makes the hex map, whose header starts loading; the shell's setup asks
    // for the map's pictures.
    MapRoomManager::instance().init(true, server.baseUrl() + "worldmapv3/header.json");
    MapRoom3AssetCache::instance().Load();
    MapRoom3TileSetManager::instance().SetCurrentTileSet(MapRoom3TileSetManager::DEFAULT_TILE_SET);
    openOwnYard();
    drainImages();
    GLOBAL::_flags()["maproom2"] = 1;  // the live game's switch for the maps
    ASSERT_TRUE(waitFor([] { return !BASE::_saving(); }));

    // The map room's first second finds it working.
    for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
      if (b->_type == 11) b->Tick(1);
    const auto& bottom = UI_BOTTOM::_mc();
    ASSERT_TRUE(bottom && bottom->bMap);
    MouseEvent click(events::kClick);
    bottom->bMap->dispatchEvent(click);
    EXPECT_EQ(GLOBAL::_showMapWaiting(), 1);
    MapRoom3& map = *MapRoom3::current();
    ASSERT_TRUE(waitFor([&] {
      MapRoomManager::instance().TickFast();
      GLOBAL::Tick();
      return map.isOpen();
    }));
  }

  value::Json home;
};

TEST_F(HexMapShot, TheBottomBarsMapButtonOpensTheHexMapOverTheHomeCell) {
  ASSERT_NO_FATAL_FAILURE(openMapFromTheBottomBar());
  MapRoom3& map = *MapRoom3::current();
  MapRoom3Window* window = MapRoom3::mapRoom3Window();
  ASSERT_NE(window, nullptr);
  // Centred on the home cell, as far as the map's edge lets the view go.
  EXPECT_NE(window->graphicAt(home["x"].get<int>(), home["y"].get<int>()), nullptr);
  EXPECT_LE(std::abs(window->centerPoint().x - home["x"].get<int>()), 3);
  EXPECT_LE(std::abs(window->centerPoint().y - home["y"].get<int>()), 3);
  drainImages();
  for (int frame = 0; frame < 10; ++frame) MapRoomManager::instance().TickFast();
  keepShot("hex-map-open");

  const Point centre = window->centerPoint();
  map.Hide();
  EXPECT_EQ(MapRoom3::mapRoom3Window(), nullptr);
  EXPECT_EQ(map.lastCenterPoint(), (std::optional<MapRoom3::Position>{{static_cast<int>(centre.x), static_cast<int>(centre.y)}}));
}

// The HUD's road on the open map: zoom out and in, full screen and back, both strips opened,
// a jump with its coordinates, find base, and exit to the home yard. The HUD over the map is
// kept as a picture (build/release/test-shots/hex-map-hud.png) with the full-screen tooltip up.
TEST_F(HexMapShot, TheHudZoomsOpensTheStripsJumpsFindsTheBaseAndExitsHome) {
  ASSERT_NO_FATAL_FAILURE(openMapFromTheBottomBar());
  MapRoom3WindowHUD* hud = MapRoom3::mapRoom3WindowHUD();
  ASSERT_NE(hud, nullptr);
  drainImages();
  const auto send = [](const DisplayObjectPtr& target, const char* type = events::kClick) {
    MouseEvent e(type);
    target->dispatchEvent(e);
  };
  MapRoom3Window* window = MapRoom3::mapRoom3Window();
  send(hud->zoomOutButton());
  advance(1100);
  EXPECT_EQ(window->scrollingCanvas()->scaleX(), 0.5);
  send(hud->zoomInButton());
  advance(1100);
  EXPECT_EQ(window->scrollingCanvas()->scaleX(), 1);

  send(hud->fullscreenButton());
  EXPECT_EQ(stage->requestedDisplayState(), DisplayState::FullScreen);
  stage->applyDisplayState(DisplayState::FullScreen);
  send(hud->fullscreenButton());
  EXPECT_EQ(stage->requestedDisplayState(), DisplayState::Normal);
  stage->applyDisplayState(DisplayState::Normal);

  for (const auto& strip : {hud->resourceBookmarksBar(), hud->strongholdBookmarksBar()}) {
    ASSERT_TRUE(strip);
    if (strip->maxExpandedHeight() > 0) send(strip->collapseExpandButton());
  }

  // A window the yard queued before the map opened is closed first.
  for (int i = 0; i < 5 && POPUPS::currentWindow(); ++i) POPUPS::Next();
  send(hud->jumpButton());
  const auto popup = hud->jumpPopup();
  ASSERT_TRUE(popup);
  ASSERT_EQ(POPUPS::currentWindow(), popup) << "the jump window is on show";
  popup->tX()->setText("12");
  popup->tY()->setText("40");
  send(popup->bJump());
  advance(1100);
  EXPECT_EQ(window->centerPoint(), Point(12, 40));
  EXPECT_EQ(hud->coordinatesLabel()->text(), "12,40");
  drainImages();
  for (int frame = 0; frame < 10; ++frame) MapRoomManager::instance().TickFast();
  send(hud->fullscreenButton(), events::kMouseOver);
  keepShot("hex-map-hud");
  send(hud->fullscreenButton(), events::kMouseOut);

  EXPECT_EQ(GLOBAL::_mapHome(), Point(home["x"].get<double>(), home["y"].get<double>())) << "from the yard's load";
  send(hud->findBaseButton());
  advance(1100);
  EXPECT_LE(std::abs(window->centerPoint().x - home["x"].get<int>()), 3);
  EXPECT_LE(std::abs(window->centerPoint().y - home["y"].get<int>()), 3);

  const auto exit = hud->enterBaseButton();
  send(exit);
  EXPECT_FALSE(MapRoom3::current()->isOpen());
  EXPECT_EQ(MapRoom3::mapRoom3WindowHUD(), nullptr);
  ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty() || GLOBAL::_halt(); }));
  EXPECT_EQ(BASE::yardType(), EnumYardType::PLAYER);
}

}  // namespace
}  // namespace qf
