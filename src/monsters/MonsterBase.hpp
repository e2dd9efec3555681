#pragma once
// Base of every monster, as far as the hub needs it so far: display position and movement.
#include <string>

#include "platform/display/geometry.hpp"

namespace qf {

class MonsterBase {
 public:
  virtual ~MonsterBase() = default;
  Point _mc;              // display position
  std::string _movement;  // "flying" for flying monsters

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
