// The planner's entry and the template planner's controller: which planner "yp_version"
// opens, and applying a working copy to the yard (stored decorations, buildings trading
// places, a place that something off the canvas holds).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "baseplanner/BasePlanner.hpp"
#include "baseplanner/PLANNERPOPUP.hpp"
#include "baseplanner/PlannerTemplate.hpp"
#include "baseplanner/popups/BasePlannerPopup.hpp"
#include "planner_fixture.hpp"
#include "support/message_boxes.hpp"
#include "yard/inventory/InventoryManager.hpp"

namespace qf::test {
namespace {

using Json = value::Json;


// Covers the way from PLANNER::Show() to a changed yard. The flag picks the classic window or the
// template planner; for the latter the tests edit the working copy's two lists, the placed nodes
// and the unplaced ones, and call requestApply(), which moves, stores or places real buildings and
// closes the planner. The chosen planner, the flags, the storage and the blocker count are static
// state, so cases that share a test must put back what they changed. The working copy is filled
// when the planner opens, so buildings and stored items have to exist before openTemplates().
class ControllerTest : public PlannerTest {
 protected:
  void SetUp() override {
    PlannerTest::SetUp();
    // The template service's requests go nowhere here.
    GLOBAL::_apiURL() = "http://127.0.0.1:9/api/";
  }
  // Replaces the whole flag object, so no flag from an earlier step stays beside this one.
  static void flag(Json v) { GLOBAL::_flags() = Json{{"yp_version", std::move(v)}}; }
  // A window counts as open only when it also has a parent, since PLANNER could hold one that is
  // not displayed.
  static bool classicOpen() { return PLANNER::isOpen() && PLANNER::_mc() && PLANNER::_mc()->parent(); }
  static bool templatesOpen() {
    const auto& planner = PLANNER::basePlanner();
    return PLANNER::isOpen() && planner.popup() && planner.popup()->parent() == GLOBAL::_layerWindows().get();
  }
  // Opens the template planner on the yard as it stands.
  static BasePlanner& openTemplates() {
    flag(2);
    PLANNER::Show();
    EXPECT_TRUE(templatesOpen());
    return PLANNER::basePlanner();
  }
  static PlannerNode& placed(BasePlanner& p, const BFOUNDATION& b) {
    for (const auto& n : *p.workingCopy()->displayData)
      if (n->id == static_cast<std::int32_t>(b._id)) return *n;
    ADD_FAILURE() << "no placed node for " << b._id;
    // The failure is already recorded; this copy of the first node only gives the caller something
    // valid to refer to, so the test ends with a message and not a crash. It needs at least one
    // placed node.
    static PlannerNode none(*p.workingCopy()->displayData->front());
    return none;
  }
  // Moves a placed node into the unplaced list, as storing it on the canvas does.
  static void unplace(BasePlanner& p, const BFOUNDATION& b) {
    auto& shown = *p.workingCopy()->displayData;
    auto it = std::find_if(shown.begin(), shown.end(),
                           [&](const auto& n) { return n->id == static_cast<std::int32_t>(b._id); });
    ASSERT_NE(it, shown.end());
    // The shared pointer is copied into the other list before the erase, which destroys the one
    // the iterator refers to.
    p.workingCopy()->inventoryData->push_back(*it);
    shown.erase(it);
  }
};

TEST_F(ControllerTest, TheFlagChoosesThePlanner) {
  // Each case opens, opens again and closes, so it checks the choice as well as the blocker and
  // the click sound that go with it.
  struct Case {
    const char* name;
    Json flags;
    bool classic, templates;
  };
  const std::vector<Case> cases = {
      {"no flag", nullptr, true, false},
      {"1", Json{{"yp_version", 1}}, true, false},
      {"2", Json{{"yp_version", 2}}, false, true},
      {"2 as text keeps the choice", Json{{"yp_version", "2"}}, true, false},
      {"7 keeps the choice", Json{{"yp_version", 7}}, true, false},
  };
  for (const Case& c : cases) {
    GLOBAL::_flags() = c.flags;
    // The sound counts add up across cases; clearing them makes the expected count 1 in each.
    SOUNDS::state().concurrent.clear();
    PLANNER::Show();
    EXPECT_EQ(classicOpen(), c.classic) << c.name;
    EXPECT_EQ(templatesOpen(), c.templates) << c.name;
    EXPECT_EQ(blockers(), 1u) << c.name;
    EXPECT_EQ(SOUNDS::state().concurrent["click1"], 1) << c.name;
    PLANNER::Show();  // open already: nothing more
    EXPECT_EQ(blockers(), 1u) << c.name;
    EXPECT_EQ(SOUNDS::state().concurrent["click1"], 1) << c.name;
    PLANNER::Hide();
    EXPECT_FALSE(PLANNER::isOpen()) << c.name;
    EXPECT_EQ(blockers(), 0u) << c.name;
    EXPECT_FALSE(PLANNER::_mc()) << c.name;
    EXPECT_TRUE(GLOBAL::_layerWindows()->numChildren() == 0) << c.name;
    // The choice outlives Hide(). After the case with 2 it would still name the template planner,
    // and the following cases, which keep the choice, expect the classic one.
    PLANNER::_useOldPlanner() = true;
  }
}

TEST_F(ControllerTest, ZeroShowsTheMessageOnlyAndLaterFlagsChooseAgain) {
  flag(0);
  PLANNER::Show();
  EXPECT_FALSE(PLANNER::isOpen());
  EXPECT_EQ(GLOBAL::_layerWindows()->numChildren(), 0) << "no screen blocker, no window";
  EXPECT_EQ(SOUNDS::state().concurrent["click1"], 0);
  EXPECT_EQ(messageBoxTexts(), (std::vector<std::string>{">Yard PLANNER has been disabled for this ENVIRONMENT"}));
  // Counted with the message on screen, because the number to compare with is the one just before
  // Hide() and not necessarily zero.
  const std::size_t withMessage = blockers();
  PLANNER::Hide();
  EXPECT_EQ(blockers(), withMessage) << "closing a planner that is not open removes no blocker";

  flag(2);
  PLANNER::Show();
  EXPECT_TRUE(templatesOpen());
  PLANNER::Hide();
  GLOBAL::_flags() = nullptr;
  PLANNER::Show();
  EXPECT_TRUE(templatesOpen()) << "without a flag the last choice holds";
}

TEST_F(ControllerTest, UpdateRebuildsOnlyTheClassicWindow) {
  PLANNER::Show();
  // Holding the first window keeps it alive, so the new one cannot get the same address and the
  // comparison below is reliable.
  const std::shared_ptr<PLANNERPOPUP> first = PLANNER::_mc();
  PLANNER::Update();
  EXPECT_TRUE(classicOpen());
  EXPECT_NE(PLANNER::_mc(), first);
  // The rebuild must not leave a second blocker beside the first.
  EXPECT_EQ(blockers(), 1u);
  PLANNER::Hide();

  BasePlanner& planner = openTemplates();
  const auto window = planner.popup();
  PLANNER::Update();
  EXPECT_EQ(planner.popup(), window);
}

TEST_F(ControllerTest, ApplyStoresUnplacedRealDecorationsAndMovesTheRest) {
  BFOUNDATION& hall = at(kHall, 0, 0);
  BFOUNDATION& cannon = at(kCannon, 200, 0);
  // Handles are used because applying removes these two buildings; a handle then reads as null,
  // where a plain reference would dangle.
  const BuildingHandle hammockA = &at(kHammock, -200, 100), hammockB = &at(kHammock, -300, 200);
  BASE::_buildingsStored()["b63"].Set(1);
  BasePlanner& planner = openTemplates();
  ASSERT_EQ(planner.workingCopy()->inventoryData->size(), 1u) << "the stored hammock";
  unplace(planner, *hammockA.get());
  unplace(planner, *hammockB.get());
  placed(planner, cannon).place(300, -100);
  // The counter is read before applying, so a changed value shows that applying asked for a save.
  const auto savesBefore = BASE::_saveCounterA();

  planner.popup()->requestApply();

  // Storage held 1 and both real hammocks joined it: 1 + 2 = 3. The one that was already stored
  // must not be counted twice.
  EXPECT_EQ(InventoryManager::buildingStorageCount(kHammock), 3) << "one more per real hammock";
  EXPECT_FALSE(hammockA.get());
  EXPECT_FALSE(hammockB.get());
  EXPECT_EQ(gridPoint(cannon), (Point{300, -100}));
  EXPECT_EQ(gridPoint(hall), (Point{0, 0}));
  EXPECT_FALSE(PLANNER::isOpen());
  EXPECT_FALSE(planner.popup());
  EXPECT_EQ(blockers(), 0u);
  EXPECT_NE(BASE::_saveCounterA(), savesBefore);
  EXPECT_FALSE(cannon._moving);
}

TEST_F(ControllerTest, TwoBuildingsTradingPlacesEndSwapped) {
  BFOUNDATION& west = at(kCannon, -100, 0);
  BFOUNDATION& east = at(kCannon, 100, 0);
  BasePlanner& planner = openTemplates();
  // Each target is still occupied by the other cannon, so moving them one after the other with the
  // usual check would refuse the first move. The old cells of both must be free before either
  // lands.
  placed(planner, west).place(100, 0);
  placed(planner, east).place(-100, 0);
  planner.popup()->requestApply();
  EXPECT_EQ(gridPoint(west), (Point{100, 0}));
  EXPECT_EQ(gridPoint(east), (Point{-100, 0}));
  // Both hold their cells at the new places again.
  EXPECT_FALSE(BASE::BuildBlockers(west).empty());
  EXPECT_FALSE(BASE::BuildBlockers(east).empty());
}

TEST_F(ControllerTest, OneWhosePlaceAMushroomHoldsKeepsItsPlaceAndTheRestApply) {
  at(7, 300, 300);  // a mushroom: never on the canvas
  BFOUNDATION& blocked = at(kCannon, -100, 0);
  BFOUNDATION& free = at(kCannon, 100, 0);
  BasePlanner& planner = openTemplates();
  // The canvas does not show the mushroom, so the conflict at 300, 300 comes to light only when
  // the plan is applied to the yard.
  placed(planner, blocked).place(300, 300);
  placed(planner, free).place(100, 200);
  planner.popup()->requestApply();
  // A refused building goes back to where it stood, and the refusal stops neither the other move
  // nor the closing of the planner.
  EXPECT_EQ(gridPoint(blocked), (Point{-100, 0}));
  EXPECT_EQ(gridPoint(free), (Point{100, 200}));
  EXPECT_FALSE(PLANNER::isOpen());
}

TEST_F(ControllerTest, AStoredDecorationWhosePlaceAMushroomHoldsStaysInStorageAndTheOtherLands) {
  at(7, 300, 300);  // a mushroom: never on the canvas
  at(kHall, 0, 0);
  BASE::_buildingsStored()["b63"].Set(2);
  BasePlanner& planner = openTemplates();
  auto& stored = *planner.workingCopy()->inventoryData;
  ASSERT_EQ(stored.size(), 2u) << "the two stored hammocks";
  // Both dragged onto the canvas: one onto the mushroom's place, one onto free ground.
  const std::shared_ptr<PlannerNode> onMushroom = stored[0], onGround = stored[1];
  // The two pointers taken above keep the nodes alive when the list lets go of them.
  stored.clear();
  planner.workingCopy()->displayData->push_back(onMushroom);
  planner.workingCopy()->displayData->push_back(onGround);
  onMushroom->place(300, 300);
  onGround->place(-200, 200);

  planner.popup()->requestApply();

  // Collects the hammocks really standing in the yard, so a wrongly placed second one would make
  // the list too long.
  std::vector<Point> hammocks;
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (b->_type == kHammock) hammocks.push_back(gridPoint(*b));
  EXPECT_EQ(hammocks, std::vector<Point>{Point(-200, 200)}) << "nothing lands on the mushroom";
  // Storage goes down by the one that landed: 2 - 1 = 1. The refused one must be neither lost nor
  // counted again.
  EXPECT_EQ(InventoryManager::buildingStorageCount(kHammock), 1) << "the one without a place is still stored";
}

TEST_F(ControllerTest, NodesOnOverlappingCellsNeverLandTwoBuildingsOnOneCell) {
  // A template kept on the server need not come from this canvas: its nodes may overlap. The
  // second tower's step lifts its old cells, which the first one's new place covers in part.
  BFOUNDATION& first = at(kCannon, -100, 0);
  BFOUNDATION& second = at(kCannon, 100, 0);
  BaseTemplate plan;
  // The first cannon wants to go from -100 to 60, the second from 100 to 110, so the first one's
  // target reaches into cells the second holds or will hold.
  plan.nodes = {{60, 0, static_cast<std::uint32_t>(first._id), kCannon},
                {110, 0, static_cast<std::uint32_t>(second._id), kCannon}};
  // The plan goes straight to the yard without the canvas, whose own overlap check would not let
  // such a layout be drawn.
  BASE::applyTemplate(plan);
  EXPECT_FALSE(shareACell(first, second)) << "first at " << gridPoint(first).x << ", second at " << gridPoint(second).x;
  // Both end where they started: neither target can be taken without sharing a cell, and a refused
  // move must restore the old place.
  EXPECT_EQ(gridPoint(first), (Point{-100, 0}));
  EXPECT_EQ(gridPoint(second), (Point{100, 0}));
}

}  // namespace
}  // namespace qf::test
