// The hit shape and footprint picture by type and width, snapping to the pointer, the footprint
// tile while following the pointer, the highlight, moves from code and housed monsters.
#include <gtest/gtest.h>

#include <memory>
#include <variant>

#include "building_fixture.hpp"
#include "catalogue/building_props.hpp"
#include "monsters/MonsterBase.hpp"
#include "platform/display/stage.hpp"
#include "rendering/GRID.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/MAP.hpp"
#include "ui/UI2.hpp"

namespace qf {
namespace {

// Checks how a building meets the pointer and the map: which clip catches clicks, where the
// picture snaps, and what its footprint tile shows while it is carried. The static naming and
// snapping functions are tested with plain values. The rest puts buildings on a shown yard,
// injects mouse events into the stage and steps its frames, because following acts on frames and
// not on the mouse event itself. Moves are verified through the grid's blocked squares. Housing is
// tested by putting monsters directly into a building's list and reading their targets and path
// requests.
const catalogue::BuildingProps* record(int type) {
  const auto* table = GLOBAL::_buildingProps();
  // Types count from 1 and the table from 0, so type 14 reads entry 13. The test for types below 1
  // comes before the cast, which would turn a negative number into a huge index. The pointer
  // returned points into the table and must not be kept once the table is rebuilt.
  if (!table || type < 1 || static_cast<std::size_t>(type) > table->size()) return nullptr;
  return &(*table)[static_cast<std::size_t>(type - 1)];
}

class FootprintTest : public test::BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    showYard();
  }
  void TearDown() override {
    // The reverse of SetUp: the map goes before the base fixture takes down the rest.
    MAP::Clear();
    BuildingTest::TearDown();
  }
  // Puts the stage pointer at a point of the ground layer.
  static void pointAt(Point ground) {
    const auto& g = MAP::_GROUND();
    // Adds the layer's own offset to turn a ground point into a stage point: with the layer at
    // (100, 50), ground (0, 40) becomes (100, 90). This holds as long as the layer is not scaled.
    GLOBAL::stage()->injectMouseMove(g->x() + ground.x, g->y() + ground.y);
  }
  static BFOUNDATION& placedAt(int type, double yardX, double yardY) {
    return restore({{"t", type}, {"id", 50 + type}, {"X", yardX}, {"Y", yardY}});
  }
};

TEST_F(FootprintTest, HitShapeByTypeAndYard) {
  struct Case {
    int type;
    bool ashdeep;
    const char* clip;
  };
  const Case cases[] = {
      {14, false, "building14hit"},    {14, true, "townHallHit"},        {1, true, "boneCrusherHit"},
      {26, true, "ashdeepAcademyHit"}, {5, true, "building5hit"},        {30, false, "buildingflaghit"},
      {61, false, "buildinggnomehit"}, {107, false, "buildingheadhit"},  {93, false, "buildingflowershit"},
      {108, false, "buildingcubehit"}, {127, false, "ashdeepPortalHit"}, {128, false, "housingBunkerHit"},
      {130, false, "cannonTowerHit"},  {132, false, "magmaTowerHit"},    {120, false, "building120hit"},
      {58, false, "building1hit"},     {133, false, "siegeFactoryHit"},  {136, false, "SpurtzCannonHit"},
      {67, false, "building1hit"},
  };
  for (const Case& c : cases) {
    // The clip depends on the yard as well as the type, so the yard must be set before the call.
    // Type 14 changes from "building14hit" to "townHallHit" in the Ashdeep yard, while type 5
    // keeps its own shape there.
    BASE::yardType() = c.ashdeep ? EnumYardType::ASHDEEP_YARD : EnumYardType::MAIN_YARD;
    EXPECT_EQ(BFOUNDATION::hitClipName(c.type, record(c.type)), c.clip)
        << c.type << (c.ashdeep ? " ashdeep" : "");
  }
}

