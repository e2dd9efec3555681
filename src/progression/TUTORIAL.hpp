#pragma once
// The tutorial, as far as the hub needs it so far.
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class TUTORIAL {
 public:
  TUTORIAL() = delete;
  static constexpr int _endstage = 205;
  static constexpr int k_STAGE_DAMAGE_PROTECT = 190;  // protection and the top bar's icons from here
  static constexpr int k_STAGE_DEFENCE_RAID = 40;     // the tower is built: the lesson's raid comes
  struct State {
    int stage = 0;
    int resizeCalls = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static int& _stage() { return state().stage; }
  static void Resize() { ++state().resizeCalls; }
  static bool hasFinished() { return _stage() >= _endstage; }
  // The tutorial moves on to a stage; the defence lesson's stage starts its raid.
  static void GoToStage(int stage);
  // The tutorial's per-frame step.
  static void Tick() { CallTrace::note("TUTORIAL.Tick"); }
};

}  // namespace qf
