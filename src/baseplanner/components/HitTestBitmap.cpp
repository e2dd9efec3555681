/*
 * Tests overlap in two stages: a cheap one on bounding boxes, then one on drawn pixels inside the
 * area the boxes share. The accuracy scales the scratch bitmap, so a higher value finds finer
 * overlaps at the cost of more pixels. Results are scaled and shifted back from bitmap to stage
 * coordinates.
 */
#include "baseplanner/components/HitTestBitmap.hpp"

#include <algorithm>

#include "platform/display/bitmap_data.hpp"
#include "platform/display/stage.hpp"

namespace qf {

namespace {

// Every pixel the object draws becomes opaque pure red, or opaque pure white.
constexpr ColorTransform kRed{1, 1, 1, 1, 255, -255, -255, 255};
// White by difference over red gives 255 - 255 = 0 in red and 255 - 0 = 255 in green and blue,
// which is the cyan below. Over the black background it stays white.
constexpr ColorTransform kWhite{1, 1, 1, 1, 255, 255, 255, 255};
constexpr std::uint32_t kBoth = 0xFF00FFFF;

// Strict comparisons: boxes that only share an edge do not meet.
bool meets(const Rect& a, const Rect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

}  // namespace

Rect HitTestBitmap::intersectionRectangle(const DisplayObject& a, const DisplayObject& b) {
  const Stage* stage = a.stage();
  if (!stage || b.stage() != stage) return {};
  const Rect ra = a.getBounds(stage), rb = b.getBounds(stage);
  if (!meets(ra, rb)) return {};
  const double left = std::max(ra.x, rb.x), top = std::max(ra.y, rb.y);
  return {left, top, std::min(ra.right(), rb.right()) - left, std::min(ra.bottom(), rb.bottom()) - top};
}

// Keeps the object's scale relative to the root, but replaces the translation so that the area's
// corner falls on pixel 0, 0. An origin at 130 with the area at 100 is drawn at 30.
Matrix HitTestBitmap::getDrawMatrix(const DisplayObject& obj, const Rect& area, double accuracy) {
  Matrix m = obj.concatenatedMatrix();
  const DisplayObject* root = obj.root();
  const Matrix rootMatrix = root ? root->concatenatedMatrix() : Matrix{};
  if (rootMatrix.a != 0) m.a /= rootMatrix.a;
  if (rootMatrix.d != 0) m.d /= rootMatrix.d;
  const Point origin = obj.localToGlobal({0, 0});
  m.tx = origin.x - area.x;
  m.ty = origin.y - area.y;
  if (accuracy != 1) m.scale(accuracy, accuracy);
  return m;
}

Rect HitTestBitmap::complexIntersectionRectangle(const DisplayObject& a, const DisplayObject& b, double accuracy) {
  if (accuracy <= 0) throw ArgumentError("ArgumentError: Error #5001: Invalid value for accurracy", 5001);
  const Rect area = intersectionRectangle(a, b);
  // An area of less than one scaled pixel counts as no overlap: a width of 0.5 fails at accuracy 1
  // but gives one pixel at accuracy 2.
  if (area.empty() || area.width * accuracy < 1 || area.height * accuracy < 1) return {};
  BitmapData scratch(static_cast<int>(area.width * accuracy), static_cast<int>(area.height * accuracy), false,
                     0xFF000000);
  scratch.draw(a, getDrawMatrix(a, area, accuracy), kRed);
  scratch.draw(b, getDrawMatrix(b, area, accuracy), kWhite, BlendMode::Difference);
  const IntRect found = scratch.getColorBoundsRect(0xFFFFFFFF, kBoth);
  if (found.empty()) return {};
  Rect r{static_cast<double>(found.x), static_cast<double>(found.y), static_cast<double>(found.width),
         static_cast<double>(found.height)};
  if (accuracy != 1) r = {r.x / accuracy, r.y / accuracy, r.width / accuracy, r.height / accuracy};
  return {r.x + area.x, r.y + area.y, r.width, r.height};
}

bool HitTestBitmap::complexHitTestObject(const DisplayObject& a, const DisplayObject& b, double accuracy) {
  return complexIntersectionRectangle(a, b, accuracy).width != 0;
}

}  // namespace qf
