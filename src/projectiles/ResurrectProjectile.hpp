#pragma once
// The Rezghul's resurrecting shot: a slow ball of its own picture that circles as it flies,
// glows once and throws green sparks at whatever is near. The glow and the sparks are
// cosmetic: they draw from the cosmetic stream and change nothing in the battle.
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "pathing/Targeting.hpp"
#include "platform/fx/filters.hpp"
#include "platform/fx/tween.hpp"
#include "projectiles/Projectilev2.hpp"

namespace qf {

class ResurrectProjectile : public Projectilev2 {
 public:
  static constexpr const char* k_resurecctProjectile = "resurrectProjectile";
  static constexpr const char* k_projectileImageURL = "monsters/projectiles/rezghul_projectile.png";
  static constexpr int k_MAX_DISTANCE_TO_LIGHTNING_TARGET = 125;
  static constexpr double k_PROJECTILE_SPEED = 2;
  static constexpr double k_ORBIT_RADIUS = 10;
  static constexpr double k_ORBIT_SPEED = 0.05;
  static constexpr std::uint32_t k_SPARK_COLOUR = 0x00FF00;
  static constexpr double k_GLOW_PEAK = 0.8;
  static constexpr double k_GLOW_SECONDS = 1;

  ResurrectProjectile();
  ~ResurrectProjectile() override;

  std::unique_ptr<Projectilev2> makeSameKind() const override { return std::make_unique<ResurrectProjectile>(); }
  // The picture and speed given are ignored, and so are the extra arguments: the shot always
  // flies at its own speed with its own picture and no components.
  void setup(BitmapDataPtr picture, double x, double y, ITargetable* target, double speed, double damage = 0,
             IAttackable* source = nullptr, std::initializer_list<ComponentPtr> extra = {}) override;
  void render() override;
  void destroy() override;

  double orbitAngle() const { return m_orbitAngle; }
  const fx::GlowFilter& glow() const { return m_filter; }
  // Where the picture is drawn: the corner moved round its orbit.
  Point orbitPoint() const;

 protected:
  // The sheet record's frame, known before the sheet arrives.
  Point launchSize() const override;

 private:
  void spark(Point from);
  void startGlow();

  double m_orbitAngle = 0;
  fx::GlowFilter m_filter;
  double m_glowShown = -1;  // the glow opacity on the drawable; -1: none yet
  fx::TweenScope m_glowTweens;
  TargetsInRange m_near;  // reused by the sparks
};

}  // namespace qf
