#pragma once
// Base of every monster, as far as the hub needs it so far: display position and movement.
#include <string>

#include "platform/display/geometry.hpp"

namespace qf {

class BFOUNDATION;

class MonsterBase {
 public:
  virtual ~MonsterBase() = default;
  Point _mc;              // display position
  std::string _movement;  // "flying" for flying monsters

  // Housing: the behaviour name, the building that houses the monster and the yard point
  // its housing behaviour walks to.
  static constexpr const char* k_sBHVR_JUICE = "juice";
  static constexpr const char* k_sBHVR_BUNKER = "bunker";
  static constexpr const char* k_sBHVR_HOUSING = "housing";
  std::string _behaviour;
  BFOUNDATION* _house = nullptr;
  Point _targetCenter;
  int housingPathRequests = 0;  // walks asked by changeModeHousing (no path finder yet)
  // Walks to the housing around _targetCenter.
  virtual void changeModeHousing() {
    _behaviour = k_sBHVR_HOUSING;
    ++housingPathRequests;
  }

  // One simulation step; true when the monster has finished and is to be removed.
  virtual bool tick(int n = 1) {
    (void)n;
    return false;
  }
  // Drops its drawing data.
  virtual void clearRasterData() {}
  // The loot property after modifiers: what its blows take from storages, as a multiple.
  virtual double lootingMultiplier() const { return 1; }
};

}  // namespace qf
