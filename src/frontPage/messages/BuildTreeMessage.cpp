/*
 * Connects a build tip to the building events that show it was followed, and logs one statistic
 * when a matching building arrives. listenFor fills one handle per event type, and acted clears
 * that same handle, so the two waits run independently.
 */
#include "frontPage/messages/BuildTreeMessage.hpp"

#include <memory>
#include <string>

#include "buildings/BFOUNDATION.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGGER.hpp"
#include "shell/events/BuildingEvent.hpp"

namespace qf::frontPage {

BuildTreeMessage::BuildTreeMessage(const std::string& keyword, int buildingType, const std::string& buttonKey)
    : KeywordMessage(keyword, buttonKey), _buildingType(buildingType) {}

void BuildTreeMessage::listenFor(std::string_view type) {
  const bool placed = type == BuildingEvent::PLACED_FOR_CONSTRUCTION;
  ListenerHandle& handle = placed ? placedHandle_ : upgradedHandle_;
  // Repeated clicks while a wait is still active add no second listener, so one building is not
  // counted twice.
  if (handle.active()) return;
  std::weak_ptr<BuildTreeMessage> weak = std::static_pointer_cast<BuildTreeMessage>(shared_from_this());
  handle = GLOBAL::eventDispatcher().listen<BuildingEvent>(type, [weak, placed](const BuildingEvent& e) {
    if (auto self = weak.lock()) {
      if (placed)
        self->placedForConstruction(e);
      else
        self->targetHasUpgraded(e);
    }
  });
}

void BuildTreeMessage::placedForConstruction(const BuildingEvent& event) { acted(event, placedHandle_); }

void BuildTreeMessage::targetHasUpgraded(const BuildingEvent& event) { acted(event, upgradedHandle_); }

void BuildTreeMessage::acted(const BuildingEvent& event, ListenerHandle& handle) {
  // An event with no building or another type leaves the listener waiting.
  if (!event.building() || event.building()->_type != _buildingType) return;
  handle.remove();
  handle = {};
  LOGGER::StatB(statistic("Action", 1), _buttonCopy);
}

}  // namespace qf::frontPage
