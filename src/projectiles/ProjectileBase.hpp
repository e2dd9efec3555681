#pragma once
// What tower shells and homing shots share: the flight fields, the re-aim every fifth step
// at half the top speed, the landing test and the shot's own event dispatcher.
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/display/clip.hpp"
#include "platform/display/geometry.hpp"
#include "projectiles/ShotTarget.hpp"
#include "shell/events/GameEventDispatcher.hpp"
#include "shell/interfaces/ITargetable.hpp"

namespace qf {

class ProjectileBase : public ITargetable {
 public:
  ProjectileBase() = default;
  ~ProjectileBase() override = default;
  ProjectileBase(const ProjectileBase&) = delete;
  ProjectileBase& operator=(const ProjectileBase&) = delete;

  Point _startPoint;
  Point _targetPoint;
  double _speed = 0;
  double _yd = 0, _xd = 0;
  std::int32_t _newX = 0, _newY = 0;
  double _damage = 0;
  double _splash = 0;
  double _maxSpeed = 0;
  ClipPtr _graphic;
  double _rotation = 0, _targetRotation = 0, _rotationDifference = 0, _rotationChange = 0;
  double _rotationEasing = 0;
  std::int32_t _startDistance = 0;
  std::int32_t _distance = 0;
  std::int32_t _targetType = 0;
  double _tmpX = 0, _tmpY = 0;
  double _xChange = 0, _yChange = 0;
  std::int32_t _id = 0;
  std::int32_t _frameNumber = 4;
  std::int32_t _glaves = 0;
  ShotTarget _source;

  // The picture's position (the flight position while no picture is made).
  double x() const override { return _graphic ? _graphic->x() : _tmpX; }
  double y() const override { return _graphic ? _graphic->y() : _tmpY; }
  std::int32_t defenseFlags() const override { return 0; }

  // The shot's own dispatcher. Listeners added here hear only this flight: they are dropped
  // when the shot goes back to its pool, so a reused shot never calls an earlier shooter.
  ListenerHandle addEventListener(std::string_view type, GameEventDispatcher::Listener listener,
                                  ListenerScope* scope = nullptr);
  template <class E, class F>
  ListenerHandle listen(std::string_view type, F&& listener, ListenerScope* scope = nullptr) {
    ListenerHandle h = events_.listen<E>(type, std::forward<F>(listener), scope);
    flightListeners_.add(h);
    return h;
  }
  void removeEventListener(const ListenerHandle& handle) { handle.remove(); }
  bool hasEventListener(std::string_view type) const { return events_.hasEventListener(type); }
  void dispatchEvent(const GameEvent& event) { events_.dispatchEvent(event); }

  // Back in the pool: the flight's listeners and targets go.
  virtual void returnToPool();

 protected:
  // Moves one step toward the aim point at `stepLength`, turning toward it on every fifth
  // step, and answers whether the shot has landed (within one top speed of the aim).
  bool fly(double stepLength);
  // The picture follows the flight on drawn steps only.
  void drawAtPosition();

 private:
  GameEventDispatcher events_;
  ListenerScope flightListeners_;
};

}  // namespace qf
