#pragma once
// The invasion event, as far as the scare-away panel needs it so far: giving up the running
// wave. Stand-in until the event is built.
#include "ai/WMATTACK.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class MonsterInvasion {
 public:
  MonsterInvasion() = delete;
  // The panel's "scareAway" in its surrender form: the wave retreats and the raid ends.
  static void Surrender() {
    CallTrace::note("MonsterInvasion.Surrender");
    WMATTACK::_inProgress() = false;
  }
};

}  // namespace qf
