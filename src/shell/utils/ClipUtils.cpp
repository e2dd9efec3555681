/*
 * Looks up frame labels on a clip and draws display objects into new bitmaps, refusing sizes
 * outside the limits before any bitmap is made.
 */
#include "shell/utils/ClipUtils.hpp"

#include "platform/core/value.hpp"
#include "platform/display/clip.hpp"
#include "platform/display/display_object.hpp"

namespace qf {

bool ClipUtils::validateFrameLabel(const Clip& clip, std::string_view label) {
  for (const auto& [frame, name] : clip.labels())
    if (name == label) return true;
  return false;
}

std::shared_ptr<BitmapData> ClipUtils::captureBitmap(const DisplayObject& object) {
  const double w = object.width();
  const double h = object.height();
  const int iw = value::toInt32(w);
  const int ih = value::toInt32(h);
  // The sides are checked before the product: 4096 by 4096 passes the side limit but is one pixel
  // over the area limit.
  if (iw <= 0 || ih <= 0 || iw > kMaxCaptureSide || ih > kMaxCaptureSide ||
      static_cast<long>(iw) * ih > kMaxCapturePixels)
    return nullptr;
  auto bitmap = std::make_shared<BitmapData>(iw, ih, true, 0x00000000);
  // Half of the size before conversion to whole pixels: a width of 101 shifts by 50.5.
  bitmap->draw(object, Matrix::translation(w / 2, h / 2));
  return bitmap;
}

}  // namespace qf
