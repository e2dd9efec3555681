#pragma once
// A yard that can attack from the neighbour map: a working flinger and one housed monster.
#include <memory>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "yard/BASE.hpp"

namespace qf::test {

inline BFOUNDATION& readyToAttack() {
  CREATURELOCKER::Setup();
  GLOBAL::player() = std::make_shared<Player>();
  GLOBAL::player()->addMonster("C1");
  BFOUNDATION& flinger = BASE::adopt(createBuilding(5));  // the flinger
  flinger._canFunction = true;
  GLOBAL::_bFlinger() = &flinger;
  return flinger;
}

}  // namespace qf::test
