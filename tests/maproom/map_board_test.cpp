// The neighbour map's board opened from the map room against the devserver: the board picture
// asked for ahead of the rest, the tutorial's start on the first tribe, the way back from the
// list, and a picture of the board with its mini map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ai/TRIBES.hpp"
#include "ai/WMBASE.hpp"
#include "map_front_fixture.hpp"
#include "maproom/views/BaseMarkers.hpp"
#include "maproom/views/MapView.hpp"
#include "platform/clips/image_slot.hpp"
#include "rendering/ImageCache.hpp"
#include "support/image_drain.hpp"
#include "support/screen_player.hpp"
#include "ui/frame.hpp"

namespace qf {
namespace map_board_test {

using Json = value::Json;
using maproom::MapRoom;
using maproom::MapView;

TRIBES::Tribe tribeNamed(int id, const char* name, const char* picture) {
  TRIBES::Tribe t;
  t.id = id;
  t.name = name;
  t.type = id;
  t.profilepic = picture;
  return t;
}

class MapBoardTest : public maptest::MapFrontTest {
 protected:
  void SetUp() override {
    MapFrontTest::SetUp();
    tribes = {tribeNamed(1, "Legion", "monsters/tribe_zoda_50.v2.jpg"),
              tribeNamed(2, "Kozu", "monsters/tribe_dideriver_50.v2.jpg"),
              tribeNamed(3, "Abunakki", "monsters/tribe_zeroviro_50.v2.jpg")};
    // By level, lowest first: in the tutorial only Kozu is placed.
    WMBASE::_bases() = {{102, &tribes[1], 14, 0}, {101, &tribes[0], 16, 0}, {103, &tribes[2], 18, 0}};
    BASE::_baseLevel() = 16;
    mapRoom(true);
    MAPROOM::initMaproomSetup() = true;
    ImageCache::prependImagePath() = server.baseUrl() + "assets/";
  }
  void TearDown() override {
    MAPROOM::Hide();
    WMBASE::_bases().clear();
    MapFrontTest::TearDown();
  }
  std::shared_ptr<MapRoom> open() {
    GLOBAL::ShowMap();
    EXPECT_TRUE(waitFor([] { return MAPROOM::loadState() == 2; }));
    return MAPROOM::_mc();
  }
  void ease() {
    clock->advance(600);
    GLOBAL::tweener().update();
  }
  static Point shellOf(const MapView& v) { return {v.shell->x(), v.shell->y()}; }
  // Where the board stands with the marker in the view's middle, 30 pixels up, within limits.
  static Point centredOn(const MapView& v, const DisplayObject& m) {
    return {std::clamp(std::trunc(v.view.width / 2 - m.x()), v.hardBounds.x, v.hardBounds.right()),
            std::clamp(std::trunc(v.view.height / 2 - m.y() - 30), v.hardBounds.y, v.hardBounds.bottom())};
  }

