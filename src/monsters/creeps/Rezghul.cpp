/*
 * Builds a shooter with its own shadow bitmap, a small projectile pool and a resurrect ability
 * tuned from the CREATURES table. The constructor prepares sprites, shadow and pool before adding
 * the ability; getNextSprite redraws shadow and body; die drops the pool, after which rangedAttack
 * answers null.
 */
#include "monsters/creeps/Rezghul.hpp"

#include <cmath>
#include <memory>
#include <optional>

#include "monsters/CREATURES.hpp"
#include "monsters/components/abilities/RezghulResurrectAttack.hpp"
#include "monsters/components/abilities/Zombiefy.hpp"
#include "pathing/Targeting.hpp"
#include "platform/core/value.hpp"
#include "projectiles/ProjectileUtils.hpp"
#include "projectiles/Projectilev2.hpp"
#include "projectiles/ResurrectProjectile.hpp"
#include "rendering/CreepSkinManager.hpp"
#include "rendering/MAP.hpp"
#include "rendering/SPRITES.hpp"
#include "shell/YardArena.hpp"

namespace qf {

namespace {

constexpr int kShadowWidth = 52, kShadowHeight = 50;
constexpr double kShadowX = -21, kShadowY = -25;
constexpr unsigned kResurrectRange = 300, kResurrectRadius = 50;

}  // namespace

Rezghul::Rezghul(const CreepArgs& args) : CreepBase(args) {
  SPRITES::SetupSprite("resurrectProjectile");
  SPRITES::SetupSprite("shadow");
  // The display object and the raster data are both given this bitmap, and getNextSprite draws
  // into it.
  _shadow = std::make_shared<BitmapData>(kShadowWidth, kShadowHeight, true, 0);
  auto shadow = std::make_shared<Bitmap>(_shadow);
  shadow->setX(kShadowX);
  shadow->setY(kShadowY);
  _shadowMC = shadow;
  _shadowData = RasterData::create(_shadow, _shadowPt, MAP::DEPTH_SHADOW);
  m_projectilePool = std::make_unique<ObjectPool<Projectilev2>>(YardArena::instance(), k_projectilePoolSize);

  const auto stat = [&](const char* key) { return CREATURES::GetProperty(_creatureID, key, args.level, _friendly); };
  // A multiplier the table cannot answer (no academy level) changes nothing.
  const auto multiplier = [&](const char* key) {
    const double v = stat(key);
    return std::isfinite(v) ? v : 1.0;
  };
  // The order is speed, health, damage. All three are doubles, so swapping them would still
  // compile.
  auto zombie = std::make_shared<Zombiefy>(multiplier(k_ZOMBIE_SPEED_MULTIPLIER), multiplier(k_ZOMBIE_HEALTH_MULTIPLIER),
                                           multiplier(k_ZOMBIE_DAMAGE_MULTIPLIER));
  addComponent(std::make_shared<RezghulResurrectAttack>(
      kResurrectRange, value::toInt32(stat(k_RESSURECT_COOLDOWN)),
      Targeting::getFriendlyFlag(*this) | Targeting::k_TARGETS_GROUND, kResurrectRadius,
      std::make_shared<ResurrectProjectile>(), zombie));
}

// Defined here, where Projectilev2 is complete; the header only forward-declares it, and
// destroying the pool may need the full type.
Rezghul::~Rezghul() = default;

ITargetable* Rezghul::rangedAttack(ITargetable* target) {
  // The pool is gone after die, so a later call fires nothing.
  if (!m_projectilePool) return nullptr;
  Projectilev2* shot = Projectilev2::lendFrom(*m_projectilePool);
  shot->setup(ProjectileUtils::getDudadballBitmapData(), x(), getDisplayY(), target, k_projectileSpeed, -damage(), this);
  return shot;
}

void Rezghul::getNextSprite() {
  static const std::string kShadow = "shadow", kMoving = "moving", kIdle = "idle";
  spriteAction = _atTarget ? kIdle : kMoving;
  if (_shadow) SPRITES::GetSprite(_shadow.get(), kShadow, kShadow, 0);
  std::optional<std::string> skin;
  // An empty override is passed on as no skin at all, not as an empty skin name.
  if (!_currentSkinOverride.empty()) skin = _currentSkinOverride;
  _lastFrame = CreepSkinManager::instance().GetSprite(_graphic.get(), _creatureID, spriteAction, m_rotation,
                                                      _frameNumber, _lastFrame, skin);
}

void Rezghul::die() {
  // The base death runs while the pool still exists, and release comes before the pool is
  // destroyed. On a second call the null check skips release.
  CreepBase::die();
  if (m_projectilePool) m_projectilePool->release();
  m_projectilePool.reset();
}

}  // namespace qf
