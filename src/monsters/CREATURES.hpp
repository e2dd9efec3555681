#pragma once
// Registry of the yard's own monsters, as far as the hub needs it so far.
#include <vector>

#include "monsters/MonsterBase.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class CREATURES {
 public:
  CREATURES() = delete;
  struct State {
    std::vector<MonsterBase*> creatures;
    MonsterBase* guardian = nullptr;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static std::vector<MonsterBase*>& _creatures() { return state().creatures; }
  static MonsterBase*& _guardian() { return state().guardian; }
};

}  // namespace qf