  std::vector<TRIBES::Tribe> tribes;
};

TEST_F(MapBoardTest, TheBoardPictureIsAskedForAheadOfOtherPicturesAndArrivesUnderTheMarkers) {
  ImageCache::GetImageWithCallBack("monsters/tribe_zoviza_50.jpg");  // waiting at the usual 4
  const auto shell = open();
  ASSERT_TRUE(shell);
  ImageCache::checkQueue();
  const std::vector<std::string> started = ImageCache::inFlightKeys();
  ASSERT_FALSE(started.empty());
  EXPECT_EQ(started.front(), MapView::kBoardPicture);

  ImageCache::useTimers(GLOBAL::timers());
  test::drainImageCache(*clock, GLOBAL::timers());
  const auto ground = std::dynamic_pointer_cast<DisplayObjectContainer>(shell->mv->map_mc->getChildAt(0));
  ASSERT_TRUE(ground);
  const auto picture = std::dynamic_pointer_cast<Bitmap>(ground->getChildAt(ground->numChildren() - 1));
  ASSERT_TRUE(picture) << "the picture goes into the ground";
  EXPECT_EQ(picture->bitmapData()->width(), 1760);
  EXPECT_TRUE(shell->mv->miniMap->background()->findChild<clips::ImageSlot>("mcPicture")->hasPicture());
}

// The board's picture is in the cache from the first opening on, so it arrives at once the next
// time, before the mini map is made: the mini map must still show it and not its blank frame.
TEST_F(MapBoardTest, OpenedAgainTheMiniMapShowsTheBoardAsAtTheFirstOpening) {
  ImageCache::useTimers(GLOBAL::timers());
  test::ScreenPlayer player(stage);
  std::vector<std::uint32_t> firstLook;
  for (int opening = 0; opening < 2; ++opening) {
    const auto shell = open();
    ASSERT_TRUE(shell);
    test::drainImageCache(*clock, GLOBAL::timers());
    ease();
    finishAnimations();
    const auto& mini = shell->mv->miniMap;
    ASSERT_TRUE(mini && player.draws(*mini->background()));
    const Rect drawn = player.onScreen(*mini->background());
    const BitmapData& picture = shoot("neighbour_board_opening_" + std::to_string(opening + 1));
    std::vector<std::uint32_t> look;
    for (int y = static_cast<int>(drawn.y); y < static_cast<int>(drawn.bottom()); ++y)
      for (int x = static_cast<int>(drawn.x); x < static_cast<int>(drawn.right()); ++x) look.push_back(picture.getPixel32(x, y));
    if (opening == 0) {
      firstLook = look;
    } else {
      EXPECT_TRUE(mini->background()->findChild<clips::ImageSlot>("mcPicture")->hasPicture());
      EXPECT_TRUE(look == firstLook) << "the mini map is drawn as it was the first time";
    }
    const auto close = shell->child<frame>("mcFrame")->closeHolder();
    ASSERT_TRUE(close && player.press(*close)) << (close ? player.whyNotReached(*close) : "no close box");
    ASSERT_FALSE(MAPROOM::_open());
  }
}

TEST_F(MapBoardTest, DuringTheTutorialTheBoardOpensOnTheFirstTribeAndComesBackToItFromTheList) {
  TUTORIAL::_stage() = 120;
  const auto shell = open();
  ASSERT_TRUE(shell);
  const MapView& view = *shell->mv;
  ASSERT_EQ(MapRoom::currentView(), DisplayObjectPtr(shell->mv));
  ASSERT_EQ(shell->players->basesWM.size(), 1u);
  const auto& kozu = shell->players->basesWM[0];
  EXPECT_EQ(kozu->data->basename, test::english("ai_tribe", {{"v1", "Kozu"}}));
  ease();
  EXPECT_EQ(shellOf(view), centredOn(view, *kozu));
  EXPECT_NE(shellOf(view), centredOn(view, *shell->players->player)) << "not the player's own yard";

  shell->lvBtn()->dispatchEvent(MouseEvent(events::kMouseDown));
  ASSERT_EQ(MapRoom::currentView(), DisplayObjectPtr(shell->lv));
  shell->mv->scrollTo(1, 1);
  shell->mvBtn()->dispatchEvent(MouseEvent(events::kMouseDown));
  ease();
  EXPECT_EQ(shellOf(view), centredOn(view, *kozu)) << "back on the start base";

  // Past the tutorial the start base is the player's own yard.
  MAPROOM::Hide();
  TUTORIAL::_stage() = 200;
  const auto later = open();
  ASSERT_TRUE(later);
  ease();
  EXPECT_EQ(shellOf(*later->mv), centredOn(*later->mv, *later->players->player));
}

TEST_F(MapBoardTest, TheBoardWithItsMarkersAndTheMiniMap) {
  for (const char* name : {"Ivo", "Bea", "Tor", "Nell", "Quin", "Sade", "Uma", "Wren"}) server.addPlayer(name);
  TUTORIAL::_stage() = 200;
  ImageCache::useTimers(GLOBAL::timers());
  const auto shell = open();
  ASSERT_TRUE(shell);
  test::drainImageCache(*clock, GLOBAL::timers());
  ease();
  const MapView& view = *shell->mv;
  EXPECT_EQ(view.miniMap->dots().size(), shell->players->basesForeign.size() + shell->players->basesWM.size());
  keepShot("neighbour_board");
  // The board is seen only inside its rectangle: the window's frame shows beside it.
  const Rect seen = view.shell->mask()->getBounds(stage.get());
  EXPECT_EQ(seen.width, 700);
  EXPECT_EQ(seen.height, 385);
}

}  // namespace map_board_test
}  // namespace qf
