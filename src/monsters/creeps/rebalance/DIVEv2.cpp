/*
 * Switches to rockets at construction when the power-up level is above 0, setting mode, range,
 * sprite and pool together; rangedAttack then fires pairs through shoot. At level 0 the early
 * return skips that setup, and rangedAttack answers null.
 */
#include "monsters/creeps/rebalance/DIVEv2.hpp"

#include <cmath>
#include <memory>

#include "monsters/components/abilities/DIVERockets.hpp"
#include "platform/core/random.hpp"
#include "projectiles/projectileComponents/FaceTargetProjectileComponent.hpp"
#include "rendering/SPRITES.hpp"
#include "rendering/SpriteSheetAnimation.hpp"
#include "shell/SOUNDS.hpp"

namespace qf {

namespace {

std::shared_ptr<SpriteData> rocketSheet() {
  auto& table = SPRITES::_sprites();
  // A missing sprite is answered with null, and the lookup adds no entry to the table.
  auto it = table.find(DIVEv2::k_ROCKET_SPRITE);
  return it != table.end() ? it->second : nullptr;
}

}  // namespace

DIVEv2::DIVEv2(const CreepArgs& args) : ShootingCreep(args) {
  if (powerUpLevel() <= 0) return;
  rocketMode_ = true;
  targetMode = 1;
  setRange(DIVERockets::rangeAt(powerUpLevel()));
  SPRITES::SetupSprite(k_ROCKET_SPRITE);
  makeProjectilePool(4);
}

ITargetable* DIVEv2::rangedAttack(ITargetable* target) {
  if (!rocketMode_) return nullptr;
  // One turning picture for the pair.
  std::shared_ptr<SpriteSheetAnimation> look;
  // Without a sheet the rockets are still fired, with a null picture and no turning component.
  if (std::shared_ptr<SpriteData> sheet = rocketSheet()) look = std::make_shared<SpriteSheetAnimation>(sheet, k_ROCKET_FRAMES);
  const BitmapDataPtr picture = look ? look->canvas() : nullptr;
  Random& random = simulationRandom();
  ITargetable* shot = nullptr;
  for (int i = 0; i < 2; ++i) {
    // From its logical position, a little apart for each rocket.
    const double fromX = _tmpPoint->x + random.rangeReal(-k_ROCKET_SPREAD, k_ROCKET_SPREAD);
    const double fromY = _tmpPoint->y + random.rangeReal(-k_ROCKET_SPREAD, k_ROCKET_SPREAD);
    // The half is not truncated as in DIVE: damage of 25 passes 12.5 for each rocket.
    Projectilev2* rocket = shoot(target, picture, fromX, fromY, k_ROCKET_SPEED, damage() / 2);
    if (rocket && look) rocket->addComponent(std::make_shared<FaceTargetProjectileComponent>(rocket, look));
    // Overwritten on each pass, so the answer is null if the second shoot gives none, even when
    // the first rocket flew.
    shot = rocket;
  }
  return shot;
}

void DIVEv2::deathSplat() { SOUNDS::Play("monsterlanddive"); }

}  // namespace qf
