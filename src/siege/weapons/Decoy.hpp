#pragma once
// The decoy: dropped on open ground, it draws the defenders out and then explodes. Its
// tables only so far; what it does when active comes with its own work.
#include "siege/SiegeWeapon.hpp"

namespace qf {

class Decoy : public SiegeWeapon {
 public:
  static constexpr const char* ID = "decoy";
  static constexpr const char* DAMAGE = "siegeWeaponDamage";
  static constexpr int kDropTarget = 6;  // open ground, the bunkers in range highlighted
  Decoy() : SiegeWeapon(ID, kDropTarget) {}
};

}  // namespace qf
