/*
 * Turns a slot popup's outcome into events: a choice goes out as a transfer event whose type the
 * save or load subclass fixed at construction, closing as a plain close event.
 */
#include "baseplanner/popups/BasePlannerSlotPopup.hpp"

#include "baseplanner/events/BasePlannerEvents.hpp"

namespace qf {

void BasePlannerSlotPopup::choose(std::uint32_t slot, const std::string& name) {
  dispatchEvent(BasePlannerTransferEvent(transferType_, slot, name));
}

void BasePlannerSlotPopup::close() { dispatchEvent(Event(CLOSE)); }

BasePlannerSavePopup::BasePlannerSavePopup() : BasePlannerSlotPopup(BasePlannerTransferEvent::SAVE) {}

BasePlannerLoadPopup::BasePlannerLoadPopup() : BasePlannerSlotPopup(BasePlannerTransferEvent::LOAD) {}

}  // namespace qf
