#pragma once
// The family base of the build tips: a keyword message about one building type. Once the
// player acts on a tip (its button was clicked), a listener waits for a building of that type
// to be placed or upgraded and reports that the tip worked. The listener holds the tip weakly:
// a tip of a library rebuilt since then reports nothing.
#include <string_view>

#include "frontPage/messages/KeywordMessage.hpp"
#include "shell/events/GameEventDispatcher.hpp"

namespace qf {
class BuildingEvent;
}

namespace qf::frontPage {

class BuildTreeMessage : public KeywordMessage {
 public:
  BuildTreeMessage(const std::string& keyword, int buildingType, const std::string& buttonKey = "");

  int buildingType() const { return _buildingType; }

 protected:
  // Each removes itself from the dispatcher once a building of the tip's type comes, and only
  // itself.
  void placedForConstruction(const BuildingEvent& event);
  void targetHasUpgraded(const BuildingEvent& event);
  // Registers the listener of that event type (PLACED_FOR_CONSTRUCTION or UPGRADED).
  void listenFor(std::string_view type);

  int _buildingType = 0;

 private:
  void acted(const BuildingEvent& event, ListenerHandle& handle);
  ListenerHandle placedHandle_, upgradedHandle_;
};

}  // namespace qf::frontPage