TEST_F(FootprintTest, FootprintPictureByWidth) {
  // Only exact widths have a picture. 140 lies between two that do and still gives an empty name
  // instead of the nearest one.
  const std::pair<double, const char*> cases[] = {
      {20, "buildingFootprint20x20"},
      {70, "buildingFootprint70x70"},
      {130, "buildingFootprint130x130"},
      {160, "buildingFootprint160x160"},
      {190, "buildingFootprint190x160"},
      {140, ""},
      {0, ""},
  };
  for (const auto& [width, clip] : cases) EXPECT_EQ(BFOUNDATION::footprintClipName(width), clip) << width;
  // Half of 141 is 70.5, and the offset must go to -71, not be cut to -70.
  EXPECT_EQ(BFOUNDATION::footprintOffsetX(141), -71);
  EXPECT_EQ(BFOUNDATION::footprintOffsetX(140), -70);
}

TEST_F(FootprintTest, SnappingCutsTowardZero) {
  EXPECT_EQ(BFOUNDATION::snapToMouse({37, 0}, {0, 0}).x, 30);
  // Rounding down would give -40 here; cutting toward zero gives -30, so both sides of the origin
  // behave alike.
  EXPECT_EQ(BFOUNDATION::snapToMouse({-37, 0}, {0, 0}).x, -30);
  EXPECT_EQ(BFOUNDATION::snapToMouse({0, 14}, {0, 0}).y, 10);
  EXPECT_EQ(BFOUNDATION::snapToMouse({0, -14}, {0, 0}).y, -10);
  // The second argument is taken off before snapping: 100 - 40 = 60.
  EXPECT_EQ(BFOUNDATION::snapToMouse({100, 100}, {0, 40}).y, 60);
}

TEST_F(FootprintTest, NewBuildingIsHeldAboveThePointerByItsPictureHeight) {
  BFOUNDATION& b = make(1);
  b._footprint = {Rect{0, 0, 95, 95}};  // a picture 95 pixels high
  // SetProps works out the pointer offset from the footprint, so the footprint has to be replaced
  // first.
  b.SetProps();
  EXPECT_EQ(b._mouseOffset.y, 40);
}

TEST_F(FootprintTest, FollowingShowsABlockedSpotFromTheNextFrame) {
  placedAt(1, 0, 0);  // takes the 70 by 70 square at the origin
  BFOUNDATION& moving = make(2);
  // Starts away from the taken square, so that the first tile shown is the free one.
  moving.x = 400;
  moving.y = 200;
  moving.FollowMouse();
  ASSERT_TRUE(moving._rasterData[BFOUNDATION::_RASTERDATA_FOOTPRINT]);
  EXPECT_EQ(moving._mc->alpha(), 0.5);  // clicks blocked while following

  // Following takes the offset off again, so adding it here makes the picture land exactly on (0,
  // 0).
  pointAt({0, moving._mouseOffset.y});  // onto the taken square
  GLOBAL::stage()->enterFrame();
  EXPECT_EQ(moving.x(), 0);
  EXPECT_EQ(moving.y(), 0);
  // The spot is tested before the step moves the building, so the tile runs one frame late: frame
  // 1 means free, and frame 2, for blocked, appears only at the next step. Tests that read the
  // tile after a pointer move need two frames.
  EXPECT_EQ(moving._mcFootprint->currentFrame(), 1) << "tested where it stood before the step";
  GLOBAL::stage()->enterFrame();
  EXPECT_EQ(moving._mcFootprint->currentFrame(), 2);
  // The footprint's canvas point follows the picture, half its width to the left.
  const Point& at = *moving._rasterPt[BFOUNDATION::_RASTERDATA_FOOTPRINT];
  EXPECT_EQ(at.x, 0 - 70 - MAP::kOffsetX);
  EXPECT_EQ(at.y, 0 - MAP::kOffsetY);

  pointAt({200, 200 + moving._mouseOffset.y});  // yard (300, 100): free
  GLOBAL::stage()->enterFrame();
  GLOBAL::stage()->enterFrame();
  EXPECT_EQ(moving._mcFootprint->currentFrame(), 1);
}

