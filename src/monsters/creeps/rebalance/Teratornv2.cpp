/*
 * Throws fireballs that carry a burn worth a tenth of the creep's damage at the moment of the
 * shot. Once the power-up level is above zero, a glaive component limited to building targets goes
 * in ahead of the burn.
 */
#include "monsters/creeps/rebalance/Teratornv2.hpp"

#include <cmath>
#include <memory>

#include "pathing/Targeting.hpp"
#include "projectiles/ProjectileUtils.hpp"
#include "projectiles/projectileComponents/GlaiveProjectileComponent.hpp"
#include "projectiles/projectileComponents/SetFireProjectileComponent.hpp"
#include "rendering/SPRITES.hpp"

namespace qf {

namespace {

constexpr std::uint32_t kGlaiveTargets = 3, kGlaiveRange = 100;

// A tenth of the damage, as a burn: a whole, non-negative number.
std::uint32_t burnOf(double damage) {
  // Damage 57 gives 5.7, cut to 5. Anything below 10 gives 0, and a negative damage is caught
  // before the cast, where it would not fit an unsigned number.
  const double tenth = std::trunc(damage / 10);
  return tenth > 0 ? static_cast<std::uint32_t>(tenth) : 0;
}

}  // namespace

Teratornv2::Teratornv2(const CreepArgs& args) : ShootingCreep(args) {
  SPRITES::SetupSprite("shadow");
  makeProjectilePool(5);
}

ITargetable* Teratornv2::rangedAttack(ITargetable* target) {
  const ComponentPtr fire = std::make_shared<SetFireProjectileComponent>(burnOf(damage()));
  const BitmapDataPtr picture = ProjectileUtils::getFireballBitmapData();
  if (powerUpLevel() > 0)
    return shoot(target, picture, x(), shotY(), ProjectileUtils::k_fireballSpeed, damage(),
                 {std::make_shared<GlaiveProjectileComponent>(kGlaiveTargets, kGlaiveRange,
                                                              Targeting::k_TARGETS_BUILDINGS),
                  fire});
  return shoot(target, picture, x(), shotY(), ProjectileUtils::k_fireballSpeed, damage(), {fire});
}

}  // namespace qf
