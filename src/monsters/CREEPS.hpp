#pragma once
// Registry of the attacking monsters, as far as the hub needs it so far.
#include <string>
#include <vector>

#include "monsters/MonsterBase.hpp"
#include "platform/display/geometry.hpp"
#include "platform/display/sprite.hpp"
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
    // Monsters asked for through Spawn, oldest first (stand-in until the monsters are built).
    struct Spawned {
      std::string id, behaviour;
      SpritePtr layer;
      Point position;
      double direction = 0, factor = 1;
    };
    std::vector<Spawned> spawned;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static std::vector<MonsterBase*>& _creeps() { return state().creeps; }
  static MonsterBase*& _guardian() { return state().guardian; }
  // The attacking monsters alive in the yard.
  static int& _creepCount() { return state().creepCount; }
  static std::vector<bool>& _flungGuardian() { return state().flungGuardian; }
  // An attacking monster of the id ("C" and a number) on the layer, with the behaviour, at the
  // position, facing the direction in degrees, its health and damage times the factor; counted
  // as on the yard. Stand-in: the monster is recorded, not made.
  static void Spawn(const std::string& id, const SpritePtr& layer, const std::string& behaviour,
                    const Point& position, double direction, double factor) {
    state().spawned.push_back({id, behaviour, layer, position, direction, factor});
    ++state().creepCount;
  }
  // One simulation step of every attacking monster.
  static void Tick() { CallTrace::note("CREEPS.Tick"); }
  // Forgets the attacking monsters (the yard teardown).
  static void Clear() {
    state().creeps.clear();
    state().guardian = nullptr;
    state().creepCount = 0;
    state().spawned.clear();
  }
};

}  // namespace qf
