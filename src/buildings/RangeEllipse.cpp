/*
 * Times, draws and removes the ellipse on the map's footprint layer. Over keeps one pending timer,
 * whose callback hands the range to Draw. Draw, Out and clear take the old ellipse away through
 * remove, so one object shows at most one.
 */
#include "buildings/RangeEllipse.hpp"

#include <utility>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingHandle.hpp"
#include "platform/fx/ease.hpp"
#include "rendering/MAP.hpp"
#include "shell/BaseModes.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {

namespace {

bool shows(const BFOUNDATION& b) {
  // The countdowns are added up, so a single running one is enough to hide the range.
  return inBuildMode() && b._lvl.Get() > 0 && b.health() > 0 &&
         b._countdownBuild.Get() + b._countdownUpgrade.Get() + b._countdownFortify.Get() == 0;
}

}  // namespace

void RangeEllipse::Over(BFOUNDATION& owner, double range) {
  if (!shows(owner)) return;
  if (!_timer) _timer = std::make_unique<TimerScope>(GLOBAL::timers());
  // A repeated Over restarts the delay instead of queuing a second drawing.
  _timer->clear();
  // The ellipse lives inside its building: the handle tells whether both still stand.
  BuildingHandle self(&owner);
  _timer->after(static_cast<std::int64_t>(kDelaySeconds * 1000), [this, self, range] {
    if (const BFOUNDATION* b = self.get()) Draw(*b, range);
  });
}

void RangeEllipse::Out() {
  if (_timer) _timer->clear();
  // Outside build mode a shown ellipse stays until clear or the next Draw.
  if (inBuildMode()) remove();
}

void RangeEllipse::Draw(const BFOUNDATION& owner, double range) {
  remove();
  // A range of 200 gives an ellipse of 560 by 240.
  const double width = range * 2.8, height = range * 1.2;
  auto ellipse = std::make_shared<Shape>();
  Graphics& g = ellipse->graphics();
  g.lineStyle(1, 0xFFFFFF, 0.25);
  g.beginFill(0xFFFFFF, 0.1);
  g.drawEllipse(-width / 2, -height / 2, width, height);
  g.endFill();
  const Rect& fp = owner._footprint.empty() ? Rect{} : owner._footprint.front();
  ellipse->setX(owner._position.x);
  ellipse->setY(owner._position.y + fp.height / 4);
  ellipse->setAlpha(0.5);
  ellipse->setScaleX(0.25);
  // It starts as a flat line a quarter wide and opens to full size.
  ellipse->setScaleY(0);
  if (const SpritePtr& layer = MAP::_BUILDINGFOOTPRINTS()) layer->addChild(ellipse);
  _radiusGraphic = ellipse;
  fx::TweenOptions grow;
  grow.ease = fx::ease::expoOut;
  grow.scope = &_tweens;
  GLOBAL::tweener().to(ellipse, kGrowSeconds,
                       {fx::prop(ellipse, "alpha", &DisplayObject::alpha, &DisplayObject::setAlpha, 1.0),
                        fx::prop(ellipse, "scaleX", &DisplayObject::scaleX, &DisplayObject::setScaleX, 1.0),
                        fx::prop(ellipse, "scaleY", &DisplayObject::scaleY, &DisplayObject::setScaleY, 1.0)},
                       std::move(grow));
}

void RangeEllipse::clear() {
  if (_timer) _timer->clear();
  remove();
}

void RangeEllipse::remove() {
  // The growth is stopped before its ellipse is dropped.
  _tweens.clear();
  if (_radiusGraphic && _radiusGraphic->parent()) _radiusGraphic->parent()->removeChild(_radiusGraphic);
  _radiusGraphic.reset();
}

}  // namespace qf
