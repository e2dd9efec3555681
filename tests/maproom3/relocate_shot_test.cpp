// End to end on the devserver: a hex-map player's developed yard, the town hall's panel and
// its relocation button; the window lists the player's friend; moving beside the friend
// loads the home yard again on a map built anew, and the opened map shows the home cell
// beside the friend's. Both are kept as pictures (build/release/test-shots/hex-relocate-*.png).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buildings/BFOUNDATION.hpp"
#include "hud/map_shot_fixture.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3AssetCache.hpp"
#include "maproom3/MapRoom3RelocatePopup.hpp"
#include "maproom3/MapRoom3RelocatePopupDisplayList.hpp"
#include "maproom3/MapRoom3RelocatePopupItemDisplay.hpp"
#include "maproom3/MapRoom3TileSetManager.hpp"
#include "maproom3/MapRoom3Window.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/event.hpp"
#include "shell/MESSAGE.hpp"
#include "support/loads_asked.hpp"
#include "ui/Button.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "windows/BUILDINGINFO.hpp"

namespace qf {
namespace {

// Plays one relocation from button press to redrawn map. The fixture points the client at the test
// server; the single test seeds a world with two befriended players, opens the owner's yard,
// presses the button in the town hall's panel, picks the friend's row and confirms. Confirming
// starts a fresh yard load, so the test follows the load trace and the server's request count
// before it opens the map. World, yard and friendship have to be seeded before the yard is opened,
// and running saves have to end before the move and again before the map.
class HexRelocateShot : public test::MapShotTest {
 protected:
  void SetUp() override {
    MapShotTest::SetUp();
    GLOBAL::_apiURL() = server.apiUrl();
    MapRoomManager::instance().mapRoom3URL = server.baseUrl() + "worldmapv3/";
  }
  // Gives the first building of the type in the snapshot, or null when the yard has none, so the
  // caller checks the pointer first.
  static BFOUNDATION* building(int type) {
    for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
      if (b->_type == type) return b;
    return nullptr;
  }
  // Opens the map from the bottom bar and waits until it shows (the map room's first second
  // finds it working).
  void openMap() {
    for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
      if (b->_type == 11) b->Tick(1);
    MouseEvent click(events::kClick);
    UI_BOTTOM::_mc()->bMap->dispatchEvent(click);
    // The predicate drives the work as well as testing it: each poll ticks the map room and the
    // game once. A failed ASSERT ends only this helper, so the test checks the window pointer
    // again for itself.
    ASSERT_TRUE(waitFor([] {
      MapRoomManager::instance().TickFast();
      GLOBAL::Tick();
      return MapRoom3::current()->isOpen();
    }));
    drainImages();
    for (int frame = 0; frame < 10; ++frame) MapRoomManager::instance().TickFast();
  }
};

TEST_F(HexRelocateShot, TheTownHallMovesTheYardBesideAFriend) {
  server.control("hexworld", {{"seed", "5"}, {"width", "120"}, {"height", "120"}});
  server.control("hexworld", {{"id", std::to_string(owner.id)}, {"version", "3"}});
  server.control("yard", {{"userid", std::to_string(owner.id)},
                          {"developed", "1"},
                          {"seed", "3"},
                          {"townhall", "4"},
                          {"maproom", "1"},
                          {"generation", "3"}});
  const auto mate = server.addPlayer("Ada");
  // Kept for the last lookup: only the owner moves, so the friend's cell stays where it is now.
  const value::Json mateHome = server.control("hexworld", {{"id", std::to_string(mate.id)}, {"version", "3"}})["home"];
  server.control("hexworld", {{"friends", std::to_string(owner.id) + "," + std::to_string(mate.id)}});

  MapRoomManager::instance().init(true, server.baseUrl() + "worldmapv3/header.json");
  MapRoom3AssetCache::instance().Load();
  MapRoom3TileSetManager::instance().SetCurrentTileSet(MapRoom3TileSetManager::DEFAULT_TILE_SET);
  openOwnYard();
  drainImages();
  // Set after the yard has opened, because a load's reply replaces the flags.
  GLOBAL::_flags()["maproom2"] = 1;
  GLOBAL::_flags()["nwm_relocate"] = 1;
  ASSERT_TRUE(waitFor([] { return !BASE::_saving(); }));

  BFOUNDATION* townHall = building(14);
  ASSERT_NE(townHall, nullptr);
  BUILDINGINFO::Show(*townHall);
  std::shared_ptr<Button> relocate;
  const auto& column = BUILDINGINFO::_buttonsMC();
  // The button is found by its label key, not its position. With no column the loop never runs and
  // the null pointer is reported by the assertion below.
  for (int i = 0; column && i < column->numChildren(); ++i)
    if (auto b = std::dynamic_pointer_cast<Button>(column->getChildAt(i)); b && b->labelKey() == "btn_relocateYard")
      relocate = b;
  ASSERT_TRUE(relocate) << "the town hall offers the move on the hex map";
  MouseEvent down(events::kMouseDown);
  relocate->dispatchEvent(down);

  MapRoom3RelocatePopup& popup = MapRoom3RelocatePopup::instance();
  ASSERT_TRUE(waitFor([&] { return popup.displayList() != nullptr; }));
  ASSERT_EQ(popup.displayList()->rows().size(), 1u);
  drainImages();
  // The result is not asserted, since the portrait matters only to the kept picture.
  waitFor([&] { return popup.displayList()->rows()[0]->portrait()->visible(); });
  keepShot("hex-relocate-popup");

  // Tracing starts just before the move, so entry 0 of the trace is the load that the move asks
  // for.
  test::traceLoads();
  const int loadsBefore = asked(server, "/base/load");
  MouseEvent press(events::kClick);
  popup.displayList()->rows()[0]->relocateButton()->dispatchEvent(press);
  std::shared_ptr<MESSAGE> box;
  // The loop has no break, so the last MESSAGE on the layer wins, which is the one drawn on top.
  for (const auto& c : GLOBAL::_layerTop()->children())
    if (auto m = std::dynamic_pointer_cast<MESSAGE>(c)) box = m;
  ASSERT_TRUE(box);
  BASE::loadObject() = value::Json::object();  // the next load's reply fills it
  box->Action();
  ASSERT_TRUE(waitFor([] { return !test::loadsAsked().empty(); }));
  EXPECT_EQ(test::loadsAsked()[0].yardType, EnumYardType::PLAYER);
  // Both halves are needed: the count rises as soon as the server is asked, while the object stays
  // empty until the reply has arrived.
  ASSERT_TRUE(waitFor([&] { return asked(server, "/base/load") > loadsBefore && !BASE::loadObject().empty(); }));
  clock->setAutoAdvance(1);  // the catch-up's slices end
  ASSERT_GT(framesUntilOpen(), 0);
  clock->setAutoAdvance(0);
  drainImages();
  ASSERT_TRUE(waitFor([] { return !BASE::_saving(); }));

  GLOBAL::_flags()["maproom2"] = 1;  // the load answered the flags again
  openMap();
  // The new home is read back from the server, so the map is compared with what was really stored.
  const value::Json moved = server.control("relocation", {{"id", std::to_string(owner.id)}})["home"];
  MapRoom3Window* window = MapRoom3::mapRoom3Window();
  ASSERT_NE(window, nullptr);
  EXPECT_NE(window->graphicAt(moved["x"].get<int>(), moved["y"].get<int>()), nullptr) << "it opens on the new home";
  EXPECT_NE(window->graphicAt(mateHome["x"].get<int>(), mateHome["y"].get<int>()), nullptr);
  keepShot("hex-relocate-beside-friend");
}

}  // namespace
}  // namespace qf
