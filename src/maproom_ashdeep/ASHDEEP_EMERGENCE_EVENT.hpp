#pragma once
// The portal's emergence in the main yard, as far as its raid needs it so far: the level it
// reached, whether its raid runs, and the start of that raid. Stand-in until the realm's
// event is built.
#include "shell/GameContext.hpp"

namespace qf {

class Event;

class ASHDEEP_EMERGENCE_EVENT {
 public:
  ASHDEEP_EMERGENCE_EVENT() = delete;
  static constexpr int kLastLevel = 5;
  struct State {
    bool attackActive = false;
  };
  static State& state() { return GameContext::current().service<State>(); }
  // True while the emergence attack runs.
  static bool& isAttackActive() { return state().attackActive; }
  // Whether the portal emergence should run in the main yard (scheduled raids wait then).
  // Stand-in until the realm's event is built: never.
  static bool ShouldRunEvent() { return false; }
  // The emergence's last reached level, 0 to 5 (the player's stat "lastLevel").
  static int Lvl();
  // The warning's engage: panic music and the portal's raid, active until its end.
  static void TriggerAttack(Event* event = nullptr);
};

}  // namespace qf
