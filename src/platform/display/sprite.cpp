/*
 * Draws sprites and shapes from their vector graphics, and bitmaps from shared pixel data.
 */
#include "platform/display/sprite.hpp"

#include "platform/display/render.hpp"

namespace qf {

void Sprite::renderSelf(RenderContext& ctx) const { graphics_.render(ctx); }
void Shape::renderSelf(RenderContext& ctx) const { graphics_.render(ctx); }

void Bitmap::renderSelf(RenderContext& ctx) const {
  if (data_ && !data_->disposed()) ctx.drawBitmap(*data_, smoothing_);
}

// Swapping the bitmap, toggling smoothing or a new change version alters what goes into the key.
std::uint64_t Bitmap::contentKey() const {
  std::uint64_t k = mixKey(reinterpret_cast<std::uintptr_t>(data_.get()), smoothing_);
  return data_ ? mixKey(k, data_->changes().version()) : k;
}

Rect Bitmap::selfBounds() const {
  if (!data_) return {};
  return {0, 0, static_cast<double>(data_->width()), static_cast<double>(data_->height())};
}

}  // namespace qf
