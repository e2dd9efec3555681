// The main window against the devserver: a layout changed on the canvas is saved through the
// Save button into a slot the server keeps, and loaded back through the Load button.
#include <gtest/gtest.h>

#include "baseplanner/BasePlannerService.hpp"
#include "baseplanner/PlannerTemplate.hpp"
#include "baseplanner/events/BasePlannerEvents.hpp"
#include "baseplanner/popups/BasePlannerTransferPopup.hpp"
#include "planner_server_fixture.hpp"
#include "planner_window_fixture.hpp"
#include "support/http_wait.hpp"
#include "ui/Button.hpp"

namespace qf::test {
namespace {

// Drives the planner window by clicks against a running devserver and checks both what the window
// believes is saved and what the server returns. Each test moves a cannon on the canvas, picks a
// slot in the popup and lets the HTTP traffic settle before looking at the outcome. The saved flag
// drops with a move and comes back only when a save or load matches the layout on the canvas.
class PlannerWindowServerTest : public PlannerWindowTest {
 protected:
  void SetUp() override {
    PlannerWindowTest::SetUp();
    // Joining comes after the base SetUp, which writes an API address of its own that would
    // otherwise replace the server's.
    player = joinDevServer(server, "Layouts");
  }
  DevServer server;
  DevServer::Player player;
};

TEST_F(PlannerWindowServerTest, AMovedLayoutIsSavedIntoASlotAndLoadedBack) {
  at(kHall, 0, 0);
  BFOUNDATION& cannon = at(kCannon, 200, 0);
  BasePlannerPopup& w = open();
  ASSERT_TRUE(settleHttp());
  BasePlanner& planner = PLANNER::basePlanner();
  auto node = nodeOf(*w.plannerTemplate()->displayData, cannon);
  ASSERT_TRUE(node);
  move(w, *node, -300, 100);
  ASSERT_EQ((Point{node->x, node->y}), (Point{-300, 100}));
  EXPECT_FALSE(w.hasBeenSaved());

  click(w._bSave);
  // The Save and Load popups share one accessor, so the cast confirms which of them the click
  // opened.
  ASSERT_TRUE(dynamic_cast<BasePlannerSavePopup*>(planner.slotPopup().get()));
  planner.slotPopup()->choose(0, "Moved");
  ASSERT_TRUE(settleHttp());
  EXPECT_TRUE(w.hasBeenSaved());

  // What the server keeps, as a fresh service reads it.
  auto service = std::make_shared<BasePlannerService>();
  std::vector<BaseTemplate> kept;
  // The listener is added before the request goes out, and it copies the list into a local that
  // outlives the wait below.
  service->addEventListener(BasePlannerServiceEvent::LOADED_TEMPLATES_LIST,
                            [&](Event& e) { kept = e.as<BasePlannerServiceEvent>()->templatesList(); });
  service->loadTemplates();
  ASSERT_TRUE(settleHttp());
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept[0].name, "Moved");
  // The stored node is found by building id, so the check does not depend on the order in which
  // the server returns nodes.
  const auto stored = std::find_if(kept[0].nodes.begin(), kept[0].nodes.end(),
                                   [&](const BaseTemplateNode& n) { return n.id == cannon._id; });
  ASSERT_NE(stored, kept[0].nodes.end());
  EXPECT_EQ((Point{double(stored->x), double(stored->y)}), (Point{-300, 100}));

  // The second move takes the cannon away from the saved place, so finding it at -300, 100 later
  // proves that the load put it back.
  move(w, *node, 100, 200);
  EXPECT_FALSE(w.hasBeenSaved());
  click(w._bLoad);
  ASSERT_TRUE(dynamic_cast<BasePlannerLoadPopup*>(planner.slotPopup().get()));
  ASSERT_TRUE(settleHttp());
  planner.slotPopup()->choose(0);
  EXPECT_TRUE(w.hasBeenSaved());
  // The node is looked up again, so the check reads the list the template holds after the load and
  // not the earlier pointer.
  node = nodeOf(*w.plannerTemplate()->displayData, cannon);
  ASSERT_TRUE(node);
  EXPECT_EQ((Point{node->x, node->y}), (Point{-300, 100}));
  const auto item = w.designView->itemOf(*node);
  ASSERT_TRUE(item) << "the canvas is rebuilt on the loaded layout";
  EXPECT_EQ((Point{item->x(), item->y()}), (Point{-300, 100}));
}

TEST_F(PlannerWindowServerTest, AMoveWhileTheSaveIsOnItsWayLeavesTheLayoutUnsaved) {
  at(kHall, 0, 0);
  BFOUNDATION& cannon = at(kCannon, 200, 0);
  BasePlannerPopup& w = open();
  ASSERT_TRUE(settleHttp());
  BasePlanner& planner = PLANNER::basePlanner();
  auto node = nodeOf(*w.plannerTemplate()->displayData, cannon);
  ASSERT_TRUE(node);
  move(w, *node, -300, 100);
  click(w._bSave);
  ASSERT_TRUE(planner.slotPopup());
  planner.slotPopup()->choose(0, "Moved");
  // Choosing the slot has already started the save with the cannon at -300, 100. Moving it before
  // settleHttp makes the canvas differ from what was sent.
  move(w, *node, 100, 200);  // before the reply comes
  ASSERT_TRUE(settleHttp());
  EXPECT_FALSE(w.hasBeenSaved()) << "the reply speaks for the layout sent, not for the later move";

  // A save with nothing changed on the way counts.
  click(w._bSave);
  planner.slotPopup()->choose(0, "Moved");
  ASSERT_TRUE(settleHttp());
  EXPECT_TRUE(w.hasBeenSaved());
}

}  // namespace
}  // namespace qf::test
