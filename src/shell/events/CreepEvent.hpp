#pragma once
// A monster was created and registered, dispatched on the game-wide dispatcher.
// The monster is only borrowed for the dispatch.
#include <string_view>

#include "shell/events/GameEvent.hpp"

namespace qf {

class MonsterBase;

class CreepEvent : public GameEvent {
 public:
  // An attacking monster or champion.
  static constexpr std::string_view ATTACKING_MONSTER_SPAWNED = "attackingCreepSpawned";
  // A defending monster of the own yard.
  static constexpr std::string_view DEFENDING_CREEP_SPAWNED = "defendingCreepSpawned";

  CreepEvent(std::string_view type, MonsterBase* creep) : GameEvent(type), creep_(creep) {}
  MonsterBase* creep() const { return creep_; }
  // A kept event sent again for another monster, sparing its type text a copy each time.
  void resend(MonsterBase* creep) { creep_ = creep; }

 private:
  MonsterBase* creep_;
};

}  // namespace qf
