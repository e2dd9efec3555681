#pragma once
// The wild-monster raids on the player's own yard: the scheduler that plans, queues, warns,
// launches, watches and ends them (WMATTACK.cpp), the warning window's open and close
// (WMATTACK_warning.cpp), the spawning every raid on the own yard goes through
// (WMATTACK_spawn.cpp) and the tower fire the planners weigh paths by (planner files).
// Its state lives in the game context, one block per owner file.
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "monsters/MonsterBase.hpp"
#include "platform/core/value.hpp"
#include "platform/display/display_object.hpp"
#include "platform/display/geometry.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class IPROCESS;
struct Solution;

// -- spawning records
// One row of a raid on the own yard: which monsters come, how many, how widely scattered
// (the diameter of the disc; its centre lies 800 + distance / 2 out) and from where.
struct RaidSpawnRow {
  std::string id;                    // creature id
  std::string behaviour = "bounce";  // every spawned monster bounces in whatever this says
  int count = 0;
  double distance = 0;
  double direction = 0;  // degrees, used as a whole number: 0 east, 90 south
  int unused = 0;        // always 0; nothing reads it
  int focus = 0;         // 1: the camera jumps to the row's ring point
};
// One invasion wave.
struct WaveObj {
  std::string creatureID;  // monster id, or "G" + champion type
  std::string behavior;
  int numCreep = 0;
  int direction = 0;  // whole degrees
  int level = 0;      // champions only
  int powerLevel = 0;
  bool cameraFocus = false;
};
using SpawnGroup = std::vector<MonsterHandle>;

class WMATTACK {
 public:
  WMATTACK() = delete;

  // Raid kinds; only the swarm spawns differently.
  static constexpr int TYPE_LOOT = 1;
  static constexpr int TYPE_DAMAGE = 2;
  static constexpr int TYPE_TOWERS = 3;
  static constexpr int TYPE_SWARM = 4;
  static constexpr int TYPE_KAMIKAZE = 5;
  static constexpr int TYPE_DIVE = 6;
  static constexpr int TYPE_NERD = 7;

  using EndHandler = std::function<void()>;

  // -- scheduler (WMATTACK.cpp)
  struct State {
    value::Json history = value::Json::object();  // the open yard's raid history ("aiattacks")
    value::Json queued;                           // the planned raid not yet launched, or null
    bool queuedInHistory = false;                 // queued travels as the history's "queued"
    bool inProgress = false;                      // a raid on the own yard is running
    bool enabled = false;                         // scheduled raids allowed
    bool processing = false;                      // a planner is composing a raid
    bool trojan = false;                          // a trojan is pending
    bool isAI = true;                             // the running raid is a scheduled one
    int type = TYPE_TOWERS;                       // kind of the current raid
    int attackersBaseID = 1;
    double rage = 0;  // seconds of enrage for each spawned raid monster
    int sessionsBetweenAttacks = 4;
    double trojanThreshold = 2000000;
    int hitsPerCreep = 30;
    double attackVolumeAmplifier = 1;
    int attackResolution = 16;
    double damageBias = 200;
    DisplayObjectPtr warningPopup;        // the open warning window
    std::shared_ptr<IPROCESS> processor;  // the planner of the last planning
    EndHandler cleanUpFunc;               // run when the running raid is over
    std::uint64_t frameCounter = 0;       // Tick calls in build mode
    bool underRepair = true;              // the last repair test's result
    double intelligence = 0.1;            // last intelligence given to Trigger
    bool quick = false;                   // last quick flag given to Trigger
    int attackStarts = 0;                 // AttackB calls
    std::optional<std::uint64_t> battleSeed;  // the launched raid's, until its first step
    // Starts the planning of a planner class in place of a planner (a test seam).
    std::function<void(const std::string& processClass, double intelligence)> plannerStart;
  };
  static State& state() { return GameContext::current().service<State>(); }

