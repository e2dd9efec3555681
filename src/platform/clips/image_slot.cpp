/*
 * Swaps a slot between its placeholder and a picture, inserting the incoming one at child index 0,
 * beneath the slot's other children.
 */
#include "platform/clips/image_slot.hpp"

namespace qf::clips {

void ImageSlot::setPicture(ConstBitmapDataPtr data, bool fit) {
  if (picture_) removeChild(picture_.get());
  picture_.reset();
  if (!data) {
    if (placeholder_ && placeholder_->parent() != this) addChildAt(placeholder_, 0);
    return;
  }
  if (placeholder_) removeChild(placeholder_.get());
  picture_ = std::make_shared<Bitmap>(std::move(data), true);
  picture_->setPosition(left_, top_);
  // A zero slot or bitmap size leaves the scale alone; a bitmap 50 wide in a slot 100 wide gets
  // scaleX 2.
  if (fit && w_ > 0 && h_ > 0 && picture_->bitmapData()->width() > 0 &&
      picture_->bitmapData()->height() > 0) {
    picture_->setScaleX(w_ / picture_->bitmapData()->width());
    picture_->setScaleY(h_ / picture_->bitmapData()->height());
  }
  addChildAt(picture_, 0);
}

}  // namespace qf::clips
