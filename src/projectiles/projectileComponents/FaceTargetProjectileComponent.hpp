#pragma once
// Turns the projectile's picture toward where it flies: the frame of a direction sheet for
// the angle of the last step.
#include <cstdint>
#include <memory>

#include "projectiles/projectileComponents/ProjectileComponent.hpp"
#include "rendering/SpriteSheetAnimation.hpp"

namespace qf {

class Projectilev2;

class FaceTargetProjectileComponent : public ProjectileComponent {
 public:
  // The projectile holds the component, so it outlives the component's use of it.
  FaceTargetProjectileComponent(Projectilev2* projectile, SpriteSheetAnimationPtr animation)
      : m_projectile(projectile), m_animation(std::move(animation)) {}
  void tick(std::int32_t n = 1) override;
  // The sheet column shown for a flight angle in radians.
  static int frameFor(double angle, int totalFrames);

 private:
  Projectilev2* m_projectile;
  SpriteSheetAnimationPtr m_animation;
};

}  // namespace qf
