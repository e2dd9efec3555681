#pragma once
// The vacuum: a hose that sucks loot out of the core building. Its tables only so far; the
// hose and its refusals come with its own work.
#include "siege/IDurable.hpp"
#include "siege/SiegeWeapon.hpp"

namespace qf {

class Vacuum : public SiegeWeapon, public IDurable {
 public:
  static constexpr const char* ID = "vacuum";
  static constexpr const char* LOOT_BONUS = "siegeWeaponLootBonus";
  static constexpr int kDropTarget = 4;  // never used: the vacuum opens no drop ring
  Vacuum() : SiegeWeapon(ID, kDropTarget) {}
  int durability() const override { return static_cast<int>(valueOf(DURABILITY)); }
  // No hose yet: nothing is left to wear down.
  double activeDurability() const override { return 0; }
};

}  // namespace qf
