#pragma once
// The vacuum: a hose that sucks loot out of the core building. Its tables, and the hose that
// towers and homing shots may aim at; the hose's descent, its loot and the refusals come with
// the vacuum's own work, so no hose comes down yet.
#include "platform/display/sprite.hpp"
#include "shell/GameContext.hpp"
#include "shell/interfaces/IAttackable.hpp"
#include "siege/IDurable.hpp"
#include "siege/SiegeWeapon.hpp"

namespace qf {

class VacuumHose : public IAttackable {
 public:
  // The hose's picture on the top effects layer; none once it is taken away.
  SpritePtr _vacuum;
};

class Vacuum : public SiegeWeapon, public IDurable {
 public:
  static constexpr const char* ID = "vacuum";
  static constexpr const char* LOOT_BONUS = "siegeWeaponLootBonus";
  static constexpr int kDropTarget = 4;  // never used: the vacuum opens no drop ring
  Vacuum() : SiegeWeapon(ID, kDropTarget) {}
  int durability() const override { return static_cast<int>(valueOf(DURABILITY)); }
  // No hose yet: nothing is left to wear down.
  double activeDurability() const override { return 0; }

  struct HoseState {
    VacuumHose* hose = nullptr;  // the hose of the active vacuum
  };
  static HoseState& hoseState() { return GameContext::current().service<HoseState>(); }
  // The hose of the active weapon when that weapon is the vacuum, else none.
  static VacuumHose* getHose() {
    const HoseState* s = GameContext::current().find<HoseState>();
    return s ? s->hose : nullptr;
  }
};

}  // namespace qf
