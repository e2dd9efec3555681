#pragma once
// ARGB bitmap storage shared by the renderer, text, codecs, filters and video.
// Pixels are kept premultiplied (0xAARRGGBB with colour channels scaled by alpha) so
// compositing is a multiply-add; the 32-bit accessors take and give straight alpha.
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/core/huge_pages.hpp"
#include "platform/core/kept_blocks.hpp"
#include "platform/display/dirty_region.hpp"
#include "platform/display/geometry.hpp"

namespace qf {

class DisplayObject;
class PixelRuns;
struct RowSpan;

// Pixel storage: large bitmaps (the yard canvas) on huge pages; small ones made while a
// kept::Drawing is open in kept room.
struct PixelAllocator {
  using value_type = std::uint32_t;
  template <class U>
  struct rebind {
    static_assert(std::is_same_v<U, std::uint32_t>, "pixel storage only");
    using other = PixelAllocator;
  };
  static bool huge(std::size_t n) { return n * sizeof(std::uint32_t) >= 2 * kHugePageBytes; }
  std::uint32_t* allocate(std::size_t n) {
    return static_cast<std::uint32_t*>(huge(n) ? allocateOnHugePages(n * sizeof(std::uint32_t))
                                               : kept::allocate(n * sizeof(std::uint32_t)));
  }
  void deallocate(std::uint32_t* p, std::size_t n) noexcept {
    if (huge(n))
      freeOnHugePages(p);
    else
      kept::deallocate(p);
  }
  bool operator==(const PixelAllocator&) const = default;
};

class BitmapData {
 public:
  BitmapData() = default;
  // transparent=false makes an opaque bitmap: alpha is forced to 0xFF on every write.
  BitmapData(int width, int height, bool transparent = true, std::uint32_t fillArgb = 0x00000000);
  // A copy has its own pixels (made again first when the source's are dropped) and cannot
  // drop them.
  BitmapData(const BitmapData& other);
  BitmapData& operator=(const BitmapData& other);
  BitmapData(BitmapData&&) noexcept = default;
  BitmapData& operator=(BitmapData&&) noexcept = default;

  int width() const { return width_; }
  int height() const { return height_; }
  bool transparent() const { return transparent_; }
  bool disposed() const { return disposed_; }
  IntRect rect() const { return {0, 0, width_, height_}; }

  // Premultiplied storage, row-major, stride == width. Writable access counts as a change;
  // who writes through these also marks where (markChanged), for redrawing what shows them.
  std::uint32_t* data() {
    use();
    changed();
    return pixels_.data();
  }
  const std::uint32_t* data() const {
    use();
    return pixels_.data();
  }
  std::uint32_t* row(int y) {
    use();
    changed();
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }
  const std::uint32_t* row(int y) const {
    use();
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }

  // Pixels that can be dropped and made again: a decoded picture keeps what remakes it
  // from its file, so a cache over many pictures can hold only the recently drawn ones.
  // The remake runs on the first read after a drop; it gives a bitmap of the same size. A
  // write through the bitmap forgets the remake (the pixels are then its own).
  using Remake = std::function<std::shared_ptr<BitmapData>()>;
  void setRemake(Remake remake) { remake_ = std::move(remake); }
  bool canDrop() const { return remake_ != nullptr; }
  // Drops the pixels of a bitmap that can make them again; false (nothing done) otherwise.
  bool dropPixels();
  bool resident() const { return !dropped_; }
  // The bytes the pixels take while resident.
  std::size_t pixelBytes() const { return static_cast<std::size_t>(width_) * height_ * sizeof(std::uint32_t); }
  // The use clock: each read or write of the pixels stamps the bitmap with the clock's
  // value, and each stage render moves the clock on, so a stamp tells the frame a bitmap
  // was last drawn in.
  std::uint64_t lastUse() const { return lastUse_; }
  // Counts as never used (a picture just decoded, not yet drawn).
  void clearUse() { lastUse_ = 0; }
  static std::uint64_t useClock();
  static void advanceUseClock();

