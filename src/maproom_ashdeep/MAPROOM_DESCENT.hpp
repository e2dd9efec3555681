#pragma once
// The Ashdeep descent, as far as the hub needs it so far.
#include "ai/TRIBES.hpp"
#include "shell/GameContext.hpp"
#include "shell/utils/HolderSet.hpp"

namespace qf {

class MAPROOM_DESCENT {
 public:
  MAPROOM_DESCENT() = delete;
  static constexpr int _descentLvlMax = 14;  // the deepest descent level
  struct State {
    bool passed = false;
    int descentLvl = 1;
    HolderSet loot;  // r1..r4 taken in the descent so far
  };
  static State& state() { return GameContext::current().service<State>(); }
  // True once the player has reached the last descent level.
  static bool DescentPassed() { return state().passed; }
  // True while the player has not yet reached the last descent level.
  static bool InDescent() { return !DescentPassed(); }
  // Leaving the descent changes nothing yet.
  static void ExitDescent() {}
  // The descent level being fought and the descent's loot so far.
  static int& _descentLvl() { return state().descentLvl; }
  static int DescentLevel() { return state().descentLvl; }
  static HolderSet& _loot() { return state().loot; }
  // The tribe of the descent bases: the Ashdeep table's one tribe until the realm's map exists.
  static const TRIBES::Tribe* _descentTribe() { return &TRIBES::_ashdeeptribes().front(); }
};

}  // namespace qf
