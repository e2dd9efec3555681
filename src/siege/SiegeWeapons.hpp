#pragma once
// The siege weapons, as far as the clocks need them so far: the one in use.
#include "platform/core/value.hpp"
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
    value::Json weapons = value::Json::object();  // weapon id -> weapon data
    bool activated = false;                       // one was set off in this attack
  };
  static State& state() { return GameContext::current().service<State>(); }
  static value::Json exportWeapons() { return state().weapons; }
  static bool didActivatWeapon() { return state().activated; }
  // The siege weapon now in use, or none.
  static SiegeWeapon*& activeWeapon() { return GameContext::current().service<State>().active; }
};

}  // namespace qf
