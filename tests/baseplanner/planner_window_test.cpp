// The template planner's main window over a yard on a 760 by 670 stage: closing with and
// without changes, outposts, Clear, applicability, zoom, the tools, the tooltip and a stage
// resize.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "baseplanner/BasePlanner.hpp"
#include "baseplanner/PlannerNode.hpp"
#include "baseplanner/components/BuildingItem.hpp"
#include "baseplanner/components/PlannerDesignView.hpp"
#include "baseplanner/components/PlannerExplorer.hpp"
#include "baseplanner/popups/BasePlannerPopup.hpp"
#include "baseplanner/popups/BasePlannerTransferPopup.hpp"
#include "baseplanner/popups/transfer/BasePlannerTransferConfirmation.hpp"
#include "planner_window_fixture.hpp"
#include "platform/core/json.hpp"
#include "platform/display/image_codec.hpp"
#include "support/support.hpp"
#include "platform/display/stage.hpp"
#include "platform/text/text_field.hpp"
#include "store/STORE.hpp"
#include "support/message_boxes.hpp"
#include "support/screen_player.hpp"
#include "ui/Button.hpp"
#include "support/english.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

// Tests set up a yard with at(), open the window with open() and then work it by clicks, drags and
// direct calls. What happened is read from the window's template, where displayData holds the
// placed nodes and inventoryData the unplaced ones, from the prompts and popups, and from
// PLANNER::isOpen(). Yard points become pointer positions through over(), so a click lands where
// the canvas draws that point. Yard type, store data, screen size and zoom are global values; a
// test that needs a special one sets it before the window or the layout that reads it.
TEST_F(PlannerWindowTest, AnUnchangedLayoutClosesAtOnce) {
  at(kHall, 0, 0);
  BasePlannerPopup& w = open();
  EXPECT_TRUE(w.hasBeenSaved());
  w.Hide(nullptr);
  EXPECT_FALSE(PLANNER::isOpen());
}

// The whole frame, its corners and close box too, stands on the stage, and the close box
// the player sees there takes the press.
TEST_F(PlannerWindowTest, TheFrameAndItsCloseBoxStandOnTheStage) {
  at(kHall, 0, 0);
  BasePlannerPopup& w = open();
  ScreenPlayer player(stage);
  // The bounds are taken in the stage's own coordinates, so they can be compared with the stage
  // size directly, whatever the position or scale of the layers between.
  const Rect whole = w.windowFrame()->getBounds(stage.get());
  EXPECT_GE(whole.x, 0);
  EXPECT_GE(whole.y, 0);
  EXPECT_LE(whole.x + whole.width, stage->stageWidth());
  EXPECT_LE(whole.y + whole.height, stage->stageHeight());
  const auto& close = w.windowFrame()->closeHolder();
  ASSERT_TRUE(close);
  const Rect box = close->getBounds(stage.get());
  // An empty box would make the next comparison hold as 0 against 0, so a real width is required
  // first.
  ASSERT_GT(box.width, 0);
  EXPECT_EQ(player.onScreen(*close).width, box.width) << "the close box is drawn whole";
  ASSERT_TRUE(player.press(*close)) << player.whyNotReached(*close);
  EXPECT_FALSE(PLANNER::isOpen());
}

