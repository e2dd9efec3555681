#include "baseplanner/popups/BasePlannerPopup.hpp"

#include <algorithm>

#include "baseplanner/events/BasePlannerEvents.hpp"

namespace qf {

void BasePlannerPopup::changedPlannerData() {
  const PlannerNodeList& unplaced = *template_->inventoryData;
  applicable_ = std::all_of(unplaced.begin(), unplaced.end(), [](const std::shared_ptr<PlannerNode>& n) {
    return n->category == PlannerNode::TYPE_DECORATION || n->category == PlannerNode::TYPE_MISC;
  });
}

void BasePlannerPopup::requestSave() { dispatchEvent(BasePlannerEvent(BasePlannerEvent::SAVE)); }

void BasePlannerPopup::requestLoad() { dispatchEvent(BasePlannerEvent(BasePlannerEvent::LOAD)); }

void BasePlannerPopup::requestApply() {
  changedPlannerData();
  if (applicable_) dispatchEvent(BasePlannerEvent(BasePlannerEvent::APPLY));
}

}  // namespace qf
