#pragma once
// Placement and the opening animation of every window, queued or not.
#include "platform/display/display_object.hpp"

namespace qf {

class POPUPSETTINGS {
 public:
  POPUPSETTINGS() = delete;
  static constexpr double _BOTTOM_PADDING = 100;

  // For windows registered at their centre: 100 pixels above the screen centre, 50 in the
  // small layout.
  static void AlignToCenter(DisplayObject& mc);
  // For windows registered at their top-left corner; noPadding drops the 100 pixels.
  static void AlignToUpperLeft(DisplayObject& mc, bool noPadding = false);
  // From 0.9 to 1 in 0.2 s, quadratic ease-out, about the window's origin.
  static void ScaleUp(const DisplayObjectPtr& mc);
  // The same, about the centre of the window's bounds.
  static void ScaleUpFromTopLeft(const DisplayObjectPtr& mc);

  // The screen centre (before the first screen refresh, the centre of the start-up layout).
  static Point screenCentre();
};

}  // namespace qf
