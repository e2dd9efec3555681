#pragma once
// One conversation view of the mailbox, as far as the inbox and the map room's relocation
// need it so far: the thread it shows, the invitation's data (thread id, the inviter's yard,
// its coordinates and world, the migrate state) and the call that tells the mailbox to show
// it anew.
#include <memory>

#include "mailbox/model/ThreadData.hpp"
#include "platform/core/value.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

class Thread : public Sprite {
 public:
  // {"threadid", "baseID", "coords", "worldID", "migratestate"}
  value::Json data = value::Json::object();
  ThreadData::Ptr thread;
  int changes = 0;
  void Changed() {
    ++changes;
    if (thread) thread->Changed();
  }
  // Takes the thread to show.
  void Setup(const ThreadData::Ptr& t) {
    thread = t;
    data = value::Json{{"threadid", t->threadid}, {"baseID", t->baseID}, {"worldID", t->worldID}};
    if (t->coords) data["coords"] = value::Json::array({t->coords->x, t->coords->y});
    if (t->migratestate) data["migratestate"] = *t->migratestate;
  }
  // Lets go of what it listens to on the stage before it is dropped.
  void prepareForKill() {}
};

}  // namespace qf
