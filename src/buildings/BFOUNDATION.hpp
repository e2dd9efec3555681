#pragma once
// Base of every building, as far as the hub and the clocks need it so far: type, level,
// the registry class and the two ticks.
#include "shell/GameContext.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "shell/utils/SecNum.hpp"

namespace qf {

class BFOUNDATION : public Registrable {
  QF_REGISTRY_CLASS(BFOUNDATION, Registrable)

 public:
  ~BFOUNDATION() override = default;

  int _type = 0;
  SecNum _lvl;

  struct Shared {
    int rasterRefreshes = 0;
  };
  static Shared& shared() { return GameContext::current().service<Shared>(); }
  // Refreshes the drawing data of every registered building.
  static void updateAllRasterData() { ++shared().rasterRefreshes; }

  // Advances the building's countdowns by that many seconds.
  virtual void Tick(int seconds) { (void)seconds; }
  // One battle tick; ordinary buildings do nothing.
  virtual void TickAttack() {}
};

}  // namespace qf
