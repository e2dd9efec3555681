#pragma once
// The owner of every monster made in the loaded yard. The registries only list monsters;
// one they drop stays here (reading health 0 once cleared) so that target lists, waypoints
// and shots that still refer to it stay valid until the next yard load releases the lot.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "monsters/MonsterBase.hpp"
#include "platform/core/kept_blocks.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class MonsterArena {
 public:
  static MonsterArena& instance() { return GameContext::current().service<MonsterArena>(); }

  // Takes the monster over; it lives until the next yard load.
  template <class T>
  T* adopt(std::unique_ptr<T> monster) {
    T* raw = monster.get();
    if (!raw) return raw;
    // Outside a kept drawing the list grows early, so the slots kept stay free for one.
    if (!kept::drawing() && monsters_.size() + 1 + kept_ > monsters_.capacity())
      monsters_.reserve(std::max(monsters_.capacity() * 2, monsters_.size() + 1 + kept_));
    monsters_.push_back(std::move(monster));
    return raw;
  }
  // The yard load: releases every monster, so handles to them read none from here on.
  void NewYard();
  std::size_t size() const { return monsters_.size(); }
  // Slots for `more` monsters beyond those held, so adopting them mid-battle (in a kept
  // drawing) takes no heap; monsters adopted otherwise leave them free.
  void keepRoom(std::size_t more) {
    kept_ = more;
    monsters_.reserve(monsters_.size() + more);
  }

 private:
  std::vector<std::unique_ptr<MonsterBase>> monsters_;
  std::size_t kept_ = 0;
};

}  // namespace qf
