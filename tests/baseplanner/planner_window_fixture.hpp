#pragma once
// The template planner's main window on a 760 by 670 stage over the fixture yard, with the
// pointer driven through the stage.
#include <algorithm>
#include <memory>

#include "baseplanner/BasePlanner.hpp"
#include "baseplanner/PlannerNode.hpp"
#include "baseplanner/components/BuildingItem.hpp"
#include "baseplanner/components/PlannerDesignView.hpp"
#include "baseplanner/components/PlannerExplorer.hpp"
#include "baseplanner/popups/BasePlannerPopup.hpp"
#include "planner_fixture.hpp"
#include "platform/display/stage.hpp"

namespace qf::test {

// The stage and screen of the small layout, the canvas at its starting zoom.
class PlannerStageTest : public PlannerTest {
 protected:
  void SetUp() override {
    PlannerTest::SetUp();
    stage = std::make_shared<Stage>();
    GLOBAL::stage() = stage;
    GLOBAL::_SCREEN() = {0, 0, 760, 670};
    GLOBAL::_SCREENCENTER() = {380, 335};
    PlannerDesignView::zoomValue() = 0.5;
  }
  void TearDown() override {
    PlannerTest::TearDown();
    stage->removeChildren();
  }
  void clickAt(Point p) {
    stage->injectMouseMove(p.x, p.y);
    stage->injectMouseDown(p.x, p.y);
    stage->injectMouseUp(p.x, p.y);
  }
  std::shared_ptr<Stage> stage;
};

class PlannerWindowTest : public PlannerStageTest {
 protected:
  void SetUp() override {
    PlannerStageTest::SetUp();
    stage->addChild(GLOBAL::_layerWindows());
    stage->addChild(GLOBAL::_layerTop());
    GLOBAL::_apiURL() = "http://127.0.0.1:9/api/";
    GLOBAL::_flags() = value::Json{{"yp_version", 2}};
  }
  BasePlannerPopup& open() {
    PLANNER::Show();
    EXPECT_TRUE(PLANNER::basePlanner().popup());
    return *PLANNER::basePlanner().popup();
  }
  static void click(const DisplayObjectPtr& target) {
    MouseEvent e(events::kClick);
    target->dispatchEvent(e);
  }
  // The stage point over a point of the canvas.
  static Point over(BasePlannerPopup& w, double cx, double cy) {
    return w.designView->canvas()->localToGlobal({cx, cy});
  }
  // Picks the node's building up and sets it down with its corner at a canvas point.
  void move(BasePlannerPopup& w, const PlannerNode& n, double x, double y) {
    const double half = w.designView->itemOf(n)->widthsize() / 2;
    clickAt(over(w, n.x + half, n.y + half));
    clickAt(over(w, x + half, y + half));
  }
  static std::shared_ptr<PlannerNode> nodeOf(const PlannerNodeList& list, const BFOUNDATION& b) {
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& n) { return n->id == static_cast<std::int32_t>(b._id); });
    return it == list.end() ? nullptr : *it;
  }
  static bool planned(const PlannerNodeList& list, const BFOUNDATION& b) { return nodeOf(list, b) != nullptr; }
  // The explorer's button of the group the node belongs to.
  static std::shared_ptr<PlannerExplorerButton> buttonOf(const PlannerExplorer& e, const PlannerNode& n) {
    for (const auto& h : e._headers)
      for (const auto& b : h->_elementList)
        if (b->displayName() == n.displayName) return b;
    return nullptr;
  }
};

}  // namespace qf::test