// The HUD's bottom bar opens the selection; a recycled building's spot must take no click.
TEST_F(FootprintTest, AClickWhereARecycledBuildingStoodSelectsNothing) {
  UI2::_showBottom() = true;
  TUTORIAL::_stage() = 205;
  BFOUNDATION& b = placedAt(12, 0, 0);
  ASSERT_TRUE(b._mcHit && b._mcHit->parent());
  // Measured while the shape still hangs on the stage, because recycling detaches it. Both clicks
  // reuse this centre and so hit the very same point.
  const Rect hit = b._mcHit->getBounds(GLOBAL::stage().get());
  ASSERT_GT(hit.width, 0);
  const Point centre{hit.x + hit.width / 2, hit.y + hit.height / 2};
  Stage& stage = *GLOBAL::stage();
  auto click = [&] {
    stage.injectMouseDown(centre.x, centre.y);
    stage.injectMouseUp(centre.x, centre.y);
  };
  // Without this first hit, the second click could pass merely by missing the spot.
  click();
  ASSERT_EQ(GLOBAL::_selectedBuilding(), &b);  // the spot is the building's while it stands

  b.RecycleC();
  EXPECT_EQ(GLOBAL::_selectedBuilding(), nullptr);
  EXPECT_EQ(b._mcHit->parent(), nullptr);
  EXPECT_EQ(b._mcFootprint->parent(), nullptr);
  click();
  EXPECT_EQ(GLOBAL::_selectedBuilding(), nullptr);
}

TEST_F(FootprintTest, FootprintOfAnOddWidthDrawsNoTile) {
  BFOUNDATION& b = make(1);
  // 140 is a width without a footprint picture, so showFootprint has no tile to draw but must
  // still leave the shadow visible.
  b._footprint = {Rect{0, 0, 140, 140}};
  b.ensurePointerShapes();
  b._rasterData[BFOUNDATION::_RASTERDATA_SHADOW] =
      RasterData::create(std::make_shared<BitmapData>(4, 4), std::make_shared<Point>(), 1);
  GLOBAL::_newBuilding() = &b;
  b.showFootprint(false);
  EXPECT_FALSE(b._rasterData[BFOUNDATION::_RASTERDATA_FOOTPRINT]);
  EXPECT_TRUE(b._rasterData[BFOUNDATION::_RASTERDATA_SHADOW]->visible());
  GLOBAL::_newBuilding() = nullptr;
}

TEST_F(FootprintTest, HideKeepsTheSelectedBuildingsTile) {
  BFOUNDATION& b = placedAt(1, 0, 0);
  b.showFootprint(true);
  ASSERT_TRUE(b._rasterData[BFOUNDATION::_RASTERDATA_FOOTPRINT]);
  EXPECT_FALSE(b._mcHit->mouseEnabled());
  GLOBAL::_selectedBuilding() = &b;
  // Frame 2 is the blocked tile; hiding must put the selected building back to frame 1 while
  // keeping its raster.
  b._mcFootprint->gotoAndStop(2);
  b.hideFootprint(true);
  EXPECT_TRUE(b._rasterData[BFOUNDATION::_RASTERDATA_FOOTPRINT]);
  EXPECT_EQ(b._mcFootprint->currentFrame(), 1);
  EXPECT_TRUE(b._mcHit->mouseEnabled());
  // With the selection cleared and false passed, the same call now removes the tile.
  GLOBAL::_selectedBuilding() = nullptr;
  b.hideFootprint(false);
  EXPECT_FALSE(b._rasterData[BFOUNDATION::_RASTERDATA_FOOTPRINT]);
}

TEST_F(FootprintTest, HighlightIsOneFixedTint) {
  BFOUNDATION& b = make(1);
  b._rasterData[BFOUNDATION::_RASTERDATA_TOP] =
      RasterData::create(std::make_shared<BitmapData>(4, 4), std::make_shared<Point>(), 5);
  b.highlight(0x333399);
  ASSERT_TRUE(b.m_topFilter);
  const auto first = std::get<fx::ColorMatrixFilter>(*b.m_topFilter).matrix;
  b.highlight(0xFF0000);
  // Repeating the call must not build on the last tint: stacking would double red again, from 2 to
  // 4.
  b.highlight(0xFF0000);
  EXPECT_EQ(std::get<fx::ColorMatrixFilter>(*b.m_topFilter).matrix, first);
  // Four rows of five numbers, for red, green, blue and alpha, with the added constant last in
  // each row. Red and green are doubled, blue is tripled, alpha stays, and the colour passed in
  // has no effect.
  const std::array<double, 20> tint = {2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 1, 0};
  EXPECT_EQ(first, tint);
  b.disableHighlight();
  EXPECT_FALSE(b.m_topFilter);
}

