// The fighting of a creep, its reach tests and the blow's hook, its movement and its sprite.
// Minimal bodies so far: an attacker is done at health 0, a defender likewise, and movement
// follows the waypoints straight at the creep's speed.
#include <cmath>
#include <memory>

#include "monsters/CreepBase.hpp"

namespace qf {

bool CreepBase::tickBAttack() { return health() <= 0; }

bool CreepBase::tickBDefend() { return health() <= 0; }

void CreepBase::findDefenseTargets() {}

void CreepBase::interceptTarget() {}

bool CreepBase::canShootCreep() const { return false; }

bool CreepBase::canShootBuilding() const { return false; }

void CreepBase::attacked(ITargetable* target, double amount, MonsterBase* projectile) {
  (void)target;
  (void)amount;
  (void)projectile;
}

// Straight towards the current waypoint; a waypoint within 10 is reached and the next taken.
void CreepBase::move() {
  _speed = 0;
  if (!_hasPath || _atTarget || _waypoints.empty()) return;
  Point& at = *_tmpPoint;
  const Point next = _waypoints.front();
  const double dx = next.x - at.x, dy = next.y - at.y;
  const double distance = std::sqrt(dx * dx + dy * dy);
  const double step = moveSpeed();
  if (distance * distance < 100 || distance <= step) {
    at = next;
    _waypoints.erase(_waypoints.begin());
    if (_waypoints.empty())
      _atTarget = true;
    else
      _targetPosition = std::make_shared<Point>(_waypoints.front());
  } else {
    at.x += dx / distance * step;
    at.y += dy / distance * step;
  }
  _xd = dx;
  _yd = dy;
  _speed = step;
}

void CreepBase::getNextSprite() {}

}  // namespace qf
