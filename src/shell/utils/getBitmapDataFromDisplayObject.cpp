/*
 * Gives the bitmap capture of ClipUtils as a free function, with the same size limits.
 */
#include "shell/utils/getBitmapDataFromDisplayObject.hpp"

#include "shell/utils/ClipUtils.hpp"

namespace qf {

std::shared_ptr<BitmapData> getBitmapDataFromDisplayObject(const DisplayObject& object) {
  return ClipUtils::captureBitmap(object);
}

}  // namespace qf
