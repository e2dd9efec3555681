#pragma once
// Pixel-exact overlap of two display objects as drawn on the stage: each is drawn into an
// opaque scratch bitmap the size of their boxes' intersection, the first in red, the second
// in white by difference, so the pixels both cover come out exactly cyan.
#include <stdexcept>

#include "platform/display/display_object.hpp"
#include "platform/display/geometry.hpp"

namespace qf {

// An argument out of its range, with the runtime's error number.
class ArgumentError : public std::invalid_argument {
 public:
  ArgumentError(const std::string& message, int code) : std::invalid_argument(message), code_(code) {}
  int errorID() const { return code_; }

 private:
  int code_;
};

class HitTestBitmap {
 public:
  static bool complexHitTestObject(const DisplayObject& a, const DisplayObject& b, double accuracy = 1);
  // The bounds of the overlapping pixels in the root's coordinates; width 0 when none.
  static Rect complexIntersectionRectangle(const DisplayObject& a, const DisplayObject& b, double accuracy = 1);
  // The two bounding boxes' intersection in the root's coordinates; empty when they do not
  // meet or either object is not on the stage.
  static Rect intersectionRectangle(const DisplayObject& a, const DisplayObject& b);
  static Matrix getDrawMatrix(const DisplayObject& obj, const Rect& area, double accuracy);
};

}  // namespace qf
