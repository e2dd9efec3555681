/*
 * Takes its attack flags from old-style target mode 1 and ignores the target handed to
 * rangedAttack, firing at _targetCreep instead.
 */
#include "monsters/creeps/Vorg.hpp"

#include "monsters/creeps/KindSupport.hpp"
#include "pathing/Targeting.hpp"
#include "rendering/SPRITES.hpp"

namespace qf {

Vorg::Vorg(const CreepArgs& args) : CreepBase(args) {
  setAttackFlags(Targeting::getOldStyleTargets(1));
  SPRITES::SetupSprite("shadow");
}

ITargetable* Vorg::rangedAttack(ITargetable* /*target*/) { return fireAtTargetCreep(*this); }

}  // namespace qf
