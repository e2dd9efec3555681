#include "projectiles/PROJECTILE.hpp"

#include "pathing/Targeting.hpp"
#include "projectiles/PROJECTILES.hpp"

namespace qf {

void PROJECTILE::Tick() {
  ++_frameNumber;
  IAttackable* target = _target.get();
  // A target that died or left the yard: the shell vanishes without effect.
  if (!target || target->health() <= 0) {
    PROJECTILES::Remove(_id);
    return;
  }
  _targetPoint = {target->x(), target->y()};
  if (const MonsterBase* monster = _target.monster(); monster && monster->_movement == Movement::Fly)
    _targetPoint.y -= monster->_altitude;

  if (!fly(_maxSpeed * 0.5)) {
    drawAtPosition();
    return;
  }
  const Point at{_tmpX, _tmpY};
  if (_splash > 0) {
    TargetsInRange& found = PROJECTILES::state().found;
    found.clear();
    Targeting::getTargetsInRange(found, _splash, at, _splashTargetFlags);
    // No full-damage core: at least a fifth anywhere in the radius.
    Targeting::DealLinearAEDamage(at, _splash, _damage, found);
    found.clear();
    // The splash may have killed or removed the target.
    if (IAttackable* still = _target.get()) still->modifyHealth(0, this);
  } else {
    target->modifyHealth(-_damage, this);
  }
  PROJECTILES::Remove(_id);
}

}  // namespace qf
