#pragma once
// A picture of a display object: a new transparent bitmap of the object's width and height
// with the object drawn into it shifted by half its width and half its height, so an object
// drawn about its centre fills it. nullptr for an object with nothing to capture.
#include <memory>

#include "platform/display/bitmap_data.hpp"

namespace qf {

class DisplayObject;

std::shared_ptr<BitmapData> getBitmapDataFromDisplayObject(const DisplayObject& object);

}  // namespace qf
