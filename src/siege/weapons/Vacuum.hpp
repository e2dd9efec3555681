#pragma once
// The vacuum siege weapon, as far as the shots need it so far: its hose, which towers and
// homing shots may aim at. No hose comes down until the vacuum itself is built.
#include "platform/display/sprite.hpp"
#include "shell/GameContext.hpp"
#include "shell/interfaces/IAttackable.hpp"

namespace qf {

class VacuumHose : public IAttackable {
 public:
  // The hose's picture on the top effects layer; none once it is taken away.
  SpritePtr _vacuum;
};

class Vacuum {
 public:
  Vacuum() = delete;
  struct State {
    VacuumHose* hose = nullptr;  // the hose of the active vacuum
  };
  static State& state() { return GameContext::current().service<State>(); }
  // The hose of the active weapon when that weapon is the vacuum, else none.
  static VacuumHose* getHose() {
    const State* s = GameContext::current().find<State>();
    return s ? s->hose : nullptr;
  }
};

}  // namespace qf