TEST_F(PlannerWindowTest, ClosingAMovedLayoutAsksFirst) {
  // The prompt's bCancel discards and closes the planner, bConfirm keeps it open and brings up the
  // save popup, and mcClose merely takes the prompt away. The answer is the name of the child to
  // click, so it must match a child of the prompt.
  struct Case {
    const char* answer;
    bool open, savePopup;
  };
  for (const Case& c : {Case{"bCancel", false, false}, Case{"bConfirm", true, true}, Case{"mcClose", true, false}}) {
    BFOUNDATION& cannon = at(kCannon, 0, 0);
    BasePlannerPopup& w = open();
    const auto node = nodeOf(*w.plannerTemplate()->displayData, cannon);
    ASSERT_TRUE(node);
    move(w, *node, 100, 100);
    // A drop that did not land would leave the layout unchanged and Hide() would close at once, so
    // the position is checked before the prompt is expected.
    ASSERT_EQ((Point{node->x, node->y}), (Point{100, 100})) << c.answer;
    EXPECT_FALSE(w.hasBeenSaved());
    w.Hide(nullptr);
    ASSERT_TRUE(PLANNER::isOpen());
    // The pointer is held here because the prompt is still examined after the click that takes it
    // off its layer.
    const auto prompt = w.discardPrompt();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->parent(), GLOBAL::_layerTop().get());
    EXPECT_EQ(prompt->body(), KEYS::Get("basePlanner_unsaved"));
    EXPECT_EQ(prompt->bCancel()->labelKey(), "basePlanner_btnDiscard");
    w.Hide(nullptr);
    EXPECT_EQ(w.discardPrompt(), prompt) << "one prompt at a time";
    click(prompt->child<DisplayObject>(c.answer));
    EXPECT_FALSE(prompt->parent()) << c.answer;
    EXPECT_EQ(PLANNER::isOpen(), c.open) << c.answer;
    // The window is looked at again only while the planner is open; after a discard the reference
    // w is no longer used.
    if (c.open) {
      EXPECT_EQ(dynamic_cast<BasePlannerSavePopup*>(PLANNER::basePlanner().slotPopup().get()) != nullptr, c.savePopup)
          << c.answer;
      // Neither opening the save popup nor dismissing the prompt counts as a save, so closing
      // again would still have to ask.
      EXPECT_FALSE(w.hasBeenSaved());
    }
    // Each answer on a yard of its own.
    TearDown();
    // These hand calls stay paired with the framework's: its SetUp is matched by the first
    // TearDown here, and the last SetUp here by the framework's TearDown. Leaving one out would
    // unbalance the fixture.
    SetUp();
  }
}

TEST_F(PlannerWindowTest, InAnOutpostNothingCanBeSavedAndClosingNeverAsks) {
  BASE::yardType() = EnumYardType::OUTPOST;
  at(kCannon, 0, 0);
  BasePlannerPopup& w = open();
  // Save and Load lose the pointer as well as their enabled look here. That differs from a refused
  // Apply, which is greyed yet still takes clicks so that it can explain itself.
  for (const auto& b : {w._bSave, w._bLoad}) {
    EXPECT_FALSE(b->Enabled());
    EXPECT_FALSE(b->mouseEnabled());
  }
  click(w._bSave);
  click(w._bLoad);
  EXPECT_FALSE(PLANNER::basePlanner().slotPopup());
  // Clear still works in an outpost, but the save offer inside its prompt has to be dead too, or
  // it would be a way round the disabled Save button.
  click(w._bClear);
  ASSERT_TRUE(w.clearPrompt());
  EXPECT_FALSE(w.clearPrompt()->bConfirm()->Enabled());
  click(w.clearPrompt()->bConfirm());
  EXPECT_TRUE(w.clearPrompt()) << "the save button of the prompt is inert";
  EXPECT_FALSE(PLANNER::basePlanner().slotPopup());
  click(w.clearPrompt()->child<DisplayObject>("mcClose"));
  // The layout is marked as changed by hand. In a main yard this state would bring up the discard
  // prompt on Hide(); here the planner must close directly, as there is no way to save.
  w.hasBeenSaved(false);
  EXPECT_FALSE(w._bSave->Enabled());
  w.Hide(nullptr);
  EXPECT_FALSE(PLANNER::isOpen());
}

