#pragma once
// Raids on the own yard that other parts of the game start with monsters chosen in advance:
// the trojan horse, the baiter's called raid, the invasion event's waves and the tutorial's
// small raid. While one starts or runs, the scheduler holds a due queued raid back.
#include <memory>
#include <vector>

#include "ai/WMATTACK.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class UI_BAITERSCAREAWAY;

class CUSTOMATTACKS {
 public:
  CUSTOMATTACKS() = delete;
  struct State {
    bool started = false;
    std::weak_ptr<UI_BAITERSCAREAWAY> connected;  // the scare-away panel already listened to
  };
  static State& state() { return GameContext::current().service<State>(); }
  static bool& _started() { return state().started; }

  // At every yard load.
  static void Setup() { _started() = false; }
  // Places the trojan-horse building on the yard's north edge (once in a program run, never in
  // an Ashdeep yard) and saves at once.
  static void TrojanHorse();
  // A called raid with the scare-away control; the camera glides to its first monster.
  // Returns the spawned groups.
  static std::vector<SpawnGroup> CustomAttack(const std::vector<RaidSpawnRow>& rows);
  // As CustomAttack, leaving the camera where it is.
  static std::vector<SpawnGroup> WMIAttack(const std::vector<RaidSpawnRow>& rows);
  // The tutorial's raid: eight grunts that die from any hit, the camera then gliding to the
  // yard's tower.
  static void TutorialAttack();

 private:
  static std::vector<SpawnGroup> Start(const std::vector<RaidSpawnRow>& rows);
};

}  // namespace qf
