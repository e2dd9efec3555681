#pragma once
// Software compositing of display trees and bitmaps.
#include <span>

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
  // For a whole-pixel copy of a bitmap: only these target spans need drawing.
  const std::span<const RowSpan>* only = nullptr;
  // Set by a draw that followed `only`: the target area it kept to the spans in.
  IntRect* followedOnly = nullptr;

  // Draws src (its local space = the bitmap's pixel grid) with this context.
  void drawBitmap(const BitmapData& src, bool smoothing) const;
  void drawBitmap(const BitmapData& src, const IntRect& srcRect, bool smoothing) const;
};

// Scratch bitmaps for group layers and mask covers, kept from frame to frame: a layer takes a
// free one (growing it only when it is too small) and gives it back when it is done, so once
// the largest layers of a scene have been seen, drawing it allocates nothing.
class LayerArena {
 public:
  class Lease {
   public:
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease();
    BitmapData& bitmap() const { return *bitmap_; }

   private:
    friend class LayerArena;
    Lease(std::size_t slot, BitmapData* b) : slot_(slot), bitmap_(b) {}
    std::size_t slot_;
    BitmapData* bitmap_;
  };
  // A clear transparent bitmap of that size, until the lease ends.
  static Lease take(int width, int height);
  // Bytes the arena holds.
  static std::size_t heldBytes();
};

// The target pixels drawing obj through m can touch (its bounds grown by a pixel for
// sampling and anti-aliasing), within clip.
IntRect drawnArea(const DisplayObject& obj, const Matrix& m, const IntRect& clip);

// Renders obj (with its own transform, alpha, blend and mask) into ctx, where ctx.matrix
// maps obj's parent space to the target.
void renderDisplayObject(const DisplayObject& obj, RenderContext& ctx);
// Renders obj's content and children only (no own transform/blend/mask), ctx.matrix
// being obj's local -> target.
void renderContent(const DisplayObject& obj, RenderContext& ctx);

// Whether obj with this blend mode is drawn into a layer first and composited as one.
bool needsGroup(const DisplayObject& obj, BlendMode blend);

// Blends n premultiplied pixels of src onto dst with a 0..256 alpha scale.
// The normal and multiply blends run as vector loops.
void blendSpan(std::uint32_t* dst, const std::uint32_t* src, int n, BlendMode mode, int alpha256 = 256);
// The same, one pixel at a time: the reference the vector loops match byte for byte.
void blendSpanReference(std::uint32_t* dst, const std::uint32_t* src, int n, BlendMode mode,
                        int alpha256 = 256);
// As blendSpan with a per-pixel 0..255 coverage.
void blendSpanCoverage(std::uint32_t* dst, const std::uint32_t* src, const std::uint8_t* coverage, int n,
                       BlendMode mode);

}  // namespace qf
