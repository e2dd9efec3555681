// One pointer move carrying a tower over the template planner's canvas of a full main yard
// (about 300 buildings, walls included) with the ground and air ranges on: the carried
// tower's validation against every other item and the range circles drawn again.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "baseplanner/PlannerNode.hpp"
#include "baseplanner/components/BuildingItem.hpp"
#include "baseplanner/components/PlannerDesignView.hpp"
#include "buildings/BuildingClasses.hpp"
#include "platform/display/stage.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

constexpr int kCannon = 20, kWall = 17, kHarvester = 1;

std::shared_ptr<PlannerNode> nodeAt(int type, int id, double x, double y) {
  BFOUNDATION& b = BASE::adopt(createBuilding(type));
  InstanceManager::addInstance(b);
  b.Setup(value::Json{{"t", type}, {"id", id}, {"X", 0}, {"Y", 0}, {"l", 1}});
  return std::make_shared<PlannerNode>(b, x, y);
}

struct FullYard {
  std::shared_ptr<Stage> stage = std::make_shared<Stage>();
  std::shared_ptr<PlannerNodeList> nodes = std::make_shared<PlannerNodeList>();
  std::shared_ptr<PlannerDesignView> view;
  std::shared_ptr<PlannerNode> carried;

  FullYard() {
    GameContext::reset();
    BASE::yardType() = EnumYardType::MAIN_YARD;
    GLOBAL::setMode("build");
    GLOBAL::SetBuildingProps();
    GLOBAL::stage() = stage;
    GLOBAL::_SCREEN() = {0, 0, 760, 670};
    PlannerDesignView::zoomValue() = 0.5;
    int id = 0;
    // Forty towers and twenty harvesters over the yard, and a ring of 240 wall blocks.
    for (int i = 0; i < 40; ++i) nodes->push_back(nodeAt(kCannon, ++id, -450 + (i % 8) * 110, -350 + (i / 8) * 110));
    for (int i = 0; i < 20; ++i) nodes->push_back(nodeAt(kHarvester, ++id, -450 + (i % 10) * 90, 230 + (i / 10) * 70));
    for (int i = 0; i < 60; ++i) {
      nodes->push_back(nodeAt(kWall, ++id, -480 + i * 16, -390));
      nodes->push_back(nodeAt(kWall, ++id, -480 + i * 16, 370));
      nodes->push_back(nodeAt(kWall, ++id, -490, -380 + i * 12));
      nodes->push_back(nodeAt(kWall, ++id, 470, -380 + i * 12));
    }
    carried = nodes->front();
    view = PlannerDesignView::create(nodes);
    stage->addChild(view);
    view->setup();
    view->toggleView("check1", true);
    view->toggleView("check2", true);
    // Pick the first tower up.
    const Point at = view->canvas()->localToGlobal({carried->x + 35, carried->y + 35});
    stage->injectMouseMove(at.x, at.y);
    stage->injectMouseDown(at.x, at.y);
    stage->injectMouseUp(at.x, at.y);
  }
  ~FullYard() {
    view->remove();
    stage->removeChildren();
    GameContext::reset();
  }
};

void BM_CarryATowerOverAFullYardWithRanges(benchmark::State& state) {
  FullYard yard;
  if (!yard.view->_selectMoveDragging) {
    state.SkipWithError("the tower was not picked up");
    return;
  }
  const Point a = yard.view->canvas()->localToGlobal({-100, -50});
  const Point b = yard.view->canvas()->localToGlobal({120, 60});
  bool flip = false;
  for (auto _ : state) {
    const Point p = flip ? a : b;
    flip = !flip;
    yard.stage->injectMouseMove(p.x, p.y);
    benchmark::DoNotOptimize(yard.view->_selectMoveTarget->invalidShown());
  }
  state.counters["items"] = double(yard.view->displayInventory.size());
}

BENCHMARK(BM_CarryATowerOverAFullYardWithRanges)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qf
