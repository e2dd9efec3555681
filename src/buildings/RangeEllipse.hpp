#pragma once
// The range ellipse a defence shows while the pointer rests on it in build mode: asked for a
// quarter second after the pointer arrives, grown in on the footprint layer, gone when the
// pointer leaves. Towers and bunkers share it.
#include <memory>

#include "platform/core/timers.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/tween.hpp"

namespace qf {

class BFOUNDATION;

class RangeEllipse {
 public:
  static constexpr double kDelaySeconds = 0.25;
  static constexpr double kGrowSeconds = 0.25;

  // The pointer arrived: in build mode, on a standing defence of level above 0 that nothing
  // is being built, upgraded or fortified on, the ellipse of `range` is drawn after the delay.
  void Over(BFOUNDATION& owner, double range);
  // The pointer left: a pending drawing never comes; in build mode a shown ellipse goes.
  void Out();
  // Draws it now, replacing one shown.
  void Draw(const BFOUNDATION& owner, double range);
  // Everything gone, whatever the mode (the building is going).
  void clear();

  const std::shared_ptr<Shape>& graphic() const { return _radiusGraphic; }

 private:
  void remove();
  std::shared_ptr<Shape> _radiusGraphic;
  std::unique_ptr<TimerScope> _timer;
  fx::TweenScope _tweens;
};

}  // namespace qf
