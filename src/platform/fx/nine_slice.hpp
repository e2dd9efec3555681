#pragma once
// Nine-slice stretching: the corners of a picture keep their pixels, the edges stretch along
// one axis and the centre along both, so a board or button frame can take any size.
#include "platform/display/bitmap_data.hpp"
#include "platform/display/display_object.hpp"

namespace qf::fx {

// `inner` is the stretchable centre in source pixels (clamped to the source). A size smaller
// than the two corners together shrinks the corners in proportion.
BitmapData nineSlice(const BitmapData& source, const IntRect& inner, int width, int height,
                     bool smoothing = true);

// A picture shown nine-sliced. Its width and height set the drawn size (whole pixels) rather
// than the scale; scaleX and scaleY still scale the result.
class ScaleBitmap : public DisplayObject {
 public:
  ScaleBitmap() = default;
  ScaleBitmap(ConstBitmapDataPtr data, const IntRect& inner, bool smoothing = true);

  const ConstBitmapDataPtr& bitmapData() const { return data_; }
  void setBitmapData(ConstBitmapDataPtr d);
  const IntRect& scale9Grid() const { return inner_; }
  void setScale9Grid(const IntRect& inner);
  // Hide the display object's scaling setters: sizing redraws the slices.
  void setWidth(double w);
  void setHeight(double h);
  void setSize(double w, double h);
  double innerWidth() const { return width_; }
  double innerHeight() const { return height_; }

  void renderSelf(RenderContext& ctx) const override;
  std::uint64_t contentKey() const override;
  Rect selfBounds() const override;
  bool hitTestSelf(double lx, double ly) const override { return selfBounds().contains(lx, ly); }

  // The sliced picture at the current size (made on demand, kept until something changes).
  const BitmapData* picture() const;

 private:
  ConstBitmapDataPtr data_;
  IntRect inner_;
  bool smoothing_ = true;
  double width_ = 0, height_ = 0;
  mutable std::unique_ptr<BitmapData> picture_;
};

using ScaleBitmapPtr = std::shared_ptr<ScaleBitmap>;

}  // namespace qf::fx
