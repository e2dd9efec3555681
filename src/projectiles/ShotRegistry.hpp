#pragma once
// The bookkeeping both shot families share: shots filed by rising id, a pass over them that
// tolerates removals and launches from inside a shot's step, and the pool of spent shots.
// Shots are made in the yard's arena; once it is cleared (the yard load) the registry
// forgets whatever it still listed without touching it. Nothing here allocates once the
// lists have grown to the battle's size.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "pathing/Targeting.hpp"
#include "platform/core/ObjectPool.hpp"
#include "shell/YardArena.hpp"

namespace qf {

template <class Shot>
class ShotRegistry {
 public:
  // Room for a battle's shots in flight made at once, so a busy moment files them without growing.
  ShotRegistry() : pool(YardArena::instance(), 0), arenaEpoch_(YardArena::instance().epoch()) {
    filed_.reserve(Targeting::kCrowdRoom);
    pool.reserveReady(Targeting::kCrowdRoom);
  }

  ObjectPool<Shot> pool;
  std::int32_t nextId = 0;
  std::int32_t count = 0;
  TargetsInRange found;  // scratch list of the splash queries

  Shot* get(std::int32_t id) {
    sync();
    auto it = std::lower_bound(filed_.begin(), filed_.end(), id,
                               [](const Filed& f, std::int32_t key) { return f.id < key; });
    return it != filed_.end() && it->id == id ? it->shot : nullptr;
  }
  // Files the shot under the next id.
  void file(Shot* shot) {
    sync();
    shot->_id = nextId;
    filed_.push_back({nextId, shot});
    ++nextId;
    ++count;
  }
  // Takes the shot out of the registry; none when the id is not filed.
  Shot* unfile(std::int32_t id) {
    sync();
    auto it = std::lower_bound(filed_.begin(), filed_.end(), id,
                               [](const Filed& f, std::int32_t key) { return f.id < key; });
    if (it == filed_.end() || it->id != id || !it->shot) return nullptr;
    Shot* shot = it->shot;
    it->shot = nullptr;
    holes_ = true;
    --count;
    if (passes_ == 0) compact();
    return shot;
  }
  // Visits the shots filed when the pass begins; one removed meanwhile is skipped, one
  // launched meanwhile waits for the next pass.
  template <class Visit>
  void pass(Visit&& visit) {
    sync();
    ++passes_;
    const std::size_t end = filed_.size();
    for (std::size_t i = 0; i < end && i < filed_.size(); ++i)
      if (Shot* shot = filed_[i].shot) visit(*shot);
    --passes_;
    if (passes_ == 0) compact();
  }
  // Hands every filed shot to `detach` and empties the registry; ids and count restart.
  template <class Detach>
  void clear(Detach&& detach) {
    sync();
    for (Filed& f : filed_)
      if (Shot* shot = std::exchange(f.shot, nullptr)) detach(*shot);
    holes_ = true;
    if (passes_ == 0) compact();
    nextId = 0;
    count = 0;
  }

 private:
  struct Filed {
    std::int32_t id;
    Shot* shot;
  };
  // The arena was cleared behind the registry's back: every listed shot is gone.
  void sync() {
    const std::uint64_t epoch = YardArena::instance().epoch();
    if (epoch == arenaEpoch_) return;
    arenaEpoch_ = epoch;
    for (Filed& f : filed_) f.shot = nullptr;
    holes_ = true;
    count = 0;
    if (passes_ == 0) compact();
  }
  void compact() {
    if (!holes_) return;
    filed_.erase(std::remove_if(filed_.begin(), filed_.end(), [](const Filed& f) { return !f.shot; }), filed_.end());
    holes_ = false;
  }

  std::vector<Filed> filed_;
  int passes_ = 0;
  bool holes_ = false;
  std::uint64_t arenaEpoch_ = 0;
};

}  // namespace qf