TEST_F(PlannerWindowTest, ClearUnplacesAllButMiscAndApplyIsRefusedUntilPlacedAgain) {
  BFOUNDATION* towers[] = {&at(kCannon, -300, -200), &at(kCannon, -200, -200), &at(kCannon, -100, -200)};
  BFOUNDATION* walls[] = {&at(kWall, 100, 100), &at(kWall, 120, 100)};
  BFOUNDATION& hammock = at(kHammock, 200, 200);
  BFOUNDATION& sign = at(kSign, 300, 300);
  BasePlannerPopup& w = open();
  // Both references follow the live lists, so later checks see each change without fetching again.
  // They depend on Clear and placing editing these lists in place rather than putting new ones
  // into the template.
  const PlannerNodeList& placed = *w.plannerTemplate()->displayData;
  const PlannerNodeList& unplaced = *w.plannerTemplate()->inventoryData;
  ASSERT_TRUE(planned(placed, sign));
  // The sign was built last and is read here as the last placed node; its misc category is what
  // lets it survive Clear below.
  ASSERT_EQ(w.designView->itemOf(*placed.back())->category, BuildingItem::TYPE_MISC);
  EXPECT_TRUE(w.applicable());

  click(w._bClear);
  ASSERT_TRUE(w.clearPrompt());
  EXPECT_EQ(w.clearPrompt()->bCancel()->labelKey(), "basePlanner_btnClear");
  // In this prompt bCancel is the button that clears, as its label key shows, while bConfirm
  // offers to save. Clicking bConfirm here would not empty the canvas.
  click(w.clearPrompt()->bCancel());
  EXPECT_FALSE(w.clearPrompt());
  // Seven buildings stood: three cannons, two walls, a hammock and the sign. Clear moves six to
  // the unplaced list and leaves the sign.
  EXPECT_EQ(placed.size(), 1u);
  EXPECT_TRUE(planned(placed, sign));
  for (const BFOUNDATION* b : {towers[0], towers[1], towers[2], walls[0], walls[1], &hammock})
    EXPECT_TRUE(planned(unplaced, *b)) << b->_type;
  EXPECT_FALSE(w.applicable());
  EXPECT_FALSE(w._bApply->Enabled());
  EXPECT_TRUE(w._bApply->mouseEnabled()) << "greyed, yet still clickable";
  EXPECT_FALSE(w.hasBeenSaved());
  // With buildings still unplaced, Apply must answer with one message box and leave the planner
  // open.
  click(w._bApply);
  EXPECT_EQ(messageBoxTexts(), (std::vector<std::string>{KEYS::Get("basePlanner_cantApply")}));
  EXPECT_TRUE(PLANNER::isOpen());
  GLOBAL::_layerTop()->removeChildren();  // the message box, with its blocker

  // Placing every unplaced building but the decoration makes the template applicable. The
  // row stays clear of the zoom control and the tools, which lie over the canvas. Once one of
  // a group is placed the next follows the pointer by itself.
  double x = -300;
  const auto notDecoration = [](const auto& n) { return n->category != PlannerNode::TYPE_DECORATION; };
  // Five buildings have to go back, the three cannons and two walls, after which the hammock alone
  // is left and the loop ends. The fatal checks inside also stop the test if a drop fails, where
  // the loop would otherwise never run out.
  while (std::any_of(unplaced.begin(), unplaced.end(), notDecoration)) {
    // The explorer is clicked only when nothing is being carried. After a drop the next of the
    // same group is already on the pointer, and a second pick would disturb it.
    if (!w.designView->_selectMoveDragging) {
      const auto next = *std::find_if(unplaced.begin(), unplaced.end(), notDecoration);
      stage->injectMouseMove(over(w, 0, 0).x, over(w, 0, 0).y);
      click(buttonOf(*w.buildingExplorer, *next));
    }
    ASSERT_TRUE(w.designView->_selectMoveDragging);
    const auto carried = w.designView->_selectMoveTarget->node;
    // A node's x and y are its corner, while the click goes to the middle of the footprint, so
    // half the width is added to both.
    const double half = w.designView->_selectMoveTarget->widthsize() / 2;
    clickAt(over(w, x + half, 100 + half));
    ASSERT_TRUE(planned(placed, *carried->building())) << carried->type;
    // The drops step along one row, at x = -300, -220, -140, -60 and 20, so that a building is not
    // set down on the one before.
    x += 80;
  }
  // The hammock is still unplaced at this point, which shows that decorations do not hold up
  // Apply.
  EXPECT_TRUE(w.applicable());
  EXPECT_TRUE(w._bApply->Enabled());
}

