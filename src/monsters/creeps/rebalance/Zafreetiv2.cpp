/*
 * Sends heal balls from a pool of three, each with one of two sounds, and gives a creep that is
 * powered up at construction an extra component for its death.
 */
#include "monsters/creeps/rebalance/Zafreetiv2.hpp"

#include <memory>

#include "monsters/components/abilities/AOEHealOnDeath.hpp"
#include "pathing/Targeting.hpp"
#include "platform/core/random.hpp"
#include "projectiles/ProjectileUtils.hpp"
#include "rendering/SPRITES.hpp"
#include "shell/SOUNDS.hpp"

namespace qf {

Zafreetiv2::Zafreetiv2(const CreepArgs& args) : ShootingCreep(args, CanvasSize{kCanvasWidth, kCanvasHeight}) {
  setAttackFlags(Targeting::getOldStyleTargets(1));
  SPRITES::SetupSprite("bigshadow");
  makeProjectilePool(3);
  // Checked only here, so a later power-up does not add the component through this class.
  if (poweredUp()) addComponent(std::make_shared<AOEHealOnDeath>());
}

ITargetable* Zafreetiv2::rangedAttack(ITargetable* target) {
  Random& random = cosmeticRandom();
  // An even chance picks the sound. Both draws are cosmetic and leave the simulation's stream
  // alone.
  SOUNDS::Play(random.nextDouble() < 0.5 ? "hit3" : "hit4", random.rangeReal(0.1, 0.2));
  return shoot(target, ProjectileUtils::getHealballBitmapData(), x(), shotY(), ProjectileUtils::k_healballSpeed,
               damage());
}

}  // namespace qf
