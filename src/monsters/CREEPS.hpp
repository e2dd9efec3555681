#pragma once
// Registry of the attacking monsters, as far as the hub needs it so far.
#include <vector>

#include "monsters/MonsterBase.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class CREEPS {
 public:
  CREEPS() = delete;
  struct State {
    std::vector<MonsterBase*> creeps;
    MonsterBase* guardian = nullptr;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static std::vector<MonsterBase*>& _creeps() { return state().creeps; }
  static MonsterBase*& _guardian() { return state().guardian; }
};

}  // namespace qf
