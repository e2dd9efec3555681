#pragma once
// The monster baiter: the player calls a raid of wild monsters onto the own yard. The musk
// limit of the baiter's level caps the raid (every monster costs its housing space), the
// window picks the monsters and the side, and a send counts 3-2-1 before they come through
// the scripted-raid service. The baiter is full again at the start of every game second.
#include <memory>
#include <string>
#include <vector>

#include "ai/WMATTACK.hpp"
#include "platform/core/value.hpp"
#include "platform/display/geometry.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class MONSTERBAITERPOPUP;

class MONSTERBAITER {
 public:
  MONSTERBAITER() = delete;
  static constexpr int TYPE = 19;
  static constexpr int kSides = 8;
  static constexpr int kAllSidesLevel = 3;  // below it only the four diagonal sides
  static constexpr double kSideDistance = 400;
  static constexpr int kCountdown = 4;  // game seconds from the send to the launch
  static constexpr int kBannerSize = 28;

  struct State {
    int musk = 0;
    int muskLimit = 300;  // until a baiter has been read
    int muskRate = 0;     // the record's refill figure; the baiter refills whole every second
    value::Json queue = value::Json::object();  // monster id -> count
    int attackDir = 0;
    Point attackPt{kSideDistance, 180};  // (distance, degrees) of the chosen side
    int attPrep = 0;
    int attacking = 0;  // 1 from the send until the raid ends or is scared away
    bool scaredAway = false;
    std::vector<SpawnGroup> currentAttackers;
    std::shared_ptr<MONSTERBAITERPOPUP> mc;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static int& _musk() { return state().musk; }
  static int& _muskLimit() { return state().muskLimit; }
  static int& _muskRate() { return state().muskRate; }
  static value::Json& _queue() { return state().queue; }
  static int& _attackDir() { return state().attackDir; }
  static Point& _attackPt() { return state().attackPt; }
  static int& _attPrep() { return state().attPrep; }
  static int& _attacking() { return state().attacking; }
  static bool& _scaredAway() { return state().scaredAway; }
  static std::vector<SpawnGroup>& _currentAttackers() { return state().currentAttackers; }
  static std::shared_ptr<MONSTERBAITERPOPUP>& _mc() { return state().mc; }

  // The (distance, degrees) of side 0 to 7.
  static Point SidePoint(int index);
  // How many sides a baiter of the level offers.
  static int SidesAt(int level) { return level >= kAllSidesLevel ? kSides : kSides / 2; }
  // The yard's baiter level, 0 without a finished baiter.
  static int Level();

  // The load reply's "monsterbaiter" object: the queue (an old "C100" count moved to "C12"),
  // the side and the musk; a saved 0 keeps the value held.
  static void Setup(const value::Json& saved);
  static value::Json Export();
  // With a baiter in the yard: the limit and the rate of its level from the live table's
  // record; an unknown record leaves both, a level without an entry gives a limit of 0.
  static void Update();
  // The musk becomes the limit.
  static void Fill();
  // One monster's musk: its housing space at the player's level of it.
  static int UnitCost(const std::string& id);
  // The musk a queue takes.
  static int Cost(const value::Json& queue);
  static int Cost() { return Cost(_queue()); }
  // A called raid or any raid on the own yard is under way: no send now.
  static bool RaidRunning();
  // Once a game second: refill, refresh the window, count down and launch.
  static void Tick();
  static void Show();
  static void Hide();
  // The send, after the window has taken the cost off the musk.
  static void PrepAttack();
  // The scare-away: the called monsters retreat.
  static void End();
  // The yard is torn down: a countdown or a called raid goes with it, or no send would be
  // allowed (and no map opened) again until the next called raid's end.
  static void YardCleared();

 private:
  static void Launch();
};

}  // namespace qf