  static value::Json& _history() { return state().history; }
  static value::Json& _queued() { return state().queued; }
  static bool& _inProgress() { return state().inProgress; }
  static bool& _processing() { return state().processing; }
  static bool& _trojan() { return state().trojan; }
  static bool& _isAI() { return state().isAI; }
  static int& _type() { return state().type; }
  static int& _attackersBaseID() { return state().attackersBaseID; }
  static double& _rage() { return state().rage; }
  static int& _sessionsBetweenAttacks() { return state().sessionsBetweenAttacks; }
  static double& _trojanThreshold() { return state().trojanThreshold; }
  static int& _hitsPerCreep() { return state().hitsPerCreep; }
  static double& _attackVolumeAmplifier() { return state().attackVolumeAmplifier; }
  static int _attackResolution() { return state().attackResolution; }
  static double _damageBias() { return state().damageBias; }
  static DisplayObjectPtr& warningPopup() { return state().warningPopup; }
  static std::shared_ptr<IPROCESS>& processor() { return state().processor; }
  static void enabled(bool on) { state().enabled = on; }
  static bool _enabled() { return state().enabled; }

  // At every yard load, with the load reply's "aiattacks" (null for none).
  static void Setup(const value::Json& history);
  // Once a frame and once per catch-up batch; nothing outside build mode.
  static void Tick();
  // After every battle step: ends the running raid on the step its end condition holds.
  static void EndTest();
  // Before a battle's first step: a launched raid seeds the simulation stream from itself and
  // finds the yard's champion at rest in its pen, however the yard idled before.
  static void BattleBegins();
  // Seconds a catch-up step may last so that a queued raid launches at its own time.
  static std::int64_t tickLimit();
  // Chooses the attacker and starts its planner (only while the yard is drawn, no popup open).
  static void Trigger(bool quick = false, double intelligence = 1);
  // Starts the planner of kind 1 to 5 without any test.
  static void TriggerType(int kind);
  // A planner's chosen raid: queued five minutes ahead (the trojan at once).
  static void Queue(const Solution& solution);
  // A planning that ends without a raid because no planner started: planning may start again
  // when its conditions hold.
  static void PlanningEnded();
  // A planning that found nothing to raid: planning stays held until the next load, rather than
  // scanning the yard and drawing from the simulation stream again on every frame.
  static void NoTarget();
  // Fight the queued raid now (fight-now and send-now buttons).
  static void Attack(const std::string& unused = "");
  static void PreemptQueue();
  static void LaunchQueuedAttack();
  static void SendAttack(const value::Json& attack, double degrees, const value::Json& distances);
  // The start every raid on the own yard shares.
  static void AttackB();
  // Drops the queued raid.
  static void AttackC();
  // Sets the end handler; none restores CleanUp.
  static void setEnd(EndHandler handler = nullptr);
  static void CleanUp();
  static void CleanUpLite();
  // Clears the next planned raid, the queued raid and the sessions since the last raid.
  static void ResetWait();
  // -1 fewer, 0 the same, 1 more: the next raid's time, size and hit limit.
  static void _attackPreference(int preference);
  static void ShowAttackSettings();
  // The raid history as the yard save sends it.
  static value::Json Export();

  // -- warning window (WMATTACK_warning.cpp)
  static void ShowWarning();
  static void HideWarning();
  static void PreloadAttackers();

  // -- spawning (WMATTACK_spawn.cpp)
  // Each row in order; the groups spawned, in spawn order.
  static std::vector<SpawnGroup> SpawnA(const std::vector<RaidSpawnRow>& rows);
  // One group at the yard's strength factor around a screen point.
  static SpawnGroup SpawnB(const Point& centre, double spread, const std::string& id, int count,
                           const std::string& behaviour);
  // One group at full strength; "G" ids spawn wild champions.
  static SpawnGroup SpawnCreep(const Point& centre, double spread, const std::string& id, int count,
                               const std::string& behaviour, int level = 0);
  // One invasion wave, its direction turned by the offset.
  static std::vector<SpawnGroup> SpawnWave(const WaveObj& wave, int angleOffset);
  // The screen point of the yard-grid point at the radius in the direction (whole degrees).
  static Point RingPoint(int degrees, double radius);
  // The health and damage factor of a raid's monsters by the yard's worth.
  static double RaidStrength(double basePoints, double baseValue);

  // -- planners' tower fire (planner files)
  // The fire of the working towers in range of a screen point.
  static double dpsAtPoint(const Solution& solution, const Point& point);
};

}  // namespace qf
