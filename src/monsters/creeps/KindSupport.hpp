#pragma once
// What several monster kinds share: the flags their blasts hit with, and the homing shot of
// a ranged kind, one look at buildings and at monsters alike.
#include <cstdint>
#include <string>

#include "platform/display/geometry.hpp"

namespace qf {

class CreepBase;
class ITargetable;
class MonsterBase;

// Buildings and ground monsters of the other side.
std::int32_t blastFlags(const MonsterBase& m);

// One homing shot: where it starts and how fast it flies when aimed at a building and when
// aimed at a monster, what it carries and how it looks.
struct HomingShot {
  Point fromAtBuilding, fromAtMonster;
  double speedAtBuilding = 10, speedAtMonster = 10;
  double damage = 0;
  std::string look;
};

// Fires the shot at a building (which it follows) or at a monster (target kind 1); answers
// the shot, or none for a target that is neither.
ITargetable* fireHoming(MonsterBase& source, ITargetable* target, const HomingShot& shot);

// The flying healers' shot: at the healer's own target monster whatever it was handed, with
// its blow sound; none without a target monster.
ITargetable* fireAtTargetCreep(CreepBase& healer);

}  // namespace qf
