// A new building on the pointer in the running client, as the player sees it: the zoom button
// pressed while it is carried leaves it on the pointer, and a release then sets it down; a
// blocked spot behind a building that stands in front shows its blocked mark over that
// building.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "app/game_fixture.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "catalogue/building_props.hpp"
#include "platform/clips/library_clip.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/MAP.hpp"
#include "rendering/RasterData.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "support/screen_player.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_TOP.hpp"
#include "yard/BASE.hpp"

namespace qf::test {
namespace {

class PlacingScreen : public GameFixture {
 protected:
  void openDevelopedYard() {
    startDevelopedYard(serve());
    ASSERT_TRUE(runUntil(yardOpen, 30000));
    ASSERT_TRUE(playUntil([] { return UI2::_showBottom() || TUTORIAL::_stage() >= 200; }, 5));
    settle();
    frames(10);
    while (POPUPS::currentWindow()) POPUPS::Next();
    frames(5);
  }
  static int standing(int type) {
    int n = 0;
    for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) n += b && b->_type == type && !b->_placing;
    return n;
  }
  // The pointer moved over yard points until the carried building may be set down there; the
  // stage point, or none.
  std::optional<Point> freeGround(BFOUNDATION& carried) {
    for (double x = -600; x <= 600; x += 60)
      for (double y = -600; y <= 600; y += 60) {
        const Point p = MAP::_GROUND()->localToGlobal({x, y});
        if (p.x < 40 || p.y < 150 || p.x > stage->stageWidth() - 120 || p.y > stage->stageHeight() - 220) continue;
        stage->injectMouseMove(p.x, p.y);
        frames(2);
        if (BASE::BuildBlockers(carried).empty() && carried._mcFootprint->currentFrame() == 1) return p;
      }
    return std::nullopt;
  }
  // A new building of the first type the yard may still add, carried on the pointer; none
  // when the yard is full.
  static BFOUNDATION* carryNew() {
    for (int type = 1; type <= 30; ++type) {
      const catalogue::BuildingProps* props = GLOBAL::buildingRecord(type);
      if (!props || props->type == "decoration" || BASE::CanBuild(type, true).error) continue;
      if (BFOUNDATION* b = BASE::addBuildingB(type, true)) return b;
    }
    return nullptr;
  }
};

TEST_F(PlacingScreen, ZoomingWhileABuildingIsCarriedKeepsItOnThePointerAndItIsSetDown) {
  ASSERT_NO_FATAL_FAILURE(openDevelopedYard());
  BFOUNDATION* carried = carryNew();
  ASSERT_TRUE(carried) << "the yard may add a building";
  const int type = carried->_type;
  const int before = standing(type);
  ScreenPlayer screen(stage, [this] { frame(); });
  const auto zoom = UI2::_top()->findChild<clips::LibraryClip>("mcZoom");
  ASSERT_TRUE(zoom);
  for (const bool zoomedOut : {true, false}) {
    SCOPED_TRACE(zoomedOut ? "zoomed out" : "zoomed back in");
    ASSERT_TRUE(screen.press(*zoom));
    frames(30);
    EXPECT_EQ(GLOBAL::_zoomed(), zoomedOut);
    ASSERT_EQ(GLOBAL::_newBuilding(), carried) << "the zoom dropped the building on the pointer";
    EXPECT_TRUE(carried->_placing);
  }
  const std::optional<Point> at = freeGround(*carried);
  ASSERT_TRUE(at) << "no free ground on the screen";
  screen.pressAt(*at);
  frames(2);
  EXPECT_EQ(GLOBAL::_newBuilding(), nullptr);
  EXPECT_EQ(standing(type), before + 1) << "set down where it was released";
  writeShot("placing-after-zoom.png");
}

// The carried building's footprint, where the pointer puts it just behind a building (so that
// building is drawn in front of the spot): the blocked mark changes pixels inside the front
// building's picture, as it shows above it.
TEST_F(PlacingScreen, ABlockedSpotBehindABuildingShowsItsMarkAboveThatBuilding) {
  ASSERT_NO_FATAL_FAILURE(openDevelopedYard());
  BFOUNDATION* front = GLOBAL::townHall();
  ASSERT_TRUE(front);
  BFOUNDATION* carried = carryNew();
  ASSERT_TRUE(carried) << "the yard may add a building";
  // Behind the hall (smaller y), overlapping its footprint.
  const Point spot = MAP::_GROUND()->localToGlobal({front->x, front->y - 30});
  stage->injectMouseMove(spot.x, spot.y);
  frames(4);
  ASSERT_FALSE(BASE::BuildBlockers(*carried).empty()) << "the spot is blocked";
  ASSERT_EQ(carried->_mcFootprint->currentFrame(), 2) << "the footprint shows the blocked mark";
  const RasterDataPtr& mark = carried->_rasterData[BFOUNDATION::_RASTERDATA_FOOTPRINT];
  const RasterDataPtr& hall = front->_rasterData[BFOUNDATION::_RASTERDATA_TOP];
  ASSERT_TRUE(mark && hall && mark->visible());
  // The hall's picture where it overlaps the mark, in stage pixels.
  const auto* hallPicture = std::get_if<BitmapDataPtr>(&hall->data());
  const auto* markPicture = std::get_if<BitmapDataPtr>(&mark->data());
  ASSERT_TRUE(hallPicture && *hallPicture && markPicture && *markPicture);
  const auto& tops = MAP::_BUILDINGTOPS();
  const Point h0 = tops->localToGlobal({hall->pt()->x + MAP::kOffsetX, hall->pt()->y + MAP::kOffsetY});
  const Point m0 = tops->localToGlobal({mark->pt()->x + MAP::kOffsetX, mark->pt()->y + MAP::kOffsetY});
  const double scale = MAP::_GROUND()->scaleX();
  const Rect hr{h0.x, h0.y, (*hallPicture)->width() * scale, (*hallPicture)->height() * scale};
  const Rect mr{m0.x, m0.y, (*markPicture)->width() * scale, (*markPicture)->height() * scale};
  const Rect both = hr.intersected(mr);
  ASSERT_GT(both.width * both.height, 100) << "the mark lies under the hall's picture";
  stage->invalidate();
  const BitmapData with = stage->render();
  mark->setVisible(false);
  stage->invalidate();
  const BitmapData& without = stage->render();
  int changed = 0, opaqueHall = 0;
  for (int y = static_cast<int>(both.y); y < static_cast<int>(both.y + both.height); ++y)
    for (int x = static_cast<int>(both.x); x < static_cast<int>(both.x + both.width); ++x) {
      const int px = static_cast<int>((x - hr.x) / scale), py = static_cast<int>((y - hr.y) / scale);
      if (px < 0 || py < 0 || px >= (*hallPicture)->width() || py >= (*hallPicture)->height()) continue;
      if (((*hallPicture)->getPixel32(px, py) >> 24) < 250) continue;  // the hall is solid here
      ++opaqueHall;
      changed += with.getPixel32(x, y) != without.getPixel32(x, y);
    }
  mark->setVisible(true);
  ASSERT_GT(opaqueHall, 50);
  EXPECT_GT(changed, opaqueHall / 10) << "the blocked mark is hidden behind the hall";
  writeShot("placing-blocked-behind-a-building.png");
}

}  // namespace
}  // namespace qf::test