TEST_F(PlannerWindowTest, AChainOfMovesOntoPlacesThatMustStayLandsNoTwoBuildingsOnOneCell) {
  // The template lists the towers in this order. The last is set down where a mushroom (never
  // on the canvas) grows, so it keeps its place; the middle one, set down on that place, must
  // then keep its own, and so must the first, set down on the middle one's.
  BFOUNDATION& first = at(kCannon, -200, 0);
  BFOUNDATION& middle = at(kCannon, 0, 0);
  BFOUNDATION& last = at(kCannon, 200, 0);
  at(7, 150, 150);
  BasePlannerPopup& w = open();
  const auto& placed = *w.plannerTemplate()->displayData;
  // The moves run from last to first so that each tower goes to a spot just vacated: last leaves
  // (200, 0), middle takes it and leaves (0, 0), first takes that. In another order a tower would
  // be dropped on one still standing there.
  move(w, *nodeOf(placed, last), 150, 150);
  move(w, *nodeOf(placed, middle), 200, 0);
  move(w, *nodeOf(placed, first), 0, 0);
  ASSERT_EQ((Point{nodeOf(placed, first)->x, nodeOf(placed, first)->y}), (Point{0, 0}));
  // The planner sees three placed towers and nothing unplaced, so it lets the layout through; the
  // clash with the mushroom shows only when the layout is applied to the yard.
  ASSERT_TRUE(w.applicable());

  ScreenPlayer player(stage);
  ASSERT_TRUE(player.press(*w._bApply));
  // Applying closes the planner even though none of the three towers could move in the end.
  EXPECT_FALSE(PLANNER::isOpen());
  EXPECT_FALSE(shareACell(first, middle));
  EXPECT_FALSE(shareACell(middle, last));
  EXPECT_EQ(gridPoint(first), (Point{-200, 0}));
  EXPECT_EQ(gridPoint(middle), (Point{0, 0}));
  EXPECT_EQ(gridPoint(last), (Point{200, 0}));
}

TEST_F(PlannerWindowTest, AStoredMiscBuildingIsInNeitherList) {
  BFOUNDATION& sign = at(kSign, 0, 0);
  BasePlannerPopup& w = open();
  // The sign is the one building on the yard, so the front node is the sign's.
  const auto node = w.plannerTemplate()->displayData->front();
  ASSERT_EQ(node->category, PlannerNode::TYPE_MISC);
  click(w.tool("mcStore"));
  EXPECT_EQ(w.designView->currentTool, PlannerDesignView::TOOL_STORE);
  // The chosen tool rests on its "over" frame and the one it replaced returns to "out", so the
  // frames tell the player which tool is active.
  EXPECT_EQ(w.tool("mcStore")->currentLabel(), "over");
  EXPECT_EQ(w.tool("mcSelectMove")->currentLabel(), "out");
  const double half = w.designView->itemOf(*node)->widthsize() / 2;
  clickAt(over(w, node->x + half, node->y + half));
  // A stored misc building leaves the canvas but is not offered for placing again in the explorer.
  // It still counts as a change to the layout.
  EXPECT_FALSE(planned(*w.plannerTemplate()->displayData, sign));
  EXPECT_FALSE(planned(*w.plannerTemplate()->inventoryData, sign));
  EXPECT_FALSE(w.hasBeenSaved());
}

TEST_F(PlannerWindowTest, ZoomStepsWithinItsEndsAndMovesTheThumb) {
  at(kHall, 0, 0);
  BasePlannerPopup& w = open();
  // The checks start from a zoom of 0.5, and the numbers that follow build on it.
  EXPECT_EQ(w.zoomThumb()->y(), BasePlannerPopup::thumbY(0.5));
  for (int i = 0; i < 4; ++i) w.zoomIn();
  // Four steps take the zoom from 0.5 to 1.5. The values used here are exact in binary, so plain
  // equality is enough.
  EXPECT_EQ(PlannerDesignView::zoomValue(), 1.5);
  EXPECT_EQ(w.designView->canvas()->scaleX(), 1.5);
  for (int i = 0; i < 4; ++i) w.zoomIn();
  // Four more steps at the same pace would give 2.5; the zoom stops at 2, with the thumb at its
  // upper end.
  EXPECT_EQ(PlannerDesignView::zoomValue(), 2);
  EXPECT_EQ(w.zoomThumb()->y(), 42);
  for (int i = 0; i < 9; ++i) w.zoomOut();
  // Going from 2 to 0.25 takes seven quarter steps, so the nine calls run past the lower end and
  // must be held there. The thumb moves down as the zoom shrinks, from 42 to 107.
  EXPECT_EQ(PlannerDesignView::zoomValue(), 0.25);
  EXPECT_EQ(w.zoomThumb()->y(), 107);
  PLANNER::Hide();
  BasePlannerPopup& again = open();
  EXPECT_EQ(again.designView->canvas()->scaleX(), 0.25) << "the zoom is kept from one opening to the next";
}

