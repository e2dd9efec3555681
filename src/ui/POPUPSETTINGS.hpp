#pragma once
// Placement and the opening animation of popups, as far as the shell's boxes need them.
#include <memory>

#include "platform/display/display_object.hpp"
#include "platform/fx/ease.hpp"
#include "platform/fx/tween.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {

class POPUPSETTINGS {
 public:
  POPUPSETTINGS() = delete;

  // Puts a clip registered at its centre in the middle of the screen, 50 pixels above the
  // centre (the game always runs in its small size).
  static void AlignToCenter(DisplayObject& mc) {
    Point centre = GLOBAL::_SCREENCENTER();
    if (centre.x == 0 && centre.y == 0) {
      const Rect& init = GLOBAL::_SCREENINIT();
      centre = {init.x + init.width / 2, init.y + init.height / 2};
    }
    mc.setPosition(centre.x, centre.y - 50);
  }

  // The opening scale: from 0.9 to 1 over 0.2 seconds.
  static void ScaleUp(const DisplayObjectPtr& mc) {
    if (!mc) return;
    mc->setScale(0.9);
    fx::TweenOptions options;
    options.ease = fx::ease::quadOut;
    GLOBAL::tweener().to(mc, 0.2,
                         {fx::prop(mc, "scaleX", &DisplayObject::scaleX, &DisplayObject::setScaleX, 1.0),
                          fx::prop(mc, "scaleY", &DisplayObject::scaleY, &DisplayObject::setScaleY, 1.0)},
                         options);
  }
};

}  // namespace qf
