// The projectile towers: the cannon, the sniper, the Ashdeep cannon and the magma tower. The
// tower base decides when and at whom; each kind here launches its one shot.
#include <cmath>
#include <string>

#include "buildings/BuildingClasses.hpp"
#include "catalogue/building_props.hpp"
#include "pathing/Targeting.hpp"
#include "platform/core/random.hpp"
#include "projectiles/FIREBALL.hpp"
#include "projectiles/FIREBALLS.hpp"
#include "projectiles/PROJECTILES.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// A tower's footprint, path costs, type and muzzle height.
void shapeProjectileTower(BTOWER& t, int type, int top) {
  t._type = type;
  t._top = top;
  t._footprint = {Rect{0, 0, 70, 70}};
  t._gridCost = squareGridCost(70);
}

// The cannons' shell: its splash hits ground monsters within the radius, invisible ones too.
void launchCannonShell(BTOWER& t, IAttackable* target) {
  PROJECTILES::Spawn(t.muzzle(), {target->x(), target->y()}, target, t._speed, t.shotDamage(), false, t._splash,
                     Targeting::getOldStyleTargets(-1));
}

}  // namespace

// --- the cannon ---

BUILDING20::BUILDING20() { shapeProjectileTower(*this, TYPE, -4); }

void BUILDING20::Fire(IAttackable* target) {
  BTOWER::Fire(target);
  if (shotSoundAndJar("splash1")) return;
  launchCannonShell(*this, target);
}

// --- the sniper ---

BUILDING21::BUILDING21() { shapeProjectileTower(*this, 21, BASE::isAshdeepMainYardOrOutpost() ? -60 : -30); }

void BUILDING21::TickAttack() {
  BTOWER::TickAttack();
  Rotate();
}

void BUILDING21::AnimFrame(bool) { drawTurretFrame(); }

void BUILDING21::Fire(IAttackable* target) {
  BTOWER::Fire(target);
  if (shotSoundAndJar(BASE::isAshdeepMainYardOrOutpost() ? "isniper" : "snipe1")) return;
  // No splash flags: with no splash the shell hits its target alone.
  PROJECTILES::Spawn(muzzle(), {target->x(), target->y()}, target, _speed, shotDamage(), false, _splash);
}

// --- the Ashdeep cannon ---

ASHDEEP_CANNON_TOWER::ASHDEEP_CANNON_TOWER() { shapeProjectileTower(*this, TYPE, -25); }

void ASHDEEP_CANNON_TOWER::TickAttack() {
  BTOWER::TickAttack();
  Rotate();
}

void ASHDEEP_CANNON_TOWER::AnimFrame(bool) { drawTurretFrame(); }

void ASHDEEP_CANNON_TOWER::Fire(IAttackable* target) {
  BTOWER::Fire(target);
  SOUNDS::Play("icannon");
  launchCannonShell(*this, target);
}

// --- the magma tower ---

ASHDEEP_MAGMA_TOWER::ASHDEEP_MAGMA_TOWER() { shapeProjectileTower(*this, ID, -30); }

void ASHDEEP_MAGMA_TOWER::TickAttack() {
  BTOWER::TickAttack();
  Rotate();
}

void ASHDEEP_MAGMA_TOWER::AnimFrame(bool) { drawTurretFrame(); }

void ASHDEEP_MAGMA_TOWER::Fire(IAttackable* target) {
  BTOWER::Fire(target);
  SOUNDS::Play(cosmeticRandom().nextDouble() * 2 <= 1 ? "magma1" : "magma2");
  if (FIREBALL* shot = FIREBALLS::Spawn2(muzzle(), {target->x(), target->y()}, target, _speed, shotDamage(), _splash,
                                         _projectileType, FIREBALL::k_TARGET_CREEP, this))
    _projectile = shot->_id;
}

void ASHDEEP_MAGMA_TOWER::Setup(const Json& record) {
  Json own = record;
  own["t"] = ID;
  BTOWER::Setup(own);
  Props();
}

void ASHDEEP_MAGMA_TOWER::Description() {
  BTOWER::Description();
  const int level = static_cast<int>(_lvl.Get());
  _upgradeDescription = increaseLines(level);
  const int levels = _buildingProps ? _buildingProps->levelCount() : 0;
  if (level < 1 || level >= levels) return;
  constexpr int kTargetLevels = static_cast<int>(sizeof(_targetArray) / sizeof(_targetArray[0]));
  if (level >= 2 && level < kTargetLevels)
    _upgradeDescription += KEYS::Get("building_sfpsincrease",
                                     Json{{"v1", _targetArray[level - 1]}, {"v2", _targetArray[level]}}) + "<br>";
}

}  // namespace qf
