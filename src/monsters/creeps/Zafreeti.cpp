/*
 * Gives CreepBase its own canvas size, sets attack flags and the big shadow sprite, and fires at
 * _targetCreep whatever target rangedAttack is handed.
 */
#include "monsters/creeps/Zafreeti.hpp"

#include "monsters/creeps/KindSupport.hpp"
#include "pathing/Targeting.hpp"
#include "rendering/SPRITES.hpp"

namespace qf {

Zafreeti::Zafreeti(const CreepArgs& args) : CreepBase(args, CanvasSize{kCanvasWidth, kCanvasHeight}) {
  setAttackFlags(Targeting::getOldStyleTargets(1));
  SPRITES::SetupSprite("bigshadow");
}

ITargetable* Zafreeti::rangedAttack(ITargetable* /*target*/) { return fireAtTargetCreep(*this); }

}  // namespace qf
