// The canvas's parts: a building item's size, place, background and labels; the pixel overlap
// test; and the dashed line's pattern across segments and its width under any zoom.
#include <gtest/gtest.h>

#include <vector>

#include "baseplanner/PlannerNode.hpp"
#include "baseplanner/components/BuildingItem.hpp"
#include "baseplanner/components/DashedLine.hpp"
#include "baseplanner/components/HitTestBitmap.hpp"
#include "catalogue/catalogue.hpp"
#include "planner_fixture.hpp"
#include "platform/display/stage.hpp"

namespace qf::test {
namespace {

// Builds small scenes by hand and checks the results against literal numbers. Plain squares on a
// stage exercise the pixel overlap test, a recorded stroke exposes the dash pattern that carries
// over from one segment to the next, and building items are made from nodes over real buildings of
// the fixture yard. The overlap and dash tests need no yard, while the item tests take theirs from
// PlannerTest and read expected sizes and ranges from the main building table.
constexpr int kBoobyTrap = 24, kHeavyTrap = 117;

std::shared_ptr<Shape> square(double x, double y, double side) {
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(0x336699);
  s->graphics().drawRect(0, 0, side, side);
  s->graphics().endFill();
  s->setPosition(x, y);
  return s;
}

TEST(HitTestBitmapTest, DrawnPixelsOverlapOnlyWhenTheyShareOne) {
  // Square a covers 10 to 30 on both axes. A second square at x = 30 only touches its edge and
  // misses, while one at x = 29 shares a single column and hits.
  auto stage = std::make_shared<Stage>(100, 100);
  auto a = square(10, 10, 20);
  stage->addChild(a);
  struct Case {
    double x, y;
    bool hit;
  };
  for (const Case& c : {Case{30, 10, false}, Case{29, 10, true}, Case{10, 30, false}, Case{29, 29, true},
                        Case{30, 30, false}, Case{50, 50, false}}) {
    auto b = square(c.x, c.y, 20);
    stage->addChild(b);
    EXPECT_EQ(HitTestBitmap::complexHitTestObject(*a, *b), c.hit) << c.x << ", " << c.y;
    // Each case removes its square again, so the stage holds just a and the square under test.
    stage->removeChild(b);
  }
  auto b = square(25, 12, 20);
  stage->addChild(b);
  // The second square spans 25..45 by 12..32, so the part shared with 10..30 is 5 wide and 18
  // high. At accuracy 0.5 the width of 5 becomes 2.5 pixels, of which two whole ones count, giving
  // 4 after scaling back.
  EXPECT_EQ(HitTestBitmap::complexIntersectionRectangle(*a, *b), (Rect{25, 12, 5, 18}));
  EXPECT_EQ(HitTestBitmap::complexIntersectionRectangle(*a, *b, 0.5), (Rect{25, 12, 4, 18}))
      << "half resolution, scaled back";
  // A scaled parent scales what is compared.
  auto holder = std::make_shared<Sprite>();
  holder->setScale(2);
  stage->addChild(holder);
  auto c = square(14, 5, 10);  // 28..48 on the stage
  holder->addChild(c);
  EXPECT_TRUE(HitTestBitmap::complexHitTestObject(*a, *c));
  c->setX(15);  // 30..50
  EXPECT_FALSE(HitTestBitmap::complexHitTestObject(*a, *c));
}

TEST(HitTestBitmapTest, OffTheDisplayListNothingOverlapsAndAccuracyMustBePositive) {
  auto stage = std::make_shared<Stage>(100, 100);
  auto a = square(10, 10, 20);
  auto loose = square(10, 10, 20);
  stage->addChild(a);
  // The loose square has the same coordinates as a, so the miss can come only from its not being
  // on the stage.
  EXPECT_FALSE(HitTestBitmap::complexHitTestObject(*a, *loose));
  EXPECT_TRUE(HitTestBitmap::intersectionRectangle(*a, *loose).empty());
  for (double accuracy : {0.0, -1.0}) {
    try {
      // Testing a against itself would otherwise overlap fully, so the accuracy alone has to raise
      // the error. ADD_FAILURE catches a call that returns normally.
      HitTestBitmap::complexHitTestObject(*a, *a, accuracy);
      ADD_FAILURE() << "no error for " << accuracy;
    } catch (const ArgumentError& e) {
      EXPECT_EQ(e.errorID(), 5001);
      EXPECT_STREQ(e.what(), "ArgumentError: Error #5001: Invalid value for accurracy");
    }
  }
}

// The stroke's dashes as (from x, from y, to x, to y) of each drawn polyline's ends.
std::vector<std::vector<Point>> dashes(const DashedLine& line) {
  // Every point of a polyline is kept, so a dash that bends at a corner appears as one entry of
  // three points.
  std::vector<std::vector<Point>> out;
  for (const auto& item : line.strokeShape()->graphics().items())
    for (const auto& pl : item.paths) out.push_back(pl.points);
  return out;
}

TEST(DashedLineTest, ThePatternRunsOnAcrossCornersAndRestartsAtMoveTo) {
  auto line = DashedLine::create(2, 0xEEEEEE, {8, 4, 2, 4});
  line->moveTo(0, 0);
  line->lineTo(20, 0);
  // The pattern is 18 long, so a segment of 20 ends 2 into the next 8 dash: index 0 with 6 still
  // to draw. That remainder is carried into the following lineTo.
  EXPECT_EQ(line->startIndex, 0u);
  EXPECT_EQ(line->remainingDist, 6);
  line->lineTo(20, 20);
  const auto d = dashes(*line);
  ASSERT_GE(d.size(), 3u);
  EXPECT_EQ(d[0], (std::vector<Point>{{0, 0}, {8, 0}}));
  EXPECT_EQ(d[1], (std::vector<Point>{{12, 0}, {14, 0}}));
  EXPECT_EQ(d[2], (std::vector<Point>{{18, 0}, {20, 0}, {20, 6}})) << "the cut dash goes on round the corner";
  // Then gap 6..10, dash 10..12, gap 12..16, dash 16..20 cut with 4 left.
  ASSERT_EQ(d.size(), 5u);
  EXPECT_EQ(d[3], (std::vector<Point>{{20, 10}, {20, 12}}));
  EXPECT_EQ(d[4].front(), (Point{20, 16}));
  EXPECT_EQ(line->remainingDist, 4);
  // The 4 left over from the cut dash must not leak into the new line, so moveTo clears both the
  // index and the remainder.
  line->moveTo(0, 50);
  EXPECT_EQ(line->startIndex, 0u);
  EXPECT_EQ(line->remainingDist, 0);
}

TEST(DashedLineTest, PatternsAndTheirEnds) {
  auto whole = DashedLine::create(1, 0, {8, 4});
  whole->moveTo(0, 0);
  // 8 and 4 add up to exactly 12, so the gap is used up and the index wraps round to 0 instead of
  // staying on the gap.
  whole->lineTo(12, 0);
  EXPECT_EQ(whole->remainingDist, 0) << "ends on a whole gap";
  EXPECT_EQ(whole->startIndex, 0u) << "the next segment starts with a dash";
  whole->lineTo(12, 0);
  EXPECT_EQ(whole->startIndex, 0u) << "a segment of length 0 changes nothing";

  // A pattern with an odd count gets a closing 5, so dashes and gaps still alternate when it
  // repeats. With no pattern given, both are 5.
  EXPECT_EQ(DashedLine::create(1, 0, {6, 3, 2})->lengthsArray, (std::vector<double>{6, 3, 2, 5}));
  EXPECT_EQ(DashedLine::create()->lengthsArray, (std::vector<double>{5, 5}));
}

// Counts the pixels in one column that are not black, so it suits only a picture drawn on a black
// background.
int inkedRows(const BitmapData& b, int x) {
  int n = 0;
  for (int y = 0; y < b.height(); ++y)
    if (b.getPixel(x, y) != 0) ++n;
  return n;
}

TEST(DashedLineTest, DashesKeepTheirPixelWidthAtEveryZoom) {
  for (double zoom : {0.25, 2.0}) {
    auto line = DashedLine::create(2, 0xFFFFFF, {40, 10});
    line->moveTo(0, 20);
    line->lineTo(100, 20);
    BitmapData out(300, 100, false, 0xFF000000);
    out.draw(*line, Matrix::scaling(zoom, zoom));
    // The sampled column lies at 20 in line units, the middle of the first dash of 40. Plain
    // scaling would make the width of 2 come out as 0.5 or 4 pixels, yet both zooms must give 2.
    EXPECT_EQ(inkedRows(out, static_cast<int>(20 * zoom)), 2) << zoom;
  }
}

class BuildingItemTest : public PlannerTest {
 protected:
  std::shared_ptr<BuildingItem> item(int type, double x = 0, double y = 0) {
    // The building itself stands at grid point 0, 0, while x and y go only to the node, so a node
    // can be placed off the grid without moving the building.
    return BuildingItem::create(std::make_shared<PlannerNode>(at(type, 0, 0), x, y));
  }
  static const catalogue::BuildingProps* mainRecord(int type) {
    return catalogue::recordForType(&GLOBAL::catalogue().table(catalogue::Table::Main), type);
  }
  // The path must lead to an existing object, as the result is dereferenced at once. Only that
  // object's own flag is read, not its parents'.
  static bool shown(const BuildingItem& i, const char* path) { return i.mc->path<DisplayObject>(path)->visible(); }
};

TEST_F(BuildingItemTest, ANodeIsSnappedOntoTheGridAndTheNodeFollows) {
  struct Case {
    double x, y, wantX, wantY;
  };
  // Coordinates are cut toward zero to a multiple of 5: -7 gives -5, where rounding down would
  // give -10, and 7.9 gives 5, where rounding to the nearest would give 10.
  for (const Case& c : {Case{-7, 12, -5, 10}, Case{7.9, -12.4, 5, -10}, Case{-4.9, 4.9, 0, 0}}) {
    auto i = item(kCannon, c.x, c.y);
    EXPECT_EQ((Point{i->x(), i->y()}), (Point{c.wantX, c.wantY})) << c.x << ", " << c.y;
    EXPECT_EQ((Point{i->node->x, i->node->y}), (Point{c.wantX, c.wantY}));
    EXPECT_EQ((Point{i->mcX, i->mcY}), (Point{c.wantX, c.wantY}));
  }
}

TEST_F(BuildingItemTest, ADecorationTakesTheMainTableSizeAndOthersTheirFootprint) {
  const auto* hammock = mainRecord(kHammock);
  // The size is optional in the record, so it is checked before the expectations below dereference
  // it.
  ASSERT_TRUE(hammock && hammock->isDecoration() && hammock->size);
  auto deco = item(kHammock);
  EXPECT_EQ(deco->size, (Rect{0, 0, double(*hammock->size), double(*hammock->size)}));
  EXPECT_EQ(deco->widthsize(), *hammock->size);
  auto cannon = item(kCannon);
  const Rect footprint = cannon->node->building()->_footprint.front();
  EXPECT_EQ(cannon->size, (Rect{0, 0, footprint.width, footprint.height}));
  EXPECT_EQ(cannon->widthsize(), footprint.width);
  EXPECT_EQ(cannon->mc->getBounds(cannon.get()), (Rect{0, 0, footprint.width, footprint.height}))
      << "the picture covers the footprint from the item's place";
}

TEST_F(BuildingItemTest, CategoryBackgroundsWithTheHeavyTrapsOwn) {
  struct Case {
    int type;
    const char* category;
    const char* background;
  };
  // Both traps share the category, but the heavy one has a background label of its own. The icon's
  // frame number is the building type itself.
  for (const Case& c : {Case{kHeavyTrap, "trap", "htrap"}, Case{kBoobyTrap, "trap", "trap"},
                        Case{kCannon, "defensive", "defensive"}, Case{kHammock, "decoration", "decoration"},
                        Case{kHall, "building", "building"}}) {
    auto i = item(c.type);
    EXPECT_EQ(i->category, c.category) << c.type;
    EXPECT_EQ(i->mc->child<clips::LibraryClip>("mcBG")->currentLabel(), c.background) << c.type;
    EXPECT_EQ(i->mc->child<clips::LibraryClip>("mcIcon")->currentFrame(), c.type);
    EXPECT_FALSE(shown(*i, "mcInvalid"));
  }
}

TEST_F(BuildingItemTest, LevelLabelsShowOnlyWhatIsAskedAndPresent) {
  struct Case {
    int type, level, fortification;
    bool show, fort, levelShown, fortShown;
  };
  // A label needs its flag and a value above 0, and the fortification label also needs the first
  // flag. The hammock shows neither, even with both values at 1.
  const Case cases[] = {
      {kCannon, 3, 2, true, false, true, false}, {kCannon, 3, 2, true, true, true, true},
      {kCannon, 0, 2, true, true, false, true},  {kCannon, 3, 0, true, true, true, false},
      {kCannon, 3, 2, false, true, false, false}, {kHammock, 1, 1, true, true, false, false},
  };
  for (const Case& c : cases) {
    auto i = item(c.type);
    // The values are written to the node after the item is made, so they must be in place before
    // toggleMoreInfo reads them.
    i->node->level = c.level;
    i->node->fortification = c.fortification;
    i->toggleMoreInfo(c.show, c.fort);
    EXPECT_EQ(shown(*i, "mcLevel.tLabel"), c.levelShown) << c.type << " " << c.level << " " << c.show;
    EXPECT_EQ(shown(*i, "mcFort.mcLevel.tLabel"), c.fortShown) << c.type << " " << c.fortification << " " << c.fort;
    if (c.levelShown) EXPECT_EQ(i->mc->path<TextField>("mcLevel.tLabel")->text(), std::to_string(c.level));
  }
}

TEST_F(BuildingItemTest, RangeCategoryComesFromTheMainTable) {
  const auto* cannon = mainRecord(kCannon);
  ASSERT_TRUE(cannon && cannon->attackType);
  EXPECT_EQ(item(kCannon)->rangeCategory(), static_cast<std::uint32_t>(*cannon->attackType));
  // The hall stands for a building without a range category, which reads as 0.
  EXPECT_EQ(item(kHall)->rangeCategory(), 0u);
}

}  // namespace
}  // namespace qf::test
