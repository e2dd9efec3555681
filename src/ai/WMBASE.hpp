#pragma once
// The player's wild-monster bases and the visited wild-monster yard: the base list the server
// reports (and the Ashdeep descent's), the tribe quests it raises, the visited yard's set-up
// (a bigger map, the delayed repair, a juice tribe's hatcheries) and the result windows of an
// attack on it.
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/TRIBES.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class WMBASE {
 public:
  WMBASE() = delete;

  // One wild-monster base of a list. The tribe points into the tribes' fixed tables.
  struct WildBaseRecord {
    int baseid = 0;
    const TRIBES::Tribe* tribe = nullptr;
    int level = 0;
    int destroyed = 0;
  };
  using Bases = std::vector<WildBaseRecord>;

  static constexpr std::int64_t _repairDelay = 7200;  // seconds from set-up to the repair
  static constexpr int kJuicePeriod = 3;              // the juice behaviour acts every third tick

  struct State {
    Bases bases, descentBases;
    bool descentMode = false;
    std::int64_t startTime = 0;
    bool repaired = false;  // false while the visited yard waits for its delayed repair
    int juiceTicks = 0;
    bool destroyed = false;
    int type = 0;  // the tribe kind of the wild-monster yard a world map is loading
    clips::LibraryClipPtr mc;
  };
  static State& state() { return GameContext::current().service<State>(); }

  static Bases& _bases() { return state().bases; }
  static Bases& _descentBases() { return state().descentBases; }
  static bool& _descentMode() { return state().descentMode; }
  static std::int64_t& _startTime() { return state().startTime; }
  static bool& _destroyed() { return state().destroyed; }
  static int& _type() { return state().type; }
  static clips::LibraryClipPtr& _mc() { return state().mc; }
  // The descent list in descent mode, else the player's bases.
  static Bases& activeBases() { return _descentMode() ? _descentBases() : _bases(); }

  // The load reply's "wmstatus" rows [base id, level, destroyed]; kept in other modes.
  static void Data(const value::Json& rows);
  // The descent loader's rows; the destroyed count is the descent level.
  static void DescentData(const value::Json& rows);
  // A load without "wmstatus".
  static void Clear();
  // The visited wild-monster yard, once its buildings stand.
  static void Setup();
  // Once a game second (and simulated second) in the wild-monster modes.
  static void Tick();
  static void CheckQuests();
  static int CheckDescentProgress();
  static void DestroyAllDescent();
  // One of the six growth steps of a visited yard's map side: 1.1 times, cut, then rounded
  // up to a multiple of 20.
  static int GrownMapSide(int side);

  // The result windows of an attack on a wild-monster yard.
  static void End();
  static void TownHallDestroyed();
  static void AttackFailed();
  static void ShowMapAgain();
};

}  // namespace qf
