#pragma once
// Checks and captures of editor-drawn clips.
#include <memory>
#include <string_view>

#include "platform/display/bitmap_data.hpp"

namespace qf {

class Clip;
class DisplayObject;

class ClipUtils {
 public:
  // Whether one of the clip's frame labels is exactly `label` (case and whole text count).
  static bool validateFrameLabel(const Clip& clip, std::string_view label);

  // A new bitmap of the object's width and height (whole pixels), transparent to begin
  // with, with the object drawn into it shifted right and down by half its width and height.
  // nullptr for an empty object or one larger than kMaxCaptureSide / kMaxCapturePixels, sizes
  // the runtime refused to make a bitmap of.
  static std::shared_ptr<BitmapData> captureBitmap(const DisplayObject& object);

  static constexpr int kMaxCaptureSide = 8191;
  static constexpr long kMaxCapturePixels = 16777215;
};

}  // namespace qf
