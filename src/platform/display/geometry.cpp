/*
 * Does the arithmetic behind placing and colouring display objects: rectangle union and clipping,
 * affine matrix composition and inversion, and colour transforms on packed pixels. The matrix
 * helpers that append a step all go through concat, so the order of calls decides the result.
 * Degenerate input gives a fixed result instead of an error: empty rectangles, singular matrices
 * and unknown blend names each have a fallback value.
 */
#include "platform/display/geometry.hpp"

#include <cstring>

namespace qf {

Rect Rect::united(const Rect& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  double x0 = std::min(x, o.x), y0 = std::min(y, o.y);
  double x1 = std::max(right(), o.right()), y1 = std::max(bottom(), o.bottom());
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::intersected(const Rect& o) const {
  double x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  double x1 = std::min(right(), o.right()), y1 = std::min(bottom(), o.bottom());
  // Rectangles that only share an edge count as disjoint and give the all-zero rectangle.
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

Matrix Matrix::rotation(double r) {
  double cs = std::cos(r), sn = std::sin(r);
  return {cs, sn, -sn, cs, 0, 0};
}

Matrix& Matrix::concat(const Matrix& m) {
  // Built in a separate matrix because each line still needs the old values, and m may be this
  // same object. Order matters: translating by 10 and then scaling by 2 gives tx = 20, the reverse
  // gives 10.
  Matrix r;
  r.a = m.a * a + m.c * b;
  r.b = m.b * a + m.d * b;
  r.c = m.a * c + m.c * d;
  r.d = m.b * c + m.d * d;
  r.tx = m.a * tx + m.c * ty + m.tx;
  r.ty = m.b * tx + m.d * ty + m.ty;
  *this = r;
  return *this;
}

Matrix& Matrix::translate(double x, double y) { return concat(translation(x, y)); }
Matrix& Matrix::scale(double sx, double sy) { return concat(scaling(sx, sy)); }
Matrix& Matrix::rotate(double radians) { return concat(rotation(radians)); }

bool Matrix::invert() {
  double det = determinant();
  // A zero scale on either axis makes the determinant 0, so such a matrix has no inverse.
  if (det == 0 || !std::isfinite(det)) return false;
  Matrix r;
  r.a = d / det;
  r.b = -b / det;
  r.c = -c / det;
  r.d = a / det;
  // Uses the already inverted r.a to r.d: the old translation is carried through the inverse and
  // negated.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  *this = r;
  return true;
}

Matrix Matrix::inverted() const {
  Matrix m = *this;
  // The all-zero matrix sends every point to the origin, so callers who must detect failure need
  // invert().
  if (!m.invert()) return {0, 0, 0, 0, 0, 0};
  return m;
}

Rect Matrix::transformRect(const Rect& r) const {
  if (r.empty()) return {};
  Point p[4] = {transformPoint({r.x, r.y}), transformPoint({r.right(), r.y}),
                transformPoint({r.x, r.bottom()}), transformPoint({r.right(), r.bottom()})};
  double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const auto& q : p) {
    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Matrix Matrix::gradientBox(double width, double height, double rot, double tx, double ty) {
  Matrix m = scaling(width / 1638.4, height / 1638.4);
  // Rotating before the translation turns the box about its own centre. With width 200, tx 10 and
  // no rotation, x = -819.2 scales to -100 and lands on 10.
  m.rotate(rot);
  m.translate(tx + width / 2, ty + height / 2);
  return m;
}

void ColorTransform::setColor(std::uint32_t rgb) {
  redMultiplier = greenMultiplier = blueMultiplier = 0;
  redOffset = (rgb >> 16) & 0xFF;
  greenOffset = (rgb >> 8) & 0xFF;
  blueOffset = rgb & 0xFF;
}

ColorTransform& ColorTransform::concat(const ColorTransform& o) {
  // Apply this first, then o: v' = (v*m1 + o1)*m2 + o2.
  redOffset = redOffset * o.redMultiplier + o.redOffset;
  greenOffset = greenOffset * o.greenMultiplier + o.greenOffset;
  blueOffset = blueOffset * o.blueMultiplier + o.blueOffset;
  alphaOffset = alphaOffset * o.alphaMultiplier + o.alphaOffset;
  redMultiplier *= o.redMultiplier;
  greenMultiplier *= o.greenMultiplier;
  blueMultiplier *= o.blueMultiplier;
  alphaMultiplier *= o.alphaMultiplier;
  return *this;
}

static inline std::uint32_t clampChannel(double v) {
  // Written as a negated test so that NaN also ends up as 0 and never reaches the integer cast.
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return static_cast<std::uint32_t>(v + 0.5);
}

std::uint32_t ColorTransform::apply(std::uint32_t p) const {
  std::uint32_t a = p >> 24;
  double r = 0, g = 0, b = 0;
  // Zero alpha would divide by zero; colour then starts from black and only the offsets
  // contribute.
  if (a) {
    r = ((p >> 16) & 0xFF) * 255.0 / a;
    g = ((p >> 8) & 0xFF) * 255.0 / a;
    b = (p & 0xFF) * 255.0 / a;
  }
  std::uint32_t na = clampChannel(a * alphaMultiplier + alphaOffset);
  if (!na) return 0;
  std::uint32_t nr = clampChannel(r * redMultiplier + redOffset);
  std::uint32_t ng = clampChannel(g * greenMultiplier + greenOffset);
  std::uint32_t nb = clampChannel(b * blueMultiplier + blueOffset);
  // Premultiplies with rounding: c = 200 and na = 128 give 25727 / 255 = 100. The result never
  // exceeds na.
  auto pm = [na](std::uint32_t c) { return (c * na + 127) / 255; };
  return (na << 24) | (pm(nr) << 16) | (pm(ng) << 8) | pm(nb);
}

namespace {
// Indexed by the BlendMode value, so the order here must match the enum.
constexpr const char* kBlendNames[] = {"normal", "layer",   "multiply",   "screen", "add",
                                       "subtract", "overlay", "hardlight", "darken", "lighten",
                                       "difference", "erase", "alpha"};
}

BlendMode blendModeFromName(const char* name) {
  for (int i = 0; i < static_cast<int>(std::size(kBlendNames)); ++i)
    if (name && std::strcmp(name, kBlendNames[i]) == 0) return static_cast<BlendMode>(i);
  return BlendMode::Normal;
}

const char* blendModeName(BlendMode m) { return kBlendNames[static_cast<int>(m)]; }

}  // namespace qf
