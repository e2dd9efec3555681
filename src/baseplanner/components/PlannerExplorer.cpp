#include "baseplanner/components/PlannerExplorer.hpp"

#include <algorithm>

#include "baseplanner/PlannerNode.hpp"
#include "baseplanner/events/BasePlannerEvents.hpp"
#include "baseplanner/popups/BasePlannerPopup.hpp"
#include "platform/text/text_field.hpp"

namespace qf {

namespace {

constexpr double kRowHeight = 20;

}  // namespace

std::shared_ptr<PlannerExplorer> PlannerExplorer::create(std::shared_ptr<PlannerNodeList> inventoryData) {
  return std::make_shared<PlannerExplorer>(std::move(inventoryData));
}

void PlannerExplorer::setup() { reposition(); }

void PlannerExplorer::redraw() { reposition(); }

void PlannerExplorer::clear() { removeChildren(); }

void PlannerExplorer::addElement(const std::shared_ptr<PlannerNode>& node, bool relayout, bool append) {
  if (!node || node->category == PlannerNode::TYPE_MISC) return;
  if (append) inventoryData->push_back(node);
  if (relayout) reposition();
  dispatchEvent(Event(BasePlannerPopup::EXPLORER_UPDATE));
}

void PlannerExplorer::removeBuilding(const std::shared_ptr<PlannerNode>& node) {
  std::erase(*inventoryData, node);
  reposition();
  dispatchEvent(Event(BasePlannerPopup::EXPLORER_UPDATE));
}

void PlannerExplorer::clearSelections(bool) {}

void PlannerExplorer::clickNode(const std::shared_ptr<PlannerNode>& node) {
  dispatchEvent(BasePlannerNodeEvent(BasePlannerPopup::EXPLORER_BUILDING_CLICK, node));
}

void PlannerExplorer::reposition() {
  removeChildren();
  double y = 0;
  for (const std::shared_ptr<PlannerNode>& node : *inventoryData) {
    auto row = std::make_shared<TextField>();
    row->setText(node->displayName);
    row->setWidth(180);
    row->setY(y);
    y += kRowHeight;
    addChild(row);
  }
}

}  // namespace qf
