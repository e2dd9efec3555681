// The planner's explorer: groups and counts under their headers, misc left out, collapsed
// headers, selections, and one building after another handed to the canvas of the open
// planner until the group is used up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "baseplanner/components/PlannerExplorer.hpp"
#include "baseplanner/events/BasePlannerEvents.hpp"
#include "baseplanner/popups/transfer/BasePlannerTransferConfirmation.hpp"
#include "planner_window_fixture.hpp"
#include "platform/text/text_field.hpp"
#include "ui/Button.hpp"

namespace qf::test {
namespace {


// Each test either sets an explorer up over a node list that the fixture owns or opens the whole
// planner, then reads buttons, headers and selection flags directly. explorerOf fills the shared
// list before setup and collects the nodes that clicks hand out in `handed`, so a test can compare
// what the labels show with what actually left the explorer. The list object is the one given to
// the explorer, so a stored building can be checked on both sides.
class ExplorerTest : public PlannerWindowTest {
 protected:
  std::shared_ptr<PlannerNode> node(int type, int level = 1) {
    return std::make_shared<PlannerNode>(at(type, 0, 0, level));
  }
  std::shared_ptr<PlannerExplorer> explorerOf(const std::vector<std::shared_ptr<PlannerNode>>& nodes) {
    *inventory = nodes;
    // The list is filled before create and setup, since the groups are expected to stand as soon
    // as setup returns. The listener comes last and captures the fixture, so `handed` gathers the
    // nodes of the whole test in click order.
    auto e = PlannerExplorer::create(inventory);
    e->setup();
    e->addEventListener(BasePlannerPopup::EXPLORER_BUILDING_CLICK,
                        [this](Event& ev) { handed.push_back(ev.as<BasePlannerNodeEvent>()->node()); });
    return e;
  }
  // Reads the label on screen instead of the size of _nodeList, so a group that changed without
  // redrawing its count fails.
  static std::string count(const PlannerExplorerButton& b) { return b.mc->path<TextField>("mcLevel.tLabel")->text(); }
  const PlannerExplorerHeader& header(const PlannerExplorer& e, const char* category) {
    return *e._headers[PlannerExplorer::categoryIndex(category)];
  }
  std::shared_ptr<PlannerNodeList> inventory = std::make_shared<PlannerNodeList>();
  std::vector<std::shared_ptr<PlannerNode>> handed;
};

TEST_F(ExplorerTest, LikeBuildingsShareAButtonWithTheirCountAndMiscIsLeftOut) {
  auto a = node(kCannon), b = node(kCannon), c = node(kCannon), higher = node(kCannon, 2), sign = node(kSign);
  ASSERT_EQ(sign->category, PlannerNode::TYPE_MISC);
  // The nodes are interleaved on purpose: the three level 1 cannons are not neighbours, so
  // grouping has to go by what a node is, not by its place in the list.
  auto e = explorerOf({a, higher, b, sign, c});
  const auto& defences = header(e.operator*(), PlannerNode::TYPE_DEFENSIVE);
  // Five nodes make two buttons: the level 1 cannons share one, the level 2 cannon has its own
  // because the level separates groups, and the sign has none.
  ASSERT_EQ(defences._elementList.size(), 2u);
  EXPECT_EQ(count(*buttonOf(*e, *a)), "3");
  EXPECT_EQ(count(*buttonOf(*e, *higher)), "1");
  EXPECT_LT(buttonOf(*e, *a)->y(), buttonOf(*e, *higher)->y()) << "sorted by display name";
  EXPECT_FALSE(buttonOf(*e, *sign));
  EXPECT_TRUE(defences.mc->child<DisplayObject>("mcCarrot")->visible());
  // The carrot shows that a header has something to unfold; no wall was put in, so that header's
  // stays hidden.
  EXPECT_FALSE(header(*e, PlannerNode::TYPE_WALL).mc->child<DisplayObject>("mcCarrot")->visible());
  // A stored misc building is taken neither into the list nor into the inventory.
  const std::size_t before = inventory->size();
  e->addElement(node(kSign));
  EXPECT_EQ(inventory->size(), before);
}

TEST_F(ExplorerTest, SelectionsFlipOnClicksAndClearingKeepsTheLastClickedGroup) {
  auto a = node(kCannon), b = node(kCannon), other = node(kHall);
  auto e = explorerOf({a, b, other});
  const auto groupA = buttonOf(*e, *a), groupB = buttonOf(*e, *other);
  click(groupA);
  ASSERT_EQ(handed.size(), 1u);
  // The list is read after the click and still ends with the node handed over: a click gives the
  // building out but does not take it from the group.
  EXPECT_EQ(handed.back(), groupA->_nodeList.back()) << "the last node of the group";
  EXPECT_TRUE(groupA->_clicked);
  click(groupB);
  EXPECT_TRUE(groupA->_clicked) << "until the canvas gives A's building up";
  // Two groups are selected at this point. Clearing drops A and keeps B, the one clicked last.
  e->clearSelections();
  EXPECT_FALSE(groupA->_clicked);
  EXPECT_TRUE(groupB->_clicked);
  click(groupB);
  EXPECT_FALSE(groupB->_clicked) << "a second click flips it back";
  EXPECT_EQ(handed.size(), 3u) << "and still hands a building over";
  // A stored building of a listed group raises the count and keeps the selection.
  click(groupA);
  // The group held a and b, and three clicks had not lowered that, so the new cannon makes it 3.
  e->addElement(node(kCannon));
  EXPECT_EQ(count(*groupA), "3");
  EXPECT_TRUE(groupA->_clicked);
}

TEST_F(ExplorerTest, ACollapsedHeaderHidesItsButtonsAndAClickThereExpandsIt) {
  auto a = node(kCannon);
  auto e = explorerOf({a});
  const auto& defences = header(*e, PlannerNode::TYPE_DEFENSIVE);
  int updates = 0;
  e->addEventListener(BasePlannerPopup::EXPLORER_UPDATE, [&](Event&) { ++updates; });
  // The first header is the defensive one, as the next check on `defences` shows.
  click(e->_headers[0]);
  EXPECT_TRUE(defences._collapsed);
  EXPECT_EQ(updates, 1);
  // Collapsing makes a button transparent and moves it to the header instead of removing it, so it
  // can still receive the click made further down.
  EXPECT_EQ(buttonOf(*e, *a)->alpha(), 0);
  EXPECT_EQ(buttonOf(*e, *a)->y(), 0) << "stacked on the header";
  // Level 3 matches no existing group, so this makes a new button, which has to take over the
  // collapsed state of its header.
  e->addElement(node(kCannon, 3));
  const auto added = defences._elementList.back();
  EXPECT_EQ(added->alpha(), 0) << "added while collapsed";
  // A click on a hidden button is the header's.
  click(buttonOf(*e, *a));
  EXPECT_FALSE(defences._collapsed);
  // The click expanded the header and nothing else: no building was given out.
  EXPECT_TRUE(handed.empty());
  EXPECT_EQ(buttonOf(*e, *a)->alpha(), 1);
  EXPECT_GT(buttonOf(*e, *a)->y(), 0);
}

TEST_F(ExplorerTest, PlacedOneByOneTheGroupFollowsThePointerUntilItIsUsedUp) {
  for (int gx : {-200, 0, 200}) at(kCannon, gx, -200);
  at(kHall, 0, 100);
  BasePlannerPopup& w = open();
  click(w._bClear);
  // Once the prompt is answered with bCancel the cannons are in the inventory, where the lookup
  // below finds them.
  click(w.clearPrompt()->bCancel());
  const auto cannon = *std::find_if(w.plannerTemplate()->inventoryData->begin(), w.plannerTemplate()->inventoryData->end(),
                                    [](const auto& n) { return n->type == kCannon; });
  const auto group = buttonOf(*w.buildingExplorer, *cannon);
  ASSERT_TRUE(group);
  // A copy, because the group's own list shrinks with each placement while the loop still needs
  // the original order.
  const std::vector<std::shared_ptr<PlannerNode>> three = group->_nodeList;
  ASSERT_EQ(three.size(), 3u);
  stage->injectMouseMove(over(w, 0, 0).x, over(w, 0, 0).y);
  click(group);
  // Runs from the last node to the first, the order in which they are handed out. Placing three[2]
  // leaves the count at 2 and brings three[1] to the pointer without another click on the group;
  // after three[0] the count is 0. The drops lie 100 apart, at x -65, -165 and -265.
  for (int i = 2; i >= 0; --i) {
    ASSERT_TRUE(w.designView->_selectMoveDragging) << i;
    EXPECT_EQ(w.designView->_selectMoveTarget->node, three[static_cast<std::size_t>(i)]) << i;
    clickAt(over(w, -300 + 100 * i + 35, 100 + 35));
    EXPECT_EQ(count(*group), std::to_string(i)) << i;
  }
  EXPECT_FALSE(w.designView->_selectMoveDragging) << "nothing more is handed over";
  // The test's own pointer keeps the button alive, so it can still be examined after the header
  // has dropped it from its list.
  EXPECT_EQ(group->alpha(), 0);
  EXPECT_TRUE(header(*w.buildingExplorer, PlannerNode::TYPE_DEFENSIVE)._elementList.empty());
  EXPECT_FALSE(header(*w.buildingExplorer, PlannerNode::TYPE_DEFENSIVE).mc->child<DisplayObject>("mcCarrot")->visible());
}

}  // namespace
}  // namespace qf::test
