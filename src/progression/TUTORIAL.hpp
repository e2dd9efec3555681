#pragma once
// The tutorial's stage: the number the whole game tests to lock, hide or simplify features
// while a new player learns. Below 200 the tutorial runs; 205 is its end for good. The engine
// that moves the number and shows each stage is still to come; until then `GoToStage` and
// `Tick` are its least form.
#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class TUTORIAL {
 public:
  TUTORIAL() = delete;
  static constexpr int _endstage = 205;
  // From here the game treats the tutorial as over (stages 194 to 204 never last).
  static constexpr int kOverStage = 200;
  // Kept signed like the stage, so a stray negative stage from a reply compares as it reads.
  static constexpr int k_STAGE_SNIPER_SPEEDUP = 37;   // the store keeps its speed-up tab
  static constexpr int k_STAGE_DAMAGE_PROTECT = 190;  // protection and the top bar's icons from here
  static constexpr int k_STAGE_DEFENCE_RAID = 40;     // the tower is built: the lesson's raid comes
  struct State {
    int stage = 0;  // 0 until the first tick
    int resizeCalls = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static int& _stage() { return state().stage; }
  static bool hasFinished() { return _stage() >= _endstage; }
  // Lessons still run: many features stay locked or simplified.
  static bool isRunning() { return _stage() < kOverStage; }

  // The stage a yard save carries: a realm yard never runs the tutorial, so it sends the end.
  static int SavedStage();
  // A yard load's stage: in build mode the end in a realm yard, else the reply's own
  // "tutorialstage" (absent reads 0); other modes keep the stage held.
  static void LoadStage(const value::Json& tutorialstage, bool buildMode);

  static void Resize() { ++state().resizeCalls; }
  // The tutorial moves on to a stage; the defence lesson's stage starts its raid.
  static void GoToStage(int stage);
  // The tutorial's per-frame step.
  static void Tick() { CallTrace::note("TUTORIAL.Tick"); }
};

}  // namespace qf
