#pragma once
// The arena of the loaded yard: shots, the kinds' projectile pools and whatever else lives
// for one battle are made here and freed together at the next yard load (after the monsters
// are released, so nothing freed here is reached by a monster's destructor).
#include "platform/core/ObjectPool.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class YardArena {
 public:
  YardArena() = delete;
  static ObjectArena& instance() { return GameContext::current().service<Holder>().arena; }

 private:
  struct Holder {
    ObjectArena arena;
  };
};

}  // namespace qf
