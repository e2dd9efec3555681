/*
 * Puts a window in place from the screen centre and grows it to full size through the shared
 * tweener. The two scaling methods start from the same reduced scale and share one easing; one
 * leaves the position alone, the other rewrites it at every step. A window is therefore placed
 * first and scaled afterwards.
 */
#include "ui/POPUPSETTINGS.hpp"

#include <memory>

#include "platform/fx/ease.hpp"
#include "platform/fx/tween.hpp"
#include "shell/GAME.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {

namespace {
constexpr double kOpeningScale = 0.9, kOpeningSeconds = 0.2;

fx::TweenOptions openingOptions() {
  fx::TweenOptions options;
  options.ease = fx::ease::quadOut;
  return options;
}
}  // namespace

Point POPUPSETTINGS::screenCentre() {
  Point centre = GLOBAL::_SCREENCENTER();
  // Only both coordinates at zero count as not yet set.
  if (centre.x == 0 && centre.y == 0) {
    const Rect& init = GLOBAL::_SCREENINIT();
    centre = {init.x + init.width / 2, init.y + init.height / 2};
  }
  return centre;
}

void POPUPSETTINGS::AlignToCenter(DisplayObject& mc) {
  const Point centre = screenCentre();
  mc.setPosition(centre.x, centre.y - (GAME::_isSmallSize() ? 50 : 100));
}

void POPUPSETTINGS::AlignToUpperLeft(DisplayObject& mc, bool noPadding) {
  const Point centre = screenCentre();
  const double padding = noPadding ? 0 : _BOTTOM_PADDING;
  // With the centre at (380, 300), a 400 by 200 window goes to (180, 100), or (180, 200) without
  // padding.
  mc.setPosition(centre.x - mc.width() / 2, centre.y - padding - mc.height() / 2);
}

void POPUPSETTINGS::ScaleUp(const DisplayObjectPtr& mc) {
  if (!mc) return;
  mc->setScale(kOpeningScale);
  GLOBAL::tweener().to(mc, kOpeningSeconds,
                       {fx::prop(mc, "scaleX", &DisplayObject::scaleX, &DisplayObject::setScaleX, 1.0),
                        fx::prop(mc, "scaleY", &DisplayObject::scaleY, &DisplayObject::setScaleY, 1.0)},
                       openingOptions());
}

void POPUPSETTINGS::ScaleUpFromTopLeft(const DisplayObjectPtr& mc) {
  if (!mc) return;
  // The point of the bounds' centre stays where it is while the scale grows.
  const Rect local = mc->getBounds(mc.get());
  const Point centre{local.x + local.width / 2, local.y + local.height / 2};
  // With x 100, scale 1 and a local centre of 200, this gives 120; at full scale apply() returns x
  // to 100.
  const Point at{mc->x() + centre.x * (mc->scaleX() - kOpeningScale),
                 mc->y() + centre.y * (mc->scaleY() - kOpeningScale)};
  // Held weakly, so these closures alone don't keep a closed window alive.
  std::weak_ptr<DisplayObject> weak = mc;
  auto apply = [weak, centre, at](double scale) {
    auto o = weak.lock();
    if (!o) return;
    o->setScale(scale);
    // Overwrites any move made during the animation.
    o->setPosition(at.x + centre.x * (kOpeningScale - scale), at.y + centre.y * (kOpeningScale - scale));
  };
  apply(kOpeningScale);
  fx::TweenProp scale{"scale",
                      [weak] {
                        auto o = weak.lock();
                        return o ? o->scaleX() : 1.0;
                      },
                      apply, 1.0};
  GLOBAL::tweener().to(mc, kOpeningSeconds, {scale}, openingOptions());
}

}  // namespace qf
