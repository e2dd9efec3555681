#pragma once
// Geometry of two points; any point type with x and y members (or x() and y()) will do.
#include <cmath>
#include <numbers>

namespace qf {

class MathUtils {
 public:
  static constexpr double DEGREES_TO_RADIANS = std::numbers::pi / 180.0;
  static constexpr double RADIANS_TO_DEGREES = 180.0 / std::numbers::pi;

  template <class P>
  static double getDistanceBetweenTwoPoints(const P& a, const P& b) {
    return std::hypot(px(b) - px(a), py(b) - py(a));
  }
  template <class P>
  static double getAngleBetweenTwoPointsInRadians(const P& a, const P& b) {
    return std::atan2(py(b) - py(a), px(b) - px(a));
  }
  template <class P>
  static double getAngleBetweenTwoPointsInDegrees(const P& a, const P& b) {
    return getAngleBetweenTwoPointsInRadians(a, b) * RADIANS_TO_DEGREES;
  }

 private:
  template <class P>
  static double px(const P& p) {
    if constexpr (requires { p.x(); })
      return p.x();
    else
      return p.x;
  }
  template <class P>
  static double py(const P& p) {
    if constexpr (requires { p.y(); })
      return p.y();
    else
      return p.y;
  }
};

}  // namespace qf
