/*
 * Adds no component of its own; its ranged attack is a single full-damage magma shot sent through
 * fireHoming.
 */
#include "monsters/creeps/ashdeep/Sabnox.hpp"

#include "monsters/creeps/KindSupport.hpp"

namespace qf {

Sabnox::Sabnox(const CreepArgs& args) : CreepBase(args) {}

ITargetable* Sabnox::rangedAttack(ITargetable* target) {
  // Used for both target types, unlike Teratorn, which fires at buildings from display height.
  const Point ground{x(), y()};
  return fireHoming(*this, target,
                    HomingShot{.fromAtBuilding = ground,
                               .fromAtMonster = ground,
                               .speedAtBuilding = 10,
                               .speedAtMonster = 10,
                               .damage = damage(),
                               .look = "magma"});
}

}  // namespace qf
