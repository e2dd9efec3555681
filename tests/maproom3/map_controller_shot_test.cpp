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
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/json.hpp"
#include "platform/display/presenters.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/event.hpp"
#include "ui/UI_BOTTOM.hpp"

namespace qf {
namespace {

class HexMapShot : public test::MapShotTest {
 protected:
  void SetUp() override {
    MapShotTest::SetUp();
    GLOBAL::_apiURL() = server.apiUrl();
    MapRoomManager::instance().mapRoom3URL = server.baseUrl() + "worldmapv3/";
  }
};

TEST_F(HexMapShot, TheBottomBarsMapButtonOpensTheHexMapOverTheHomeCell) {
  server.control("hexworld", {{"seed", "5"}, {"width", "120"}, {"height", "120"}});
  const value::Json home = server.control("hexworld", {{"id", std::to_string(owner.id)}, {"version", "3"}})["home"];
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

}  // namespace
}  // namespace qf
