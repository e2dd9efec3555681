/*
 * Moves a shot along a heading it refreshes now and then, reports when it is close enough to land,
 * and ties its event listeners to a single flight.
 */
#include "projectiles/ProjectileBase.hpp"

#include <cmath>

#include "platform/core/value.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {

ListenerHandle ProjectileBase::addEventListener(std::string_view type, GameEventDispatcher::Listener listener,
                                                ListenerScope* scope) {
  ListenerHandle h = events_.addEventListener(type, std::move(listener), scope);
  flightListeners_.add(h);
  return h;
}

void ProjectileBase::returnToPool() {
  flightListeners_.clear();
  _source = nullptr;
}

// The distance is taken before the move, cut to a whole number, and one step is subtracted. With a
// top speed of 10 and steps of 5, a shot 23 away gets 18 and flies on; one 15 away gets 10 and
// lands.
bool ProjectileBase::fly(double stepLength) {
  const double dx = _targetPoint.x - _tmpX;
  const double dy = _targetPoint.y - _tmpY;
  _distance = value::toInt32(std::sqrt(dx * dx + dy * dy));
  // Trigonometry only every fifth step; in between the shot keeps its heading.
  if (_frameNumber % 5 == 0) {
    _xd = dx;
    _yd = dy;
    const double angle = std::atan2(dy, dx);
    _xChange = std::cos(angle) * stepLength;
    _yChange = std::sin(angle) * stepLength;
  }
  _tmpX += _xChange;
  _tmpY += _yChange;
  _distance = value::toInt32(_distance - stepLength);
  return _distance <= _maxSpeed;
}

void ProjectileBase::drawAtPosition() {
  if (!_graphic || !GLOBAL::_render()) return;
  _graphic->setPosition(value::toInt32(_tmpX), value::toInt32(_tmpY));
}

}  // namespace qf
