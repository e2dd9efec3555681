#pragma once
// A place in a clip for a picture that arrives later (the game's image cache loads it by
// key): it shows placeholder art until setPicture, then the picture at the slot's origin.
#include <string>

#include "platform/display/sprite.hpp"

namespace qf::clips {

class ImageSlot : public Sprite {
 public:
  const std::string& imageKey() const { return key_; }
  void setImageKey(std::string key) { key_ = std::move(key); }
  bool hasPicture() const { return picture_ != nullptr; }
  const BitmapPtr& picture() const { return picture_; }
  // Replaces the placeholder (or the earlier picture); nullptr brings the placeholder back.
  // With fit, the picture is scaled to the slot's size.
  void setPicture(ConstBitmapDataPtr data, bool fit = false);

  double slotWidth() const { return w_; }
  double slotHeight() const { return h_; }

 private:
  friend class ClipLibrary;
  std::string key_;
  double left_ = 0, top_ = 0, w_ = 0, h_ = 0;
  DisplayObjectPtr placeholder_;
  BitmapPtr picture_;
};

using ImageSlotPtr = std::shared_ptr<ImageSlot>;

}  // namespace qf::clips
