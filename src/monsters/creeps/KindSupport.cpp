/*
 * Shared helpers that choose what a blast may hit and launch homing fireballs for the monster
 * kinds. Both firing functions hand back what FIREBALLS spawned, or null when there is nothing to
 * shoot at.
 */
#include "monsters/creeps/KindSupport.hpp"

#include "buildings/BFOUNDATION.hpp"
#include "monsters/CreepBase.hpp"
#include "monsters/MonsterBase.hpp"
#include "pathing/Targeting.hpp"
#include "platform/core/value.hpp"
#include "projectiles/FIREBALLS.hpp"

namespace qf {

namespace {

constexpr double kHealSpeed = 25;

}  // namespace

std::int32_t blastFlags(const MonsterBase& m) {
  return Targeting::k_TARGETS_BUILDINGS | Targeting::k_TARGETS_GROUND | Targeting::getEnemyFlag(m);
}

ITargetable* fireHoming(MonsterBase& source, ITargetable* target, const HomingShot& shot) {
  // The target's runtime type picks the launch. A null target fails both casts and falls through
  // to the null answer.
  if (auto* building = dynamic_cast<BFOUNDATION*>(target))
    return FIREBALLS::Spawn(shot.fromAtBuilding, building->_position, building, shot.speedAtBuilding,
                            value::toInt32(shot.damage), 0, 0, shot.look, &source);
  if (auto* creep = dynamic_cast<MonsterBase*>(target))
    return FIREBALLS::Spawn2(shot.fromAtMonster, Point{creep->x(), creep->y()}, creep, shot.speedAtMonster,
                             value::toInt32(shot.damage), 0, shot.look, FIREBALL::k_TARGET_CREEP, &source);
  return nullptr;
}

ITargetable* fireAtTargetCreep(CreepBase& healer) {
  MonsterBase* creep = healer._targetCreep.get();
  // Checked before the sound, so a healer without a target stays silent.
  if (!creep) return nullptr;
  healer.playHitSound();
  // No sign is changed here: the shot carries damage() as the healer reports it.
  return FIREBALLS::Spawn2(Point{healer.x(), healer.getDisplayY()}, Point{creep->x(), creep->y()}, creep, kHealSpeed,
                           value::toInt32(healer.damage()), 0, FIREBALL::TYPE_FIREBALL, FIREBALL::k_TARGET_CREEP,
                           &healer);
}

}  // namespace qf