TEST_F(PlannerWindowTest, TheExpandToolFollowsTheEnlargementsAndTheYard) {
  // With q at 6 the tool shows its "off" frame and ignores the pointer in both yards. With q at 2
  // it takes the pointer, and an outpost hides it. Visibility, frame and pointer are checked apart
  // because they change separately.
  struct Case {
    int q;
    std::uint32_t yard;
    bool visible;
    const char* frame;
    bool takesPointer;
  };
  for (const Case& c : {Case{6, EnumYardType::MAIN_YARD, true, "off", false},
                        Case{6, EnumYardType::OUTPOST, true, "off", false},
                        Case{2, EnumYardType::OUTPOST, false, "out", true},
                        Case{2, EnumYardType::MAIN_YARD, true, "out", true}}) {
    // Store data and yard type are set before open(), and the window is hidden after each case, so
    // that the next case gets a tool laid out from its own values.
    STORE::_storeData() = Json{{"ENL", {{"q", c.q}}}};
    BASE::yardType() = c.yard;
    BasePlannerPopup& w = open();
    const auto expand = w.tool("mcExpand");
    EXPECT_EQ(expand->visible(), c.visible) << c.q << " " << c.yard;
    EXPECT_EQ(expand->currentLabel(), c.frame) << c.q << " " << c.yard;
    EXPECT_EQ(expand->mouseEnabled(), c.takesPointer) << c.q << " " << c.yard;
    PLANNER::Hide();
  }
}

TEST_F(PlannerWindowTest, TheTooltipWidensToOneLineAndAlwaysEnds) {
  at(kHall, 0, 0);
  BasePlannerPopup& w = open();
  const auto label = w.toolTipMenu->child<TextField>("tLabel");
  w.showToolTip("A rather long name of a building that needs more than one line");
  EXPECT_TRUE(w.toolTipMenu->visible());
  // A height of at most 20 stands for one line. The label gets there by growing wider than 140,
  // and the background follows it with 20 to spare.
  EXPECT_LE(label->boxHeight(), 20);
  EXPECT_GT(label->boxWidth(), 140);
  EXPECT_EQ(w.toolTipMenu->child<clips::LibraryClip>("mcBG")->artWidth(), label->boxWidth() + 20);
  // No width puts two lines on one: the widening stops at the text's own width.
  w.showToolTip("First line\nsecond line");
  EXPECT_GT(label->boxHeight(), 20);
  // The line break keeps the label above one line however wide it grows, so height alone could
  // never end the widening; a width below 400 shows that it stopped early.
  EXPECT_LT(label->boxWidth(), 400);
  w.hideToolTip();
  EXPECT_FALSE(w.toolTipMenu->visible());
}

TEST_F(PlannerWindowTest, AStageResizeLaysTheWindowOutAgain) {
  at(kHall, 0, 0);
  BasePlannerPopup& w = open();
  // The frame is 30 narrower than the stage: 760 gives 730 here, and 1200 by 900 gives 1170 by 870
  // below.
  EXPECT_EQ(w.windowFrame()->layoutRect().width, 730);
  GLOBAL::_SCREEN() = {0, 0, 1200, 900};
  GLOBAL::_SCREENCENTER() = {600, 450};
  // ResizeLayer is handed the layer but no size, so the new screen and centre must already be in
  // the globals.
  GLOBAL::ResizeLayer(GLOBAL::_layerWindows());
  EXPECT_EQ(w.windowFrame()->layoutRect().width, 1170);
  EXPECT_EQ(w.windowFrame()->layoutRect().height, 870);
  // The window's origin is the centre less half the frame, which gives (15, 15), an equal margin
  // on the four sides.
  EXPECT_EQ((Point{w.x(), w.y()}), (Point{600 - 585, 450 - 435}));
}

