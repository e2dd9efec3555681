#pragma once
// Raster items and the yard's software renderer. Every picture of the yard is an item: a
// picture, a canvas point and a depth. The renderer paints the unsorted items in the order
// they became visible, then the sorted ones by ascending depth, into the yard canvas.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "platform/display/bitmap_data.hpp"
#include "platform/display/damage.hpp"
#include "platform/display/display_object.hpp"
#include "platform/display/geometry.hpp"
#include "platform/display/pixel_runs.hpp"
#include "platform/fx/filters.hpp"

namespace qf {

class RasterData;
class Renderer;
using RasterDataPtr = std::shared_ptr<RasterData>;
using PointPtr = std::shared_ptr<Point>;

class RasterData {
 public:
  // A bitmap, a clip or another drawable; monostate is no picture.
  using Picture = std::variant<std::monostate, BitmapDataPtr, DisplayObjectPtr>;
  static constexpr double kUnplacedDepth = 2147483647.0;

  // Registers a new item: on the unsorted list when unsorted, else on the sorted list (which
  // then needs a sort). The item keeps `pt` itself; owners move it by changing that point.
  static RasterDataPtr create(Picture data, PointPtr pt, double depth,
                              std::optional<BlendMode> blend = std::nullopt, bool unsorted = false);
  ~RasterData() = default;
  RasterData(const RasterData&) = delete;
  RasterData& operator=(const RasterData&) = delete;

  const Picture& data() const { return data_; }
  void setData(Picture data);
  const PointPtr& pt() const { return pt_; }
  void setPt(PointPtr pt);
  const Rect& rect() const { return rect_; }
  double depth() const { return depth_; }
  void setDepth(double depth);
  void setBlendMode(std::optional<BlendMode> blend);
  void setFilter(std::optional<fx::BitmapFilter> filter);
  // Factors; stored as whole percentages cut toward zero.
  void setScaleX(double factor);
  void setScaleY(double factor);
  int scaleXPercent() const { return scaleX_; }
  int scaleYPercent() const { return scaleY_; }
  // 0..1; stored as ceil(alpha * 255) in the top byte.
  void setAlpha(double alpha);
  std::uint32_t alphaWord() const { return alpha_; }
  bool visible() const { return visible_; }
  void setVisible(bool visible);
  bool unsorted() const { return unSorted_; }
  bool cleared() const { return cleared_; }
  std::uint32_t id() const { return id_; }

  // A new sorted item with the same picture, point object and depth.
  RasterDataPtr clone() const;
  // Releases the item once: off every list; dispose frees a bitmap picture's pixels.
  void clear(bool dispose = false);

  // Releases every item and empties the lists (the yard teardown).
  static void clearAll(bool dispose = false);
  static const std::vector<RasterDataPtr>& rasterData();
  static const std::vector<RasterData*>& visibleData();
  static const std::vector<RasterData*>& unsortedData();
  static bool needsSort();
  // Bytes of all bitmap pictures, width * height * 4 each.
  static std::int64_t totalMemory();

  // The rectangle a picture covers in its own coordinates: a bitmap's size at (0, 0), a
  // clip's bounds, else empty.
  static Rect measure(const Picture& data);

 private:
  friend class Renderer;  // the renderer reads the fields directly
  struct Lists;
  struct Made;  // the item and its count in one block
  static Lists& lists();
  RasterData() = default;
  bool live() const;
  void listAdd();
  void listRemove();
  void release(bool dispose);

  Picture data_;
  PointPtr pt_;
  double depth_ = 0;
  Rect rect_;
  std::optional<BlendMode> blendMode_;
  std::optional<fx::BitmapFilter> filter_;
  int scaleX_ = 100, scaleY_ = 100;
  std::uint32_t alpha_ = 0xFF000000u;
  bool visible_ = true;
  bool unSorted_ = false;
  bool cleared_ = false;
  std::uint32_t id_ = 0;
  std::uint64_t epoch_ = 0;  // the list set the item was registered in
  std::uint64_t filterChanges_ = 0;
  mutable DrawnSlot drawn_;  // where the renderer's last pass painted it
};

// Paints the item lists into a canvas. render() covers the view rectangle (rounded out, one
// pixel more to the right and bottom for a ground at a fractional position), so a frame costs
// what the screen shows; render(region) paints another part of the canvas. Inside the painted
// region every pixel is what a repaint of the whole canvas would give. render() repaints
// only where items changed since its last call and the part of the view that is new.
class Renderer {
 public:
  Renderer(BitmapDataPtr canvas, Rect viewRect);
  void setCanvas(BitmapDataPtr canvas) { canvas_ = std::move(canvas); }
  const BitmapDataPtr& canvas() const { return canvas_; }
  void setViewRect(const Rect& r) { viewRect_ = r; }
  const Rect& viewRect() const { return viewRect_; }
  // The canvas holds the yard at this scale: 1, or 0.5 for the zoomed-out yard, painted at
  // the size it is shown (canvas pixel (x, y) is the yard's pixel (2x, 2y)). The view
  // rectangle stays in the yard's full-size coordinates.
  void setScale(double scale) { scale_ = scale == 0.5 ? 0.5 : 1.0; }
  double scale() const { return scale_; }
  // The canvas part render() paints.
  IntRect paintRegion() const;

  void render();
  void render(const IntRect& region);
  // Paints several parts of the canvas (rectangles that do not overlap) in one pass over the
  // items; in each, every pixel becomes what a repaint of the whole canvas gives.
  void render(std::span<const IntRect> regions);
  // The next render() paints the whole view.
  void repaintAll() { full_ = true; }
  // Where the last render() painted.
  std::span<const IntRect> paintedRects() const { return painted_.rects(); }

 private:
  void sortIfNeeded();
  void record(const RasterData& item);
  void paint(const RasterData& item, const IntRect& clip);
  // A whole-pixel picture (top left x, y in full-size pixels) on the half-size canvas, only
  // the spans given.
  void paintHalf(const RasterData& item, const BitmapData* src, int x, int y, bool plain, const IntRect& dest,
                 std::span<const RowSpan> only);
  // Paints the items into one clip, leaving out what opaque pictures above them cover.
  void paintClip(const IntRect& clip);
  // The yard's full-size coordinates to the canvas's: x * scale + (1 - scale) / 2, so a
  // canvas pixel's centre lands on the centre of the yard pixel it shows.
  Matrix toCanvas() const;
  BitmapDataPtr canvas_;
  Rect viewRect_;
  double scale_ = 1;
  std::vector<IntRect> clips_;  // the regions being painted, cut to the canvas
  // Per painted clip: the items in painting order, a bit per clip pixel that an opaque
  // picture above covers, and the spans each whole-pixel picture still has to draw.
  struct Pass {
    std::vector<const RasterData*> order;
    std::vector<std::uint64_t> cover;
    std::vector<RowSpan> spans;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> itemSpans;
  };
  Pass pass_;
  DrawnItems items_;
  DirtyRegion painted_;
  IntRect lastRegion_;
  const BitmapData* lastCanvas_ = nullptr;
  std::uint64_t lastEpoch_ = 0;
  bool full_ = true;
};

}  // namespace qf
