/*
 * Defines the display objects that have content of their own to draw. Two answer bounds, hits and
 * content keys from a Graphics they own, the third from bitmap data held through a shared pointer.
 * Stage's hit search calls hitTestSelf with a point in the object's local space.
 */
#pragma once
// Sprite (a container that draws vector graphics), Shape (graphics only) and Bitmap.
#include "platform/display/bitmap_data.hpp"
#include "platform/display/display_object.hpp"
#include "platform/display/graphics.hpp"

namespace qf {

// The overrides here speak for the sprite's own graphics; children are not included in them.
class Sprite : public DisplayObjectContainer {
 public:
  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }
  void renderSelf(RenderContext& ctx) const override;
  std::uint64_t contentKey() const override { return graphics_.version(); }
  Rect selfBounds() const override { return graphics_.bounds(); }
  bool hitTestSelf(double lx, double ly) const override { return graphics_.hitTest(lx, ly); }
  // An object whose hit area replaces this sprite's own (not drawn for hits' sake).
  void setHitArea(DisplayObjectPtr area) { hitArea_ = std::move(area); }
  const DisplayObjectPtr& hitArea() const { return hitArea_; }

 private:
  Graphics graphics_;
  // Null means the graphics and children are tested. When set, Stage's search asks this object
  // alone and skips the children.
  DisplayObjectPtr hitArea_;
};

class Shape : public DisplayObject {
 public:
  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }
  void renderSelf(RenderContext& ctx) const override;
  std::uint64_t contentKey() const override { return graphics_.version(); }
  Rect selfBounds() const override { return graphics_.bounds(); }
  bool hitTestSelf(double lx, double ly) const override { return graphics_.hitTest(lx, ly); }

 private:
  Graphics graphics_;
};

// Shows a (possibly shared) bitmap. Hits cover the whole bitmap rectangle.
class Bitmap : public DisplayObject {
 public:
  Bitmap() = default;
  explicit Bitmap(ConstBitmapDataPtr data, bool smoothing = false)
      : data_(std::move(data)), smoothing_(smoothing) {}
  const ConstBitmapDataPtr& bitmapData() const { return data_; }
  // Null is accepted: nothing is drawn and the bounds are empty.
  void setBitmapData(ConstBitmapDataPtr d) { data_ = std::move(d); }
  bool smoothing() const { return smoothing_; }
  void setSmoothing(bool s) { smoothing_ = s; }

  void renderSelf(RenderContext& ctx) const override;
  std::uint64_t contentKey() const override;
  Rect selfBounds() const override;
  bool hitTestSelf(double lx, double ly) const override { return selfBounds().contains(lx, ly); }

 private:
  // Const, so this object cannot edit the pixels; edits made by another holder show up in
  // contentKey through the version.
  ConstBitmapDataPtr data_;
  bool smoothing_ = false;
};

using SpritePtr = std::shared_ptr<Sprite>;
using ShapePtr = std::shared_ptr<Shape>;
using BitmapPtr = std::shared_ptr<Bitmap>;

}  // namespace qf
