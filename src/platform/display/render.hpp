#pragma once
// Software compositing of display trees and bitmaps.
#include "platform/display/bitmap_data.hpp"
#include "platform/display/geometry.hpp"

namespace qf {

class DisplayObject;

// Where and how an object draws: its local -> target matrix, the accumulated colour
// transform, the blend mode and the clip rectangle in target pixels.
struct RenderContext {
  BitmapData* target = nullptr;
  IntRect clip;
  Matrix matrix;
  ColorTransform color;
  BlendMode blend = BlendMode::Normal;
  bool forceSmoothing = false;

  // Draws src (its local space = the bitmap's pixel grid) with this context.
  void drawBitmap(const BitmapData& src, bool smoothing) const;
  void drawBitmap(const BitmapData& src, const IntRect& srcRect, bool smoothing) const;
};

// Renders obj (with its own transform, alpha, blend and mask) into ctx, where ctx.matrix
// maps obj's parent space to the target.
void renderDisplayObject(const DisplayObject& obj, RenderContext& ctx);
// Renders obj's content and children only (no own transform/blend/mask), ctx.matrix
// being obj's local -> target.
void renderContent(const DisplayObject& obj, RenderContext& ctx);

// Blends n premultiplied pixels of src onto dst with a 0..256 alpha scale.
void blendSpan(std::uint32_t* dst, const std::uint32_t* src, int n, BlendMode mode, int alpha256 = 256);
// As blendSpan with a per-pixel 0..255 coverage.
void blendSpanCoverage(std::uint32_t* dst, const std::uint32_t* src, const std::uint8_t* coverage, int n,
                       BlendMode mode);

}  // namespace qf
