#pragma once
// A building happening, dispatched by the building on the game-wide dispatcher.
// The building is only borrowed for the dispatch; keep a handle, not this pointer.
#include <string_view>

#include "shell/events/GameEvent.hpp"

namespace qf {

class BFOUNDATION;

class BuildingEvent : public GameEvent {
 public:
  // An upgrade started: cost charged, countdown set, worker job queued.
  static constexpr std::string_view UPGRADED = "buildingUpgraded";
  // A building was put in place: dropped by the player or set up from the load record.
  static constexpr std::string_view PLACED_FOR_CONSTRUCTION = "buildingPlacedForConstruction";
  static constexpr std::string_view ATTEMPT_RECYCLE = "attemptedToRecycleBuilding";
  static constexpr std::string_view ENTER_MR2 = "enterMaproom2";
  static constexpr std::string_view DESTROY_MAPROOM = "destroyMaproom";

  BuildingEvent(std::string_view type, BFOUNDATION* building) : GameEvent(type), building_(building) {}
  BFOUNDATION* building() const { return building_; }

 private:
  BFOUNDATION* const building_;
};

}  // namespace qf
