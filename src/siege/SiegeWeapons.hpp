#pragma once
// The siege weapons, as far as the clocks need them so far: the one in use.
#include "shell/GameContext.hpp"

namespace qf {

class SiegeWeapon {
 public:
  virtual ~SiegeWeapon() = default;
};

class SiegeWeapons {
 public:
  SiegeWeapons() = delete;
  struct State {
    SiegeWeapon* active = nullptr;
  };
  // The siege weapon now in use, or none.
  static SiegeWeapon*& activeWeapon() { return GameContext::current().service<State>().active; }
};

}  // namespace qf
