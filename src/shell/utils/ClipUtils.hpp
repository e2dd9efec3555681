#pragma once
// Checks and captures of editor-drawn clips.
#include <memory>
#include <string_view>

#include "platform/display/bitmap_data.hpp"

namespace qf {

class DisplayObject;

class ClipUtils {
 public:
  // Whether one of the clip's frame labels is exactly `label` (case and whole text count).
  // Works on any clip whose labels() gives (frame, label) pairs.
  template <class ClipT>
  static bool validateFrameLabel(const ClipT& clip, std::string_view label) {
    for (const auto& [frame, name] : clip.labels())
      if (name == label) return true;
    return false;
  }

  // A new bitmap of the object's width and height, transparent to begin with, with the
  // object drawn into it shifted right and down by half its width and height.
  // Not defined yet: it is written together with the display tree's drawing into bitmaps.
  static std::shared_ptr<BitmapData> captureBitmap(const DisplayObject& object);
};

}  // namespace qf
