/*
 * Sets up the shadow sprite, adds a glaves component built from a non-zero power-up level, and
 * sends its ranged attacks through fireHoming.
 */
#include "monsters/creeps/Teratorn.hpp"

#include <memory>

#include "monsters/components/abilities/GlavesOnAttack.hpp"
#include "monsters/creeps/KindSupport.hpp"
#include "rendering/SPRITES.hpp"

namespace qf {

Teratorn::Teratorn(const CreepArgs& args) : CreepBase(args) {
  SPRITES::SetupSprite("shadow");
  if (const int level = powerUpLevel(); level != 0)
    addComponent(std::make_shared<GlavesOnAttack>(static_cast<unsigned>(level)));
}

ITargetable* Teratorn::rangedAttack(ITargetable* target) {
  // The target's type selects one start and speed: display height at 6 for a building, y() at 10
  // for a monster.
  return fireHoming(*this, target,
                    HomingShot{.fromAtBuilding = {x(), getDisplayY()},
                               .fromAtMonster = {x(), y()},
                               .speedAtBuilding = 6,
                               .speedAtMonster = 10,
                               .damage = damage(),
                               .look = "magma"});
}

}  // namespace qf
