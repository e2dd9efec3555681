#include "baseplanner/components/PlannerItem.hpp"

namespace qf {

PlannerItem::~PlannerItem() = default;

void PlannerItem::listen() {
  // The item holds its own listeners, so they reach it through a raw pointer: they are
  // dropped with it, and remove() takes them off earlier.
  click_ = addEventListener(events::kClick, [this](Event& e) { onClick(e); });
  over_ = addEventListener(events::kRollOver, [this](Event& e) { onRollOver(e); });
  out_ = addEventListener(events::kRollOut, [this](Event& e) { onRollOut(e); });
  down_ = addEventListener(events::kMouseDown, [this](Event& e) { onMouseDown(e); });
  up_ = addEventListener(events::kMouseUp, [this](Event& e) { onMouseUp(e); });
}

void PlannerItem::remove() {
  for (ListenerId* id : {&click_, &over_, &out_, &down_, &up_}) {
    if (*id) removeEventListener(*id);
    *id = {};
  }
}

}  // namespace qf
