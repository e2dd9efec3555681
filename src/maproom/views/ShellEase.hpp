#pragma once
// A scrolling board's shell eased to a place (quadratic ease-out), with a step on every frame
// of the move so the mini map can follow.
#include <functional>
#include <memory>

#include "platform/display/display_object.hpp"
#include "platform/display/geometry.hpp"
#include "platform/fx/tween.hpp"
#include "shell/GLOBAL.hpp"

namespace qf::maproom {

inline void easeShellTo(const std::shared_ptr<DisplayObject>& shell, Point target, double seconds,
                        fx::TweenScope& scope, std::function<void()> step) {
  fx::TweenOptions o;
  o.ease = fx::ease::quadOut;
  o.scope = &scope;
  o.onUpdate = std::move(step);
  GLOBAL::tweener().to(shell, seconds,
                       {fx::prop(shell, "x", &DisplayObject::x, &DisplayObject::setX, target.x),
                        fx::prop(shell, "y", &DisplayObject::y, &DisplayObject::setY, target.y)},
                       o);
}

}  // namespace qf::maproom
