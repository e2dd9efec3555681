#pragma once
// The monster baiter, as far as the clocks and the baiter building need it so far: its
// per-second step, the musk limit of the yard's baiter and whether a called raid runs.
#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class MONSTERBAITER {
 public:
  MONSTERBAITER() = delete;
  static constexpr int TYPE = 19;
  static void Tick() { CallTrace::note("MONSTERBAITER.Tick"); }
  struct State {
    bool scaredAway = false;
    value::Json data = value::Json::object();  // {queue, attackDir, musk}
    int muskLimit = 300;                       // until a baiter has been read
    int muskRate = 0;                          // refill per second; nothing reads it yet
    int attacking = 0;                         // 1 while a called raid runs
  };
  static State& state() { return GameContext::current().service<State>(); }
  static bool& _scaredAway() { return state().scaredAway; }
  static int& _muskLimit() { return state().muskLimit; }
  static int& _muskRate() { return state().muskRate; }
  static int& _attacking() { return state().attacking; }
  // The musk held, kept in the save object.
  static int _musk() {
    const value::Json& d = state().data;
    return d.is_object() && d.contains("musk") ? value::toInt32(value::toNumber(d["musk"])) : 0;
  }
  // With a baiter in the yard: the limit and the rate of its level from the live table's
  // record; a level the record does not list leaves both as they are.
  static void Update();
  // The musk becomes the limit.
  static void Fill();
  static value::Json Export() { return state().data; }
  // The scare-away panel's "scareAway" during a baiter attack: the attack is over.
  static void End();
};

}  // namespace qf