TEST_F(FootprintTest, MoveOntoABlockedSpotReturnsToTheOldSpot) {
  placedAt(1, 200, 0);
  BFOUNDATION& b = placedAt(2, 0, 0);
  const Point home{b.x, b.y};
  const Point taken = GRID::ToISO(200, 0, 0);
  b.moveTo(taken.x, taken.y);
  EXPECT_EQ(b.x(), home.x);
  EXPECT_EQ(b.y(), home.y);
  EXPECT_FALSE(b._moving);
  // Its own square is marked again, and the other building's stays marked.
  EXPECT_TRUE(GRID::FootprintBlocked(b._footprint, home));
  EXPECT_TRUE(GRID::FootprintBlocked(b._footprint, taken));
  // A free spot keeps the new position and frees the old one.
  const Point free = GRID::ToISO(0, 200, 0);
  b.moveTo(free.x, free.y);
  EXPECT_EQ(b.x(), free.x);
  EXPECT_EQ(b.y(), free.y);
  EXPECT_FALSE(GRID::FootprintBlocked(b._footprint, home));
}

// A monster with nothing but a chosen behaviour. Buildings keep just its address, so it stays
// owned by the test that declares it.
struct Monster : MonsterBase {
  explicit Monster(BehaviourName behaviour) { _behaviour = std::move(behaviour); }
};

TEST_F(FootprintTest, RecycledHousingHandsItsMonstersOn) {
  BFOUNDATION& house = placedAt(15, 0, 0);
  Monster walker("pen"), juicer(MonsterBase::k_sBHVR_JUICE);
  house._creatures = {&walker, &juicer};
  house.RelocateHousedCreatures();
  EXPECT_EQ(house._creatures.size(), 2u) << "no other housing: they stay";
  EXPECT_EQ(walker.housingPathRequests, 0);

  BFOUNDATION& other = placedAt(15, 300, 0);
  // With a second housing the list is emptied, but only the walker moves across. The juicer is let
  // go without a new house or a path request, since its behaviour already sends it elsewhere.
  house.RelocateHousedCreatures();
  EXPECT_TRUE(house._creatures.empty());
  ASSERT_EQ(other._creatures.size(), 1u);
  EXPECT_EQ(other._creatures[0], &walker);
  EXPECT_EQ(walker._house, &other);
  EXPECT_EQ(walker._targetCenter.x, 300);
  EXPECT_EQ(walker._targetCenter.y, 0);
  EXPECT_EQ(walker._behaviour, MonsterBase::k_sBHVR_HOUSING);
  EXPECT_EQ(juicer.housingPathRequests, 0);
}

TEST_F(FootprintTest, MovedHousingSendsItsMonstersToTheNewSpot) {
  BFOUNDATION& house = placedAt(15, 100, 0);
  Monster walker("pen"), bunker(MonsterBase::k_sBHVR_BUNKER), juicer(MonsterBase::k_sBHVR_JUICE);
  house._creatures = {&walker, &bunker, &juicer};
  house.UpdateHousedCreatureTargets();
  EXPECT_EQ(walker.housingPathRequests, 1);
  EXPECT_EQ(walker._targetCenter.x, 100);
  EXPECT_EQ(bunker.housingPathRequests, 0) << "bunker monsters keep their targets outside the realm";
  EXPECT_EQ(juicer.housingPathRequests, 0);
  // This load mode turns on the case in which bunker monsters are sent too. The count of 1
  // therefore comes from the second call alone.
  GLOBAL::_loadmode() = "ibuild";
  house.UpdateHousedCreatureTargets();
  EXPECT_EQ(bunker.housingPathRequests, 1);
  EXPECT_EQ(juicer.housingPathRequests, 0);
}

}  // namespace
}  // namespace qf