// Writes the frame as a PNG into the shots folder, creating the folder if needed and replacing an
// earlier picture of that name. A failed encoding marks the test as failed but returns from this
// helper alone, so the caller goes on.
void keepShot(const BitmapData& frame, const std::string& name) {
  std::filesystem::create_directories(QF_SHOTS_DIR);
  const Bytes png = encodePng(frame);
  ASSERT_FALSE(png.empty());
  std::ofstream(std::string(QF_SHOTS_DIR) + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// The planner over a small yard with every range switch on, then cleared, then with the save
// popup, drawn headless; the pictures are kept in the build's test-shots for people to look at.
TEST_F(PlannerWindowTest, AHeadlessShotOfTheYardWithItsRanges) {
  stage->setColor(0x333333);
  test::useEnglish();
  at(kHall, -60, -60);
  BFOUNDATION& cannon = at(kCannon, 200, -150);
  at(kCannon, -300, 150);
  for (int i = 0; i < 8; ++i) at(kWall, -100 + 20 * i, 120);
  at(kHammock, 380, 300);
  at(24, 100, 200);  // a trap
  at(kSign, -420, -330);
  BasePlannerPopup& w = open();
  // An entry of checkboxes can be null, hence the test before its name is read. Setting the tick
  // and toggling the view are two calls, and both are made so that the box and the drawn ranges
  // agree.
  for (const auto& box : w.checkboxes)
    if (box && box->name() != "check4") {
      box->Checked(true);
      w.designView->toggleView(*box);
    }
  EXPECT_GT(w.designView->rangeShape()->graphics().items().size(), 0u);
  BitmapData frame(760, 670, false, 0xFF000000);
  stage->renderAll(frame);
  // Inside the cannon's circle, away from any building, the yard is tinted red.
  const auto node = nodeOf(*w.plannerTemplate()->displayData, cannon);
  ASSERT_TRUE(node);
  const double s = w.designView->itemOf(*node)->widthsize();
  // The point lies straight below the cannon's centre at 0.6 of its range: well inside the circle,
  // yet away from the cannon itself.
  const Point inRange = over(w, node->x + s / 2, node->y + s / 2 + node->range() * 0.6);
  const Point grass = over(w, -150, -300);  // in the yard, in no circle
  const std::uint32_t tinted = frame.getPixel(int(inRange.x), int(inRange.y)), plain = frame.getPixel(int(grass.x), int(grass.y));
  EXPECT_NE(tinted, plain);
  // The shift binds tighter than the mask, so this compares the red channels alone. More red in
  // the circle shows a red tint and not merely some other colour.
  EXPECT_GT(tinted >> 16 & 0xFF, plain >> 16 & 0xFF);
  keepShot(frame, "template-planner-ranges.png");

  // Cleared: the explorer lists the groups; then the save popup over the planner.
  click(w._bClear);
  click(w.clearPrompt()->bCancel());
  EXPECT_FALSE(w.buildingExplorer->_headers[0]->_elementList.empty());
  stage->renderAll(frame);
  keepShot(frame, "template-planner-explorer.png");
  click(w._bSave);
  ASSERT_TRUE(PLANNER::basePlanner().slotPopup());
  // The list is handed over directly, so the rows in the picture do not wait on an answer from the
  // template service.
  PLANNER::basePlanner().slotPopup()->updateList({BaseTemplate("Home"), BaseTemplate("Slot2")});
  stage->enterFrame();
  stage->renderAll(frame);
  keepShot(frame, "template-planner-save.png");
}

}  // namespace
}  // namespace qf::test
