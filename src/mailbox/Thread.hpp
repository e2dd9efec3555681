#pragma once
// One conversation view of the mailbox, as far as the map room's relocation needs it: the
// invitation's data (thread id, the inviter's yard, its coordinates and world, the migrate
// state) and the call that tells the mailbox to show it anew.
#include "platform/core/value.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

class Thread : public Sprite {
 public:
  // {"threadid", "baseID", "coords", "worldID", "migratestate"}
  value::Json data = value::Json::object();
  int changes = 0;
  void Changed() { ++changes; }
};

}  // namespace qf
