// The template planner's canvas on a 760 by 670 stage: panning and its clamp, a click against
// a pan, where buildings may stand, pixel overlap, carrying in snapped steps, drops from the
// inventory and their events, the yard outlines, ranges, and a rebuild during a carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "baseplanner/PlannerNode.hpp"
#include "baseplanner/components/BuildingItem.hpp"
#include "baseplanner/components/DashedLine.hpp"
#include "baseplanner/components/PlannerDesignView.hpp"
#include "baseplanner/popups/BasePlannerPopup.hpp"
#include "catalogue/catalogue.hpp"
#include "planner_window_fixture.hpp"
#include "platform/display/stage.hpp"
#include "store/STORE.hpp"

namespace qf::test {
namespace {

using Json = value::Json;
// Exercises the template planner's canvas through real stage events. The canvas builds an item for
// each node in a shared list; a click picks an item up, moving the pointer carries it in steps of
// 5, and the next click either writes the position into its node or refuses the drop. Inventory
// copies enter through addInventoryItem() and join the list only when dropped. What happens is
// told by events, whose order the tests check, so the recorder is cleared before the step under
// test. The zoom is static and read when a view is built, so it must be set before open().
constexpr int kHatchery = 13;  // a 100 by 100 footprint

class DesignCanvasTest : public PlannerStageTest {
 protected:
  // A view that is still open is removed before the fixture it depends on; a test that never
  // opened one leaves the pointer null.
  void TearDown() override {
    if (view) view->remove();
    PlannerStageTest::TearDown();
  }
  // A node of a new building of the type, at a canvas point.
  std::shared_ptr<PlannerNode> node(int type, double x, double y) {
    return std::make_shared<PlannerNode>(at(type, 0, 0), x, y);
  }
  // Adds the node to the shared list. A view shows it when it is built or redrawn, so this comes
  // before open() or needs a redraw().
  std::shared_ptr<PlannerNode> placed(int type, double x, double y) {
    auto n = node(type, x, y);
    nodes->push_back(n);
    return n;
  }
  PlannerDesignView& open() {
    view = PlannerDesignView::create(nodes);
    stage->addChild(view);
    view->setup();
    // The listeners are added after setup(), so events sent while the canvas is being built are
    // not recorded.
    for (const char* type :
         {BasePlannerPopup::DESIGN_BUILDING_PLACE, BasePlannerPopup::DESIGN_BUILDING_STORE,
          BasePlannerPopup::DESIGN_BUILDING_INVALID, BasePlannerPopup::DESIGN_TOOL_UPDATE,
          BasePlannerPopup::DESIGN_CLEAR_EXPLORER, PlannerDesignView::STATE_CHANGE})
      view->addEventListener(type, [this](Event& e) { events.push_back(e.type()); });
    return *view;
  }
  Point canvasAt() const { return {view->canvas()->x(), view->canvas()->y()}; }
  // The stage point over a canvas point.
  Point over(double cx, double cy) const {
    const double z = view->canvas()->scaleX();
    return {canvasAt().x + cx * z, canvasAt().y + cy * z};
  }
  void click(Point p) { clickAt(p); }
  // A press, the pointer moved through the points, a release at the last.
  void drag(Point from, std::initializer_list<Point> through) {
    // The pointer is brought to the start before the press, so the way there is not part of the
    // drag.
    stage->injectMouseMove(from.x, from.y);
    stage->injectMouseDown(from.x, from.y);
    Point last = from;
    for (Point p : through) {
      stage->injectMouseMove(p.x, p.y);
      last = p;
    }
    stage->injectMouseUp(last.x, last.y);
  }
  // Carries the picked-up building so that the carry formula gives this canvas point
  // before snapping.
  void carryTo(const BuildingItem& item, double cx, double cy) {
    // A carried building hangs by its middle, so the pointer is half a width beyond the wanted
    // corner: for a 100 wide hatchery at 200, 100 it is over 250, 150.
    const Point p = over(cx + item.widthsize() / 2, cy + item.widthsize() / 2);
    stage->injectMouseMove(p.x, p.y);
  }
  std::shared_ptr<PlannerNodeList> nodes = std::make_shared<PlannerNodeList>();
  std::shared_ptr<PlannerDesignView> view;
  std::vector<std::string> events;
};

TEST_F(DesignCanvasTest, TheYardCentrePansWithinTheClampAtEachZoom) {
  struct Case {
    double zoom, minX, maxX, minY, maxY;
  };
  // The sideways limits fit grass that reaches 1620 to each side. At zoom 0.5 that is 810 pixels:
  // at x 810 its left edge is at 0, and at -190 its right edge is at 620. At 0.25 both limits for
  // y are 285, so the map does not move up or down at all.
  for (const Case& c : {Case{0.25, 215, 405, 285, 285}, Case{0.5, -190, 810, -30, 650}}) {
    PlannerDesignView::zoomValue() = c.zoom;
    PlannerDesignView& v = open();
    EXPECT_EQ(canvasAt(), (Point{240, 285})) << c.zoom;
    // The first point lies 30 pixels away, enough to start a pan; the second goes far past the
    // limit so that the clamp decides.
    drag({300, 300}, {{330, 330}, {3000, 3000}});
    EXPECT_EQ(canvasAt(), (Point{c.maxX, c.maxY})) << c.zoom;
    drag({300, 300}, {{270, 270}, {-3000, -3000}});
    EXPECT_EQ(canvasAt(), (Point{c.minX, c.minY})) << c.zoom;
    EXPECT_TRUE(v._dragged);
    v.remove();
    stage->removeChildren();
  }
}

TEST_F(DesignCanvasTest, AReleaseWithinTwentyPixelsIsAClickBeyondItAPan) {
  placed(kHatchery, 0, 0);
  PlannerDesignView& v = open();
  const Point middle = over(50, 50);
  // Both axes move by the full 20, a diagonal of about 28 pixels, and it still counts as a click:
  // the limit is taken per axis and includes 20.
  drag(middle, {{middle.x + 20, middle.y - 20}});
  EXPECT_TRUE(v._selectMoveDragging) << "a click picks the building up";
  EXPECT_EQ(canvasAt(), (Point{240, 285})) << "and the map stays";
  // Puts the building down again; otherwise the next release would end a carry and say nothing
  // about panning.
  v.removeSelection();

  // At 21 pixels the pan begins, and it measures from there, so the move to 60 shifts the map by
  // 60 - 21 = 39.
  drag(middle, {{middle.x + 21, middle.y}, {middle.x + 60, middle.y}});
  EXPECT_FALSE(v._selectMoveDragging) << "a pan is no click";
  EXPECT_EQ(canvasAt(), (Point{240 + 39, 285})) << "the map follows from where the pan started";
}

TEST_F(DesignCanvasTest, BuildingsStayInsideTheYardAndDecorationsOnTheGrass) {
  auto hatch = placed(kHatchery, 0, 0);
  // The hammock waits far to the west, clear of the places tried for the hatchery, so the bounds
  // alone decide those cases.
  auto hammock = placed(kHammock, -1000, 0);
  PlannerDesignView& v = open();
  BuildingItem& h = *v.itemOf(*hatch);
  BuildingItem& d = *v.itemOf(*hammock);
  ASSERT_EQ(h.widthsize(), 100);
  const double s = d.widthsize();
  ASSERT_GT(s, 0);
  // Positions are top left corners. The yard reaches 500 sideways and 400 up and down, so a 100
  // wide hatchery fits at 400 (400 + 100 = 500) and not at 405. The decoration is held to the
  // grass instead, 1620 by 1300 from the centre, with its own size taken off at the far sides.
  struct Case {
    BuildingItem* item;
    double x, y;
    bool valid;
  };
  const Case cases[] = {
      {&h, -500, 0, true},         {&h, 400, 0, true},          {&h, 405, 0, false},         {&h, -505, 0, false},
      {&h, 0, -400, true},         {&h, 0, 300, true},          {&h, 0, 305, false},         {&h, 0, -405, false},
      {&d, 1620 - s, 0, true},     {&d, 1625 - s, 0, false},    {&d, -1620, 1300 - s, true}, {&d, -1625, 0, false},
      {&d, 0, 1305 - s, false},
  };
  for (const Case& c : cases) {
    c.item->setPosition(c.x, c.y);
    EXPECT_EQ(v.validateBuilding(*c.item), c.valid) << c.item->category << " at " << c.x << ", " << c.y;
  }
  // A bigger yard moves the bounds with it once the canvas is rebuilt.
  STORE::_storeData() = Json{{"ENL", {{"q", 1}}}};
  // The rebuild makes new items, so h and d from above must not be used after it and the hatchery
  // is looked up again.
  v.redraw();
  BuildingItem& again = *v.itemOf(*hatch);
  // Its far edge is now at 550, which the first yard would have refused.
  again.setPosition(450, 0);
  EXPECT_TRUE(v.validateBuilding(again));
}

TEST_F(DesignCanvasTest, TouchingFootprintsAreValidAndOnePixelOfOverlapIsNot) {
  // At zoom 1 a canvas unit is one pixel, so moving by 1 makes an overlap of exactly one pixel
  // column.
  PlannerDesignView::zoomValue() = 1;
  placed(kHatchery, 0, 0);
  auto east = placed(kHatchery, 100, 0);
  PlannerDesignView& v = open();
  BuildingItem& e = *v.itemOf(*east);
  EXPECT_TRUE(v.validateBuilding(e));
  e.setPosition(99, 0);
  EXPECT_FALSE(v.validateBuilding(e));
  // Both axes overlap by one, which leaves a single shared pixel at the corner, the smallest
  // overlap there is.
  e.setPosition(99, 99);
  EXPECT_FALSE(v.validateBuilding(e)) << "a corner pixel";
  e.setPosition(100, 100);
  EXPECT_TRUE(v.validateBuilding(e));
}

TEST_F(DesignCanvasTest, ACarriedBuildingSnapsTowardZeroInStepsOfFive) {
  auto hatch = placed(kHatchery, -7, 12);
  PlannerDesignView& v = open();
  BuildingItem& item = *v.itemOf(*hatch);
  // Rounding goes toward zero on both sides: -7 becomes -5 and 12 becomes 10. Rounding down would
  // give -10 for the first.
  EXPECT_EQ((Point{item.x(), item.y()}), (Point{-5, 10})) << "made on the grid";
  EXPECT_EQ((Point{hatch->x, hatch->y}), (Point{-5, 10}));
  click(over(-5 + 50, 10 + 50));
  ASSERT_TRUE(v._selectMoveDragging);
  carryTo(item, -12.4, 17.9);
  // -12.4 becomes -10 and 17.9 becomes 15, so neither the nearest step nor the lower one is taken.
  EXPECT_EQ((Point{item.x(), item.y()}), (Point{-10, 15}));
  carryTo(item, 33, -48);
  EXPECT_EQ((Point{item.x(), item.y()}), (Point{30, -45}));
  EXPECT_EQ((Point{hatch->x, hatch->y}), (Point{-5, 10})) << "the node moves on the drop";
  click(over(30 + 50, -45 + 50));
  // The drop copies the item's snapped position to the node; until then the node keeps the place
  // to go back to.
  EXPECT_EQ((Point{hatch->x, hatch->y}), (Point{30, -45}));
  EXPECT_EQ(events.back(), PlannerDesignView::STATE_CHANGE);
}

TEST_F(DesignCanvasTest, ThePlacementOfTheLastInventoryCopySendsItsEventsInOrder) {
  PlannerDesignView& v = open();
  auto copy = node(kHatchery, 0, 0);
  stage->injectMouseMove(100, 100);
  // Starts a carry with a copy that is not in the node list yet. The tool is empty while it lasts.
  v.addInventoryItem(copy);
  EXPECT_EQ(events, (std::vector<std::string>{BasePlannerPopup::DESIGN_TOOL_UPDATE}));
  EXPECT_EQ(v.currentTool, "");
  BuildingItem& item = *v.itemOf(*copy);
  carryTo(item, 200, 100);
  events.clear();
  click(over(200 + 50, 100 + 50));
  // The placement is announced first, so a listener can supply the next copy. Nobody does here, so
  // the canvas goes back to the select tool and tells its listeners afterwards.
  EXPECT_EQ(events, (std::vector<std::string>{BasePlannerPopup::DESIGN_BUILDING_PLACE, PlannerDesignView::STATE_CHANGE,
                                              BasePlannerPopup::DESIGN_TOOL_UPDATE,
                                              BasePlannerPopup::DESIGN_BUILDING_INVALID}));
  EXPECT_EQ(v.currentTool, PlannerDesignView::TOOL_SELECTMOVE);
  EXPECT_FALSE(v._selectMoveDragging);
  ASSERT_EQ(nodes->size(), 1u);
  // The very node that was handed in joins the list, not a duplicate of it.
  EXPECT_EQ(nodes->front(), copy);
  EXPECT_EQ((Point{copy->x, copy->y}), (Point{200, 100}));
}

TEST_F(DesignCanvasTest, APlacementHandlerMayStartTheNextCarry) {
  PlannerDesignView& v = open();
  auto first = node(kHatchery, 0, 0), second = node(kHatchery, 0, 0);
  v.addEventListener(BasePlannerPopup::DESIGN_BUILDING_PLACE, [&](Event&) {
    // The node is already in the list when the event is sent, so a size of 1 means the first
    // placement; the condition keeps the second from starting yet another carry.
    if (nodes->size() == 1) v.addInventoryItem(second);
  });
  stage->injectMouseMove(100, 100);
  v.addInventoryItem(first);
  carryTo(*v.itemOf(*first), -300, 0);
  click(over(-300 + 50, 50));
  // The second carry begins inside the first drop's event. What the drop still does after sending
  // it must not reset the tool or the target of the new carry.
  EXPECT_TRUE(v._selectMoveDragging) << "the next copy is on the pointer";
  EXPECT_EQ(v._selectMoveTarget, v.itemOf(*second));
  EXPECT_EQ(v.currentTool, "");
}

TEST_F(DesignCanvasTest, AnInvalidDropReturnsAPlacedBuildingAndKeepsAnInventoryOneOnThePointer) {
  auto hatch = placed(kHatchery, 0, 0);
  PlannerDesignView& v = open();
  BuildingItem& item = *v.itemOf(*hatch);
  click(over(50, 50));
  // The building would end at 450 + 100 = 550, beyond the yard's edge at 500.
  carryTo(item, 450, 0);
  EXPECT_TRUE(item.invalidShown());
  events.clear();
  click(over(450 + 50, 50));
  EXPECT_EQ((Point{item.x(), item.y()}), (Point{0, 0}));
  EXPECT_FALSE(item.invalidShown());
  // The layout is the same as before, so no STATE_CHANGE may be sent for this drop.
  EXPECT_EQ(events, (std::vector<std::string>{BasePlannerPopup::DESIGN_BUILDING_INVALID}));

  auto copy = node(kHatchery, 0, 0);
  v.addInventoryItem(copy);
  BuildingItem& carried = *v.itemOf(*copy);
  // At 20, 20 the copy overlaps the hatchery at 0, 0. It has no earlier place to return to, so the
  // refused drop leaves it on the pointer without an event.
  carryTo(carried, 20, 20);  // over the placed one
  events.clear();
  click(over(20 + 50, 20 + 50));
  EXPECT_TRUE(v._selectMoveDragging);
  EXPECT_TRUE(v._isAddingBuilding);
  EXPECT_TRUE(events.empty());
  // The node list still holds just the hatchery; a refused copy must not slip in.
  EXPECT_EQ(nodes->size(), 1u);
  // Choosing a tool cancels: the copy leaves the canvas.
  v.setTool(PlannerDesignView::TOOL_STORE);
  EXPECT_FALSE(v.itemOf(*copy));
  EXPECT_EQ(events, (std::vector<std::string>{BasePlannerPopup::DESIGN_TOOL_UPDATE, BasePlannerPopup::DESIGN_CLEAR_EXPLORER,
                                              BasePlannerPopup::DESIGN_BUILDING_INVALID}));
}

TEST_F(DesignCanvasTest, TheStoreToolTakesABuildingOffTheCanvas) {
  auto hatch = placed(kHatchery, 0, 0);
  PlannerDesignView& v = open();
  // With this tool a click stores the building instead of picking it up. Setting the tool sends an
  // event of its own, which is why the record is cleared next.
  v.setTool(PlannerDesignView::TOOL_STORE);
  events.clear();
  click(over(50, 50));
  EXPECT_EQ(events, (std::vector<std::string>{BasePlannerPopup::DESIGN_BUILDING_STORE, PlannerDesignView::STATE_CHANGE}));
  EXPECT_FALSE(v.itemOf(*hatch));
  EXPECT_EQ(v.buildingsLayer()->numChildren(), 0);
}

TEST_F(DesignCanvasTest, TheNextSizeIsOutlinedOnlyBelowSixEnlargementsOutsideOutposts) {
  // The count bought gives the current size and the entry after it the next one. With 5 bought,
  // entry 6 is still outlined; from 6 on there is none, and an outpost has none at any count.
  struct Case {
    int q;
    std::uint32_t yard;
    bool dashed;
  };
  for (const Case& c : {Case{0, EnumYardType::MAIN_YARD, true}, Case{5, EnumYardType::MAIN_YARD, true},
                        Case{6, EnumYardType::MAIN_YARD, false}, Case{9, EnumYardType::MAIN_YARD, false},
                        Case{0, EnumYardType::OUTPOST, false}}) {
    STORE::_storeData() = Json{{"ENL", {{"q", c.q}}}};
    BASE::yardType() = c.yard;
    PlannerDesignView& v = open();
    EXPECT_EQ(static_cast<bool>(v.nextYardOutline()), c.dashed) << c.q << " " << c.yard;
    if (c.dashed) {
      const Point next = PlannerDesignView::YARD_EXPANSIONS[static_cast<std::size_t>(c.q + 1)];
      // Measured in canvas units, so the zoom plays no part. The tolerance leaves room for the
      // line's own thickness.
      const Rect box = v.nextYardOutline()->getBounds(v.canvas().get());
      EXPECT_NEAR(box.width, next.x, 2.5) << c.q;
      EXPECT_NEAR(box.height, next.y, 2.5) << c.q;
    }
    // The view is taken down before the next case opens its own, so that one view at a time is on
    // the stage.
    v.remove();
    stage->removeChildren();
  }
}

TEST_F(DesignCanvasTest, RangesFollowTheSwitchesAndARebuildKeepsThemButNotTheLevels) {
  auto cannon = placed(kCannon, 0, 0);
  auto hatch = placed(kHatchery, -300, 0);
  PlannerDesignView& v = open();
  // Counts what is drawn on the range shape; 0 means that no range is shown.
  const auto circles = [&] { return v.rangeShape()->graphics().items().size(); };
  EXPECT_EQ(circles(), 0u);
  const auto* record = catalogue::recordForType(&GLOBAL::catalogue().table(catalogue::Table::Main), kCannon);
  ASSERT_TRUE(record && record->attackType);
  ASSERT_GT(cannon->range(), 0);
  // The cannon's own record decides which switch reveals it, so the test follows the catalogue
  // instead of assuming one.
  const std::string box = *record->attackType == 2 ? "check2" : "check1";
  v.toggleView(box, true);
  EXPECT_GT(circles(), 0u);
  const Rect ring = v.rangeShape()->getBounds(v.canvas().get());
  EXPECT_NEAR(ring.x + ring.width / 2, v.itemOf(*cannon)->widthsize() / 2, 0.01) << "centred on the building";
  // The full width is the diameter plus 3: a range of 100 would give 203.
  EXPECT_NEAR(ring.width, 2 * cannon->range() + 3, 0.01);
  v.toggleView("check4", true);
  EXPECT_TRUE(v.itemOf(*cannon)->mc->path<DisplayObject>("mcLevel.tLabel")->visible());
  v.redraw();
  EXPECT_GT(circles(), 0u) << "the switches survive a rebuild";
  // The level labels belong to the items, which the rebuild replaces, so they are hidden again
  // although the switch had been turned on.
  EXPECT_FALSE(v.itemOf(*cannon)->mc->path<DisplayObject>("mcLevel.tLabel")->visible());
  v.toggleView(box, false);
  EXPECT_EQ(circles(), 0u);
  (void)hatch;
}

TEST_F(DesignCanvasTest, ARebuildDuringACarryEndsIt) {
  auto hatch = placed(kHatchery, 0, 0);
  PlannerDesignView& v = open();
  auto copy = node(kHatchery, 0, 0);
  v.addInventoryItem(copy);
  ASSERT_TRUE(v._selectMoveDragging);
  events.clear();
  // The rebuild starts from the node list, which does not contain the carried copy. Its item
  // disappears, so the carry must end with it or the target would refer to something no longer on
  // the canvas.
  v.redraw();
  EXPECT_FALSE(v._selectMoveDragging);
  EXPECT_FALSE(v._isAddingBuilding);
  EXPECT_FALSE(v._selectMoveTarget);
  EXPECT_EQ(v.currentTool, PlannerDesignView::TOOL_SELECTMOVE);
  EXPECT_EQ(events, (std::vector<std::string>{BasePlannerPopup::DESIGN_CLEAR_EXPLORER,
                                              BasePlannerPopup::DESIGN_TOOL_UPDATE}));
  // A later click picks the placed building up; it is no drop of the discarded copy.
  events.clear();
  click(over(50, 50));
  EXPECT_TRUE(v._selectMoveDragging);
  EXPECT_EQ(v._selectMoveTarget, v.itemOf(*hatch));
  // Still just the hatchery: the click has not placed the discarded copy.
  EXPECT_EQ(nodes->size(), 1u);
  EXPECT_TRUE(events.empty());
}

TEST_F(DesignCanvasTest, ZoomTakesOnlyValuesBetweenZeroAndTen) {
  PlannerDesignView& v = open();
  // Both ends are excluded, so 0 and 10 are refused like the values beyond them, and the zoom
  // stays at its starting 0.5.
  for (double bad : {0.0, -1.0, 10.0, 12.0}) {
    v.setZoom(bad);
    EXPECT_EQ(PlannerDesignView::zoomValue(), 0.5) << bad;
  }
  v.setZoom(1.75);
  EXPECT_EQ(v.canvas()->scaleX(), 1.75);
  // An accepted zoom changes the canvas and also the static value, which the next view starts
  // from.
  EXPECT_EQ(PlannerDesignView::zoomValue(), 1.75);
}

}  // namespace
}  // namespace qf::test
