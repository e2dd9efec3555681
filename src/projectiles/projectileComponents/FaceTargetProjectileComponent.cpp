/*
 * On each tick, turns the shot's flight angle into a sheet column and has that frame drawn into
 * the shot's picture. Nothing happens while the projectile, animation, raster data or picture is
 * missing.
 */
#include "projectiles/projectileComponents/FaceTargetProjectileComponent.hpp"

#include <numbers>

#include "projectiles/Projectilev2.hpp"
#include "rendering/SPRITES.hpp"

namespace qf {

int FaceTargetProjectileComponent::frameFor(double angle, int totalFrames) {
  double degrees = angle * 180 / std::numbers::pi;
  // Brings negative angles into the positive range, so -90 becomes 270 and no negative column
  // results.
  if (degrees < 0) degrees += 360;
  return totalFrames > 0 ? static_cast<int>(degrees / totalFrames) : 0;
}

void FaceTargetProjectileComponent::tick(std::int32_t) {
  if (!m_projectile || !m_animation || !m_projectile->rasterData() || !m_projectile->picture()) return;
  const double angle = m_projectile->angleToTargetPoint();
  if (angle == 0) return;
  SPRITES::GetFrame(m_projectile->picture().get(), m_animation->spriteData.get(),
                    frameFor(angle, m_animation->totalFrames), 0);
}

}  // namespace qf