  // Straight-alpha access; out-of-range reads give 0, writes are ignored.
  std::uint32_t getPixel32(int x, int y) const;
  void setPixel32(int x, int y, std::uint32_t argb);
  // RGB only (alpha read as opaque for getPixel, kept for setPixel on transparent bitmaps).
  std::uint32_t getPixel(int x, int y) const;
  void setPixel(int x, int y, std::uint32_t rgb);
  void fillRect(const IntRect& r, std::uint32_t argb);
  // The smallest rectangle holding every pixel whose straight ARGB, masked, equals colour
  // (findColor false: every pixel that does not); empty when there is none.
  IntRect getColorBoundsRect(std::uint32_t mask, std::uint32_t colour, bool findColor = true) const;
  void dispose();
  // Makes this a clear transparent bitmap of that size, keeping its storage when it is large
  // enough (scratch layers reuse one bitmap from frame to frame).
  void reuseAs(int width, int height);
  // Pixels the storage can hold without growing.
  std::size_t capacity() const { return pixels_.capacity(); }

  // Copies (mergeAlpha=false: replaces) or blends (mergeAlpha=true) a rectangle of src
  // to destPoint. With alphaBitmap, the source alpha is multiplied by the alpha of
  // alphaBitmap at alphaPoint + (offset within the rectangle). Clipped to both bitmaps.
  void copyPixels(const BitmapData& src, const IntRect& srcRect, Point destPoint,
                  const BitmapData* alphaBitmap = nullptr, Point alphaPoint = {}, bool mergeAlpha = false);
  // Blends a rectangle of src over this bitmap at destPoint, the source scaled by alpha/255
  // first: copyPixels with mergeAlpha through a mask of that alpha everywhere, without the
  // mask and at the speed of the blend loops. Clipped to both bitmaps.
  // With `only`, just the parts of those target spans (the rest is painted over later).
  void mergePixels(const BitmapData& src, const IntRect& srcRect, Point destPoint, std::uint32_t alpha = 255,
                   const std::span<const RowSpan>* only = nullptr);
  // Draws a display object (with its children, at its local origin) or a bitmap through
  // matrix, colour transform and blend mode, optionally clipped to clipRect.
  void draw(const DisplayObject& source, const Matrix& matrix = {}, const ColorTransform& ct = {},
            BlendMode blend = BlendMode::Normal, const IntRect* clipRect = nullptr, bool smoothing = false);
  // `only` as for mergePixels; a draw that is not a whole-pixel copy may ignore it.
  void draw(const BitmapData& source, const Matrix& matrix = {}, const ColorTransform& ct = {},
            BlendMode blend = BlendMode::Normal, const IntRect* clipRect = nullptr, bool smoothing = false,
            const std::span<const RowSpan>* only = nullptr);
  // Applies a colour transform to a rectangle in place.
  void colorTransform(const IntRect& r, const ColorTransform& ct);
  // Moves the content by (dx, dy); the uncovered area keeps its old pixels.
  void scroll(int dx, int dy);
  std::shared_ptr<BitmapData> clone() const;
  // Batching hints kept for callers written for the runtime; drawing is immediate.
  void lock() {}
  void unlock() {}

  // The rows' runs of clear, partly clear and opaque pixels, for drawing this bitmap: worked
  // out once it has been drawn twice without a change in between (pictures, not canvases),
  // and kept until it changes; null before that or when its rows are too broken up to help.
  std::shared_ptr<const PixelRuns> drawingRuns() const;
  // The runs when they are worked out, without counting as a draw.
  const PixelRuns* builtRuns() const { return runsState_ == RunsState::Built ? runs_.get() : nullptr; }
  // Where the pixels changed, for redrawing only that part of what shows them.
  const ChangeLog& changes() const { return changes_; }
  void markChanged(const IntRect& r) { changes_.mark(r.intersect(rect())); }
  void markChanged() { changes_.markAll(); }

  static std::uint32_t premultiply(std::uint32_t argb);
  static std::uint32_t unpremultiply(std::uint32_t pargb);

 private:
  int width_ = 0, height_ = 0;
  bool transparent_ = true;
  bool disposed_ = false;
  std::vector<std::uint32_t, PixelAllocator> pixels_;
  Remake remake_;
  mutable bool dropped_ = false;
  mutable std::uint64_t lastUse_ = 0;
  void use() const {
    lastUse_ = useClock();
    if (dropped_) remakePixels();
  }
  void remakePixels() const;

  enum class RunsState : std::uint8_t { Changed, DrawnOnce, Built, NotWorth };
  void changed() {
    // Pixels written here are no longer the file's: they stay.
    if (remake_) remake_ = nullptr;
    if (runsState_ != RunsState::Changed) dropRuns();
  }
  void dropRuns();
  mutable RunsState runsState_ = RunsState::Changed;
  mutable std::shared_ptr<const PixelRuns> runs_;
  ChangeLog changes_;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;
using ConstBitmapDataPtr = std::shared_ptr<const BitmapData>;

}  // namespace qf
