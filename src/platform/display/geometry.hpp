#pragma once
// Points, rectangles, 2D affine matrices and colour transforms of the display layer.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qf {

struct Point {
  double x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return !(width > 0) || !(height > 0); }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool contains(double px, double py) const { return px >= x && py >= y && px < x + width && py < y + height; }
  // Union that treats an empty rectangle as nothing.
  Rect united(const Rect& o) const;
  Rect intersected(const Rect& o) const;
  bool operator==(const Rect&) const = default;
};

// | a c tx |
// | b d ty |  maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Matrix rotation(double radians);

  // These append an operation after the current transform, like the runtime's Matrix.
  Matrix& translate(double x, double y);
  Matrix& scale(double sx, double sy);
  Matrix& rotate(double radians);
  // this = this followed by m (m applied after this).
  Matrix& concat(const Matrix& m);
  // False (and the matrix left unchanged) when it is not invertible.
  bool invert();
  Matrix inverted() const;
  double determinant() const { return a * d - b * c; }

  Point transformPoint(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Point deltaTransformPoint(Point p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
  // Bounding box of a transformed rectangle.
  Rect transformRect(const Rect& r) const;

  bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
  // True when the matrix only translates (by whole pixels when integral).
  bool isTranslation() const { return a == 1 && b == 0 && c == 0 && d == 1; }

  // The gradient box of beginGradientFill: maps the gradient square (-819.2..819.2) to a box.
  static Matrix gradientBox(double width, double height, double rotation = 0, double tx = 0, double ty = 0);

  bool operator==(const Matrix&) const = default;
};

// result = first then second.
inline Matrix operator*(const Matrix& second, const Matrix& first) {
  Matrix m = first;
  m.concat(second);
  return m;
}

// Per-channel multipliers and offsets applied to straight (non-premultiplied) colour.
struct ColorTransform {
  double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
  double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

  bool isIdentity() const {
    return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
           redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
  }
  // Only the alpha multiplier differs from identity.
  bool isAlphaOnly() const {
    return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && redOffset == 0 &&
           greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
  }
  // Sets offsets to the colour and multipliers to 0, as the runtime's `color` setter does.
  void setColor(std::uint32_t rgb);
  // this = this applied after inner (inner first, then this).
  ColorTransform& concat(const ColorTransform& outer);
  // Applies to one premultiplied pixel.
  std::uint32_t apply(std::uint32_t premultiplied) const;

  bool operator==(const ColorTransform&) const = default;
};

enum class BlendMode {
  Normal,
  Layer,
  Multiply,
  Screen,
  Add,
  Subtract,
  Overlay,
  HardLight,
  Darken,
  Lighten,
  Difference,
  Erase,
  Alpha,
};

// Name as the runtime writes it ("normal", "multiply", ...); unknown names read as normal.
BlendMode blendModeFromName(const char* name);
const char* blendModeName(BlendMode m);

}  // namespace qf
