#pragma once
// Registry of the attacking monsters, as far as the hub needs it so far.
#include <vector>

#include "monsters/MonsterBase.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class CREEPS {
 public:
  CREEPS() = delete;
  struct State {
    std::vector<MonsterBase*> creeps;
    MonsterBase* guardian = nullptr;
    int creepCount = 0;
    std::vector<bool> flungGuardian;  // per champion slot: flung in this attack
  };
  static State& state() { return GameContext::current().service<State>(); }
  static std::vector<MonsterBase*>& _creeps() { return state().creeps; }
  static MonsterBase*& _guardian() { return state().guardian; }
  // The attacking monsters alive in the yard.
  static int& _creepCount() { return state().creepCount; }
  static std::vector<bool>& _flungGuardian() { return state().flungGuardian; }
  // One simulation step of every attacking monster.
  static void Tick() { CallTrace::note("CREEPS.Tick"); }
  // Forgets the attacking monsters (the yard teardown).
  static void Clear() {
    state().creeps.clear();
    state().guardian = nullptr;
    state().creepCount = 0;
  }
};

}  // namespace qf
