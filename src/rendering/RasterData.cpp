/*
 * Keeps the pictures that make up the scene and repaints the parts of the canvas that changed, or
 * the whole view when that is cheaper. Items enter the context's Lists through create() and leave
 * through clear() or clearAll(); setters note when the order must be redone. Renderer::render()
 * sorts, records a key and an area per item, and passes the differing areas to paintClip(), which
 * finds hidden pixels top down and then paints bottom up. Lists::all shares ownership of the items
 * while the other two lists hold bare pointers, so an item must leave those before its last
 * reference goes.
 */
#include "rendering/RasterData.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>

#include "platform/core/kept_blocks.hpp"
#include "platform/display/clip.hpp"
#include "shell/GameContext.hpp"

namespace qf {

namespace {
// Every list set gets a fresh number, so an item of a torn-down yard (or of an earlier game
// context) never reaches the lists of the next one.
std::uint64_t nextEpoch() {
  // Atomic and shared by all contexts, so two list sets can't get the same number even when made
  // on different threads.
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

void eraseOne(std::vector<RasterData*>& list, const RasterData* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

// Turns a factor into whole percent, cutting off the rest: 0.5 gives 50 and 0.299 gives 29. NaN
// becomes 0 and huge values are clamped, because converting either to int would be undefined.
int toPercent(double factor) {
  double v = std::trunc(factor * 100);
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}
}  // namespace

// The lists of one game context. Hidden items stay in `all` but are in neither of the two drawing
// lists.
struct RasterData::Lists {
  std::vector<RasterDataPtr> all;     // s_rasterData
  std::vector<RasterData*> sorted;    // s_visibleData
  std::vector<RasterData*> unsorted;  // s_unsortedData
  bool needsSort = false;             // s_needsSort
  std::uint32_t nextId = 0;
  std::uint64_t epoch = nextEpoch();
};

RasterData::Lists& RasterData::lists() { return GameContext::current().service<Lists>(); }

// Setters ask this before they touch the lists; an item that outlived clearAll() can still be
// changed but no longer affects what is drawn.
bool RasterData::live() const { return !cleared_ && epoch_ == lists().epoch; }

struct RasterData::Made : RasterData {};

RasterDataPtr RasterData::create(Picture data, PointPtr pt, double depth, std::optional<BlendMode> blend,
                                 bool unsorted) {
  Lists& l = lists();
  RasterDataPtr item = std::allocate_shared<Made>(kept::Allocator<Made>{});  // kept room while drawing
  item->data_ = std::move(data);
  item->rect_ = measure(item->data_);
  // The point is shared with the caller, who can move the item by changing it; no setter runs
  // then, so the renderer reads the point anew on each pass. Without one the item sits at the
  // origin.
  item->pt_ = pt ? std::move(pt) : std::make_shared<Point>();
  item->depth_ = depth;
  item->blendMode_ = blend;
  item->unSorted_ = unsorted;
  item->id_ = l.nextId++;
  item->epoch_ = l.epoch;
  l.all.push_back(item);
  if (unsorted) {
    l.unsorted.push_back(item.get());
  } else {
    l.sorted.push_back(item.get());
    l.needsSort = true;
  }
  return item;
}

// Null pictures and display objects that are not a Clip measure as an empty rectangle.
Rect RasterData::measure(const Picture& data) {
  if (auto* bmp = std::get_if<BitmapDataPtr>(&data)) {
    if (*bmp) return {0, 0, double((*bmp)->width()), double((*bmp)->height())};
  } else if (auto* obj = std::get_if<DisplayObjectPtr>(&data)) {
    if (*obj && dynamic_cast<const Clip*>(obj->get())) return (*obj)->getBounds(obj->get());
  }
  return {};
}

void RasterData::setData(Picture data) {
  if (cleared_) return;
  data_ = std::move(data);
  rect_ = measure(data_);
}

void RasterData::setPt(PointPtr pt) {
  if (!cleared_ && pt) pt_ = std::move(pt);
}

void RasterData::setDepth(double depth) {
  if (depth == depth_) return;
  depth_ = depth;
  // Only marks the list; the sort waits for the next paint, so many depth changes in one frame
  // cost one sort.
  if (live()) lists().needsSort = true;
}

void RasterData::setBlendMode(std::optional<BlendMode> blend) {
  if (!cleared_) blendMode_ = blend;
}
void RasterData::setFilter(std::optional<fx::BitmapFilter> filter) {
  // The counter stands in for the filter in the renderer's key, so every call, even with an equal
  // filter, causes a repaint of the item.
  if (!cleared_) filter_ = std::move(filter), ++filterChanges_;
}
void RasterData::setScaleX(double factor) { scaleX_ = toPercent(factor); }
void RasterData::setScaleY(double factor) { scaleY_ = toPercent(factor); }

void RasterData::setAlpha(double alpha) {
  // Rounds up, so any alpha above zero stays at least 1 of 255; 0.5 gives 127.5 and is stored as
  // 128 in the top byte. NaN counts as 0.
  double a = std::ceil(std::clamp(alpha == alpha ? alpha : 0.0, 0.0, 1.0) * 255);
  alpha_ = static_cast<std::uint32_t>(a) << 24;
}

// Appends at the end, and the sort is stable, so an item hidden and shown again lies above others
// of equal depth.
void RasterData::listAdd() {
  Lists& l = lists();
  (unSorted_ ? l.unsorted : l.sorted).push_back(this);
  l.needsSort = true;
}

void RasterData::listRemove() {
  Lists& l = lists();
  eraseOne(unSorted_ ? l.unsorted : l.sorted, this);
  l.needsSort = true;
}

void RasterData::setVisible(bool visible) {
  // Returning early on an unchanged value keeps an item from being listed twice.
  if (visible == visible_) return;
  visible_ = visible;
  if (!live()) return;
  if (visible)
    listAdd();
  else
    listRemove();
}

// The copy shares both the picture and the point, so moving that point moves both items. Blend
// mode, filter, scale and alpha are not passed on.
RasterDataPtr RasterData::clone() const { return create(data_, pt_, depth_); }

// Leaves the lists alone; callers take the item out first. With `dispose` the bitmap itself is
// disposed, which also affects other items that share it.
void RasterData::release(bool dispose) {
  if (dispose)
    if (auto* bmp = std::get_if<BitmapDataPtr>(&data_); bmp && *bmp) (*bmp)->dispose();
  data_ = std::monostate{};
  pt_.reset();
  rect_ = {};
  blendMode_.reset();
  cleared_ = true;
}

void RasterData::clear(bool dispose) {
  if (cleared_) return;
  // The list may hold the last reference: keep the item alive until this call returns.
  RasterDataPtr keep;
  if (live()) {
    Lists& l = lists();
    // A hidden item has already left its drawing list, so only `all` remains to be searched.
    if (visible_) eraseOne(unSorted_ ? l.unsorted : l.sorted, this);
    auto it =
        std::find_if(l.all.begin(), l.all.end(), [this](const RasterDataPtr& p) { return p.get() == this; });
    if (it != l.all.end()) {
      keep = *it;
      l.all.erase(it);
    }
  }
  release(dispose);
}

void RasterData::clearAll(bool dispose) {
  Lists& l = lists();
  // The local copy keeps the items alive while the lists are emptied, so no bare pointer outlives
  // its item. The new epoch is set before the items are released, which makes live() false for all
  // of them.
  std::vector<RasterDataPtr> all = std::move(l.all);
  l.all.clear();
  l.sorted.clear();
  l.unsorted.clear();
  l.needsSort = false;
  l.epoch = nextEpoch();
  for (const RasterDataPtr& item : all) item->release(dispose);
}

const std::vector<RasterDataPtr>& RasterData::rasterData() { return lists().all; }
const std::vector<RasterData*>& RasterData::visibleData() { return lists().sorted; }
const std::vector<RasterData*>& RasterData::unsortedData() { return lists().unsorted; }
bool RasterData::needsSort() { return lists().needsSort; }

// Counts four bytes per pixel, hidden items included: 200 by 100 adds 80000. A bitmap used by two
// items counts twice. Widening before the product avoids int overflow.
std::int64_t RasterData::totalMemory() {
  std::int64_t sum = 0;
  for (const RasterDataPtr& item : lists().all)
    if (auto* bmp = std::get_if<BitmapDataPtr>(&item->data_); bmp && *bmp)
      sum += std::int64_t((*bmp)->width()) * (*bmp)->height() * 4;
  return sum;
}

// --- Renderer ---

Renderer::Renderer(BitmapDataPtr canvas, Rect viewRect) : canvas_(std::move(canvas)), viewRect_(viewRect) {}

// The canvas pixels to keep up to date, rounded outward with one to spare. A view from x = 10.2 to
// 110.2 gives 10 to 112 at full size, and 4 to 58 at half size.
IntRect Renderer::paintRegion() const {
  if (!canvas_ || viewRect_.empty()) return {};
  // Clamped first, since converting a double outside the int range is undefined.
  int x0 = static_cast<int>(std::floor(std::clamp(viewRect_.x, -1e9, 1e9)));
  int y0 = static_cast<int>(std::floor(std::clamp(viewRect_.y, -1e9, 1e9)));
  int x1 = static_cast<int>(std::ceil(std::clamp(viewRect_.right(), -1e9, 1e9))) + 1;
  int y1 = static_cast<int>(std::ceil(std::clamp(viewRect_.bottom(), -1e9, 1e9))) + 1;
  if (scale_ != 1) {
    // The canvas pixels showing [x0, x1) by [y0, y1), a pixel more each way.
    auto half = [](int v) { return static_cast<int>(std::floor(v / 2.0)); };
    x0 = half(x0) - 1, y0 = half(y0) - 1, x1 = half(x1) + 2, y1 = half(y1) + 2;
  }
  return IntRect{x0, y0, x1 - x0, y1 - y0}.intersect(canvas_->rect());
}

// Maps yard to canvas coordinates so that pixel centres meet. At scale 0.5 the shift is 0.25: the
// yard centre 6.5 maps to 3.25 + 0.25 = 3.5, the centre of canvas pixel 3. That agrees with
// paintClip(), where canvas pixel x shows yard pixel 2 * x.
Matrix Renderer::toCanvas() const {
  Matrix t = Matrix::scaling(scale_, scale_);
  t.translate((1 - scale_) / 2, (1 - scale_) / 2);
  return t;
}

void Renderer::sortIfNeeded() {
  RasterData::Lists& l = RasterData::lists();
  if (l.needsSort) {
    // Stable, so items of equal depth keep the order in which they joined the list.
    std::stable_sort(l.sorted.begin(), l.sorted.end(),
                     [](const RasterData* a, const RasterData* b) { return a->depth_ < b->depth_; });
    l.needsSort = false;
  }
}

namespace {
// Where a's pixels lie outside b: up to four bands.
void addOutside(const IntRect& a, const IntRect& b, DirtyRegion& out) {
  IntRect in = a.intersect(b);
  if (in.empty()) {
    out.add(a);
    return;
  }
  // The top and bottom bands take the full width and the side bands just the shared height, so
  // they don't overlap. Moving a 100 by 100 view right by 10 leaves one band with area, 10 by 100
  // on the right.
  out.add({a.x, a.y, a.width, in.y - a.y});
  out.add({a.x, in.y + in.height, a.width, a.y + a.height - in.y - in.height});
  out.add({a.x, in.y, in.x - a.x, in.height});
  out.add({in.x + in.width, in.y, a.x + a.width - in.x - in.width, in.height});
}
// Past this share of the view one pass over all of it is cheaper than several.
constexpr double kWholeShare = 0.6;
}  // namespace

// Notes where an item will be painted and a key made from what determines its look. Anything new
// that changes how an item is painted must be mixed into the key as well, or the change will not
// show until something else causes a repaint there.
void Renderer::record(const RasterData& item) {
  if (!item.pt_) return;
  const Point& pt = *item.pt_;
  std::uint64_t key = item.data_.index();
  for (double v : {pt.x, pt.y}) key = mixKey(key, std::bit_cast<std::uint64_t>(v));
  // Each scale goes through a 32-bit unsigned value first, so a negative one cannot spill into the
  // other's half.
  key = mixKey(key, std::uint64_t(std::uint32_t(item.scaleX_)) << 32 | std::uint32_t(item.scaleY_));
  // Alpha fills the top byte and the blend mode the low bits; the added 0x100 tells a mode of
  // value 0 from no mode.
  key = mixKey(key, item.alpha_ | (item.blendMode_ ? 0x100u + unsigned(*item.blendMode_) : 0u));
  // The added 1 keeps "no filter" apart from a filter whose counter is 0.
  key = mixKey(key, item.filter_ ? item.filterChanges_ + 1 : 0);
  Matrix m = Matrix::scaling(item.scaleX_ / 100.0, item.scaleY_ / 100.0);
  m.translate(pt.x, pt.y);
  if (scale_ != 1) m.concat(toCanvas());
  if (const BitmapDataPtr* bmp = std::get_if<BitmapDataPtr>(&item.data_); bmp && *bmp) {
    const BitmapData& src = **bmp;
    key = mixKey(key, reinterpret_cast<std::uintptr_t>(&src));
    Rect r{0, 0, double(src.width()), double(src.height())};
    if (item.filter_) {
      // Filtering an empty rectangle yields just the growth. With a growth of {-4, -4, 8, 8}, a 20
      // by 10 picture covers {-4, -4, 28, 18}.
      IntRect g = fx::generateFiltersRect({0, 0, 0, 0}, std::span<const fx::BitmapFilter>(&*item.filter_, 1));
      r = {r.x + g.x, r.y + g.y, r.width + g.width, r.height + g.height};
    }
    // A picture drawn plainly redraws only what changed in it; others redraw whole.
    bool plain =
        !item.blendMode_ && !item.filter_ && item.scaleX_ == 100 && item.scaleY_ == 100 && scale_ == 1;
    // Uses the floored position because the plain copy lands on whole pixels.
    Matrix at =
        Matrix::translation(std::floor(std::clamp(pt.x, -1e9, 1e9)), std::floor(std::clamp(pt.y, -1e9, 1e9)));
    if (plain)
      items_.add(item.drawn_, touchedBy(at.transformRect(r)), key, &src, at);
    else
      items_.add(item.drawn_, touchedBy(m.transformRect(r)), mixKey(key, src.changes().version()));
  } else if (auto* obj = std::get_if<DisplayObjectPtr>(&item.data_); obj && *obj) {
    // A display object has no single change counter here, so a key of its whole subtree stands in
    // for its content.
    key = mixKey(mixKey(key, reinterpret_cast<std::uintptr_t>(obj->get())), subtreeKey(**obj));
    items_.add(item.drawn_, touchedBy((*obj)->boundsUnder(m)), key);
  }
}

// Paints one frame. Sorting comes first because items are recorded in the order in which they will
// be painted.
void Renderer::render() {
  sortIfNeeded();
  painted_.clear();
  if (!canvas_) return;
  const IntRect region = paintRegion();
  RasterData::Lists& l = RasterData::lists();
  // Recording happens even when the whole view will be painted, as the next frame is compared with
  // this one.
  items_.begin();
  for (const RasterData* item : l.unsorted) record(*item);
  for (const RasterData* item : l.sorted) record(*item);
  // A forced repaint, another canvas or a new list set makes the last frame useless for
  // comparison.
  const bool whole = full_ || canvas_.get() != lastCanvas_ || l.epoch != lastEpoch_;
  full_ = false;
  lastCanvas_ = canvas_.get();
  lastEpoch_ = l.epoch;
  if (!whole) {
    items_.diff(region, painted_);
    // Pixels that have just scrolled into the region were not kept up to date, so they are painted
    // even if no item changed.
    addOutside(region, lastRegion_, painted_);
  }
  lastRegion_ = region;
  // For an 800 by 600 region the limit is 288000 pixels; above it one full pass replaces the
  // separate ones.
  if (whole || painted_.area() > kWholeShare * double(region.area())) {
    painted_.clear();
    painted_.add(region);
  }
  for (const IntRect& r : painted_.rects()) render(r);
}

void Renderer::render(const IntRect& region) { render(std::span<const IntRect>(&region, 1)); }

// Paints the given canvas areas without looking for changes. It sorts for itself because it can be
// called without render(). The areas must not overlap, and nothing is cleared first: pictures go
// over what the canvas already shows.
void Renderer::render(std::span<const IntRect> regions) {
  sortIfNeeded();
  RasterData::Lists& l = RasterData::lists();
  if (!canvas_) return;
  clips_.clear();
  for (const IntRect& r : regions)
    if (IntRect c = r.intersect(canvas_->rect()); !c.empty()) clips_.push_back(c);
  if (clips_.empty()) return;
  canvas_->lock();
  pass_.order.clear();
  // Unsorted items come first and so lie beneath all the sorted ones, whatever their depth.
  pass_.order.insert(pass_.order.end(), l.unsorted.begin(), l.unsorted.end());
  pass_.order.insert(pass_.order.end(), l.sorted.begin(), l.sorted.end());
  // The clips do not overlap, so each is painted on its own.
  for (const IntRect& clip : clips_) paintClip(clip);
  canvas_->unlock();
}

namespace {
// A picture drawn as a whole-pixel copy: where it lands and whether it is copied plainly.
struct WholePixelDraw {
  const BitmapData* src = nullptr;
  IntRect dest;        // within the clip
  int x = 0, y = 0;    // the picture's top left in the yard's full-size pixels
  bool plain = false;  // mergePixels, else draw() with the item's blend mode
};

// ceil(v / step) for step 1 or 2: the first canvas pixel at or right of yard pixel v.
inline int canvasPixel(int v, int step) { return step == 1 ? v : (v >= 0 ? (v + 1) / 2 : -(-v / 2)); }

// NaN fails the first comparison. The limit leaves room in an int for adding a picture's size
// later.
bool inPixelRange(double v) { return v == v && v > -1e9 && v < 1e9; }

// Bits [a, b) of a row of the cover.
inline void coverBits(std::uint64_t* row, int a, int b) {
  while (a < b) {
    // Fills one 64-bit word per turn: for [60, 70) first bits 60 to 63 of word 0, then bits 0 to 5
    // of word 1. A full upper end is handled apart, as shifting by 64 is undefined.
    const int w = a >> 6, lo = a & 63, hi = std::min(64, lo + (b - a));
    const std::uint64_t mask = (hi == 64 ? ~0ull : ((1ull << hi) - 1)) & (~0ull << lo);
    row[w] |= mask;
    a += hi - lo;
  }
}
// The first x in [x, b) whose bit is `set`, else b.
[[gnu::always_inline]] inline int nextBit(const std::uint64_t* row, int x, int b, bool set) {
  if (x >= b) return b;
  int w = x >> 6;
  // Looking for a clear bit is done by inverting the word; the mask drops the bits before x.
  std::uint64_t bits = (set ? row[w] : ~row[w]) & (~0ull << (x & 63));
  while (!bits) {
    if (++w << 6 >= b) return b;
    bits = set ? row[w] : ~row[w];
  }
  // The word may hold a match past b, hence the minimum.
  return std::min(b, (w << 6) + std::countr_zero(bits));
}
}  // namespace

// Paints one area in two passes. The first goes from the top item down and keeps, for each
// whole-pixel picture, the row spans not hidden by opaque pixels above it; the second paints from
// the bottom up using these spans.
void Renderer::paintClip(const IntRect& clip) {
  Pass& p = pass_;
  const std::size_t n = p.order.size();
  // The cover has one bit per clip pixel, each row rounded up to whole words: 100 pixels take 2.
  const int words = (clip.width + 63) / 64;
  p.cover.assign(static_cast<std::size_t>(words) * clip.height, 0);
  p.spans.clear();
  p.itemSpans.assign(n, {0, 0});
  constexpr std::uint32_t kWhole = ~0u;
  const BitmapData* canvas = canvas_.get();
  // Canvas pixel (x, y) shows the yard's pixel (step * x, step * y).
  const int step = scale_ == 1 ? 1 : 2;
  auto wholePixel = [&](const RasterData& item, WholePixelDraw& d) {
    // Filtered or scaled pictures, display objects and the canvas itself can't be copied pixel by
    // pixel and fall back to paint().
    if (!item.pt_ || item.filter_ || item.scaleX_ != 100 || item.scaleY_ != 100) return false;
    const BitmapDataPtr* bmp = std::get_if<BitmapDataPtr>(&item.data_);
    if (!bmp || !*bmp || (*bmp)->disposed() || bmp->get() == canvas) return false;
    const Point& pt = *item.pt_;
    if (!inPixelRange(pt.x) || !inPixelRange(pt.y)) return false;
    d.src = bmp->get();
    d.plain = !item.blendMode_;
    if (d.plain) {
      if ((item.alpha_ >> 24) == 0) return false;
      d.x = static_cast<int>(std::floor(pt.x)), d.y = static_cast<int>(std::floor(pt.y));
    } else {
      // The draw's nearest sampling at pixel centres.
      d.x = static_cast<int>(-std::floor(0.5 - pt.x)), d.y = static_cast<int>(-std::floor(0.5 - pt.y));
    }
    if (step != 1 && !d.plain && *item.blendMode_ != BlendMode::Normal &&
        *item.blendMode_ != BlendMode::Layer && *item.blendMode_ != BlendMode::Multiply)
      return false;
    // Both ends are converted, not the width, because the count depends on the start: 5 yard
    // pixels from 4 show as 3 canvas pixels (4, 6, 8), but from 5 as only 2 (6, 8).
    const int x0 = canvasPixel(d.x, step), y0 = canvasPixel(d.y, step);
    d.dest = IntRect{x0, y0, canvasPixel(d.x + d.src->width(), step) - x0,
                     canvasPixel(d.y + d.src->height(), step) - y0}
                 .intersect(clip);
    return true;
  };
  // Top down: what each whole-pixel picture shows past the opaque pictures above it.
  for (std::size_t i = n; i-- > 0;) {
    const RasterData& item = *p.order[i];
    WholePixelDraw d;
    // (Pictures outside the clip take the usual way, which leaves at once.)
    if (!wholePixel(item, d) || d.dest.empty()) {
      // Such an item hides nothing below it and is painted in full; opaque pictures above it are
      // painted later and cover the excess.
      p.itemSpans[i] = {kWhole, kWhole};
      continue;
    }
    // Kept as indices because the vector may reallocate while it grows.
    const auto begin = static_cast<std::uint32_t>(p.spans.size());
    for (int y = d.dest.y; y < d.dest.y + d.dest.height; ++y) {
      const std::uint64_t* row = p.cover.data() + static_cast<std::size_t>(y - clip.y) * words;
      const int end = d.dest.x + d.dest.width - clip.x;
      for (int x = d.dest.x - clip.x; x < end;) {
        // Steps through the uncovered runs: with [3, 6) covered in a row of 10, the spans are 0 to
        // 3 and 6 to 10.
        const int a = nextBit(row, x, end, false);
        if (a >= end) break;
        const int b = nextBit(row, a, end, true);
        p.spans.push_back({y, clip.x + a, clip.x + b});
        x = b;
      }
    }
    // Stored before the item's own opaque pixels enter the cover; the other way round it would
    // hide itself.
    p.itemSpans[i] = {begin, static_cast<std::uint32_t>(p.spans.size())};
    // A plain opaque pixel replaces whatever lies under it.
    const PixelRuns* runs = d.plain && (item.alpha_ >> 24) == 255 ? d.src->builtRuns() : nullptr;
    // Without run data the item only hides nothing: what lies below is painted and then painted
    // over.
    if (!runs) continue;
    for (int y = d.dest.y; y < d.dest.y + d.dest.height; ++y) {
      std::uint64_t* row = p.cover.data() + static_cast<std::size_t>(y - clip.y) * words;
      // Source columns, the end one past the last shown. At half size with d.x = 5 and canvas
      // pixels 3 to 7, they run from 1 up to 10.
      const int from = step * d.dest.x - d.x, to = step * (d.dest.x + d.dest.width - 1) - d.x + 1;
      runs->forEach(step * y - d.y, from, to, [&](int a, int b, PixelRuns::Kind k) {
        // Rounding both ends up marks just the canvas pixels whose yard pixel lies in the run; at
        // half size, a run holding only yard pixel 7 marks none.
        if (k == PixelRuns::Opaque)
          coverBits(row, canvasPixel(a + d.x, step) - clip.x, canvasPixel(b + d.x, step) - clip.x);
      });
    }
  }
  // Bottom up: paint.
  for (std::size_t i = 0; i < n; ++i) {
    const RasterData& item = *p.order[i];
    const auto [begin, end] = p.itemSpans[i];
    if (begin == kWhole) {
      paint(item, clip);
      continue;
    }
    WholePixelDraw d;
    // Works out the same placement as in the first pass, which kept only the spans, so the result
    // needs no check.
    wholePixel(item, d);
    const std::span<const RowSpan> only(p.spans.data() + begin, end - begin);
    if (step != 1) {
      paintHalf(item, d.src, d.x, d.y, d.plain, d.dest, only);
    } else if (d.plain) {
      canvas_->mergePixels(*d.src, {d.dest.x - d.x, d.dest.y - d.y, d.dest.width, d.dest.height},
                           {double(d.dest.x), double(d.dest.y)}, item.alpha_ >> 24, &only);
    } else {
      Matrix m = Matrix::scaling(1, 1);
      // Passes the unrounded point, as draw() does its own sampling; d.x and d.y were derived to
      // agree with it.
      m.translate(item.pt_->x, item.pt_->y);
      canvas_->draw(*d.src, m, {}, *item.blendMode_, &clip, false, &only);
    }
  }
}

void Renderer::paintHalf(const RasterData& item, const BitmapData* src, int x, int y, bool plain,
                         const IntRect& dest, std::span<const RowSpan> only) {
  // As mergePixels (plain) or a whole-pixel draw with the item's blend, of every other pixel.
  const std::uint32_t alpha = std::min<std::uint32_t>(item.alpha_ >> 24, 255);
  const BlendMode mode = plain ? BlendMode::Normal : *item.blendMode_;
  // Stretches 0..255 to 0..256 so that full alpha is an exact weight of 256; 128 becomes 129.
  // Blended items use full weight, as their alpha is not applied in the other drawing paths
  // either.
  const int a256 = plain ? static_cast<int>(alpha + (alpha >> 7)) : 256;
  const std::shared_ptr<const PixelRuns> runs = src->drawingRuns();
  // The rows are written directly, so the canvas has to be told what changed.
  canvas_->markChanged(dest);
  // (These blends leave an opaque canvas opaque: no alpha pass.)
  for (const RowSpan& s : only)
    blendBitmapRowHalf(canvas_->row(s.y) + s.x0, *src, runs.get(), 2 * s.x0 - x, 2 * s.y - y, s.x1 - s.x0,
                       mode, a256);
}

// The general way, for items that paintClip() could not treat as whole-pixel copies. It ignores
// the cover and is limited by the clip alone.
void Renderer::paint(const RasterData& item, const IntRect& clip) {
  if (!item.pt_) return;
  const Point& pt = *item.pt_;
  const BitmapDataPtr* bmp = std::get_if<BitmapDataPtr>(&item.data_);
  if (bmp && !*bmp) return;
  const bool plain = bmp && !item.blendMode_ && !item.filter_ && item.scaleX_ == 100 && item.scaleY_ == 100;
  if (plain && scale_ == 1) {
    // The plain copy: only the part inside the clip.
    const BitmapData& src = **bmp;
    int px = static_cast<int>(std::floor(std::clamp(pt.x, -1e9, 1e9)));
    int py = static_cast<int>(std::floor(std::clamp(pt.y, -1e9, 1e9)));
    IntRect dest = IntRect{px, py, src.width(), src.height()}.intersect(clip);
    if (dest.empty()) return;
    canvas_->mergePixels(src, {dest.x - px, dest.y - py, dest.width, dest.height},
                         {double(dest.x), double(dest.y)}, item.alpha_ >> 24);
    return;
  }
  Matrix m = Matrix::scaling(item.scaleX_ / 100.0, item.scaleY_ / 100.0);
  m.translate(pt.x, pt.y);
  if (scale_ != 1) m.concat(toCanvas());
  BlendMode blend = item.blendMode_.value_or(BlendMode::Normal);
  if (plain) {
    // (Scaled: a plain picture that cannot take the whole-pixel way.)
    ColorTransform ct;
    // draw() takes opacity as a factor, so the stored byte is turned back into 0 to 1; a fully
    // transparent picture is skipped.
    ct.alphaMultiplier = (item.alpha_ >> 24) / 255.0;
    if (ct.alphaMultiplier > 0) canvas_->draw(**bmp, m, ct, blend, &clip);
  } else if (bmp) {
    if (item.filter_) {
      const BitmapData& src = **bmp;
      fx::FilteredImage f =
          fx::applyFilters(src, src.rect(), std::span<const fx::BitmapFilter>(&*item.filter_, 1));
      // The filtered image may start left of and above its source. The offset is in source pixels,
      // so it comes before the item's scaling: -4 at 200 percent moves it by -8.
      Matrix fm = Matrix::translation(f.offset.x, f.offset.y);
      fm.concat(m);
      canvas_->draw(f.bitmap, fm, {}, blend, &clip);
    } else {
      canvas_->draw(**bmp, m, {}, blend, &clip);
    }
  } else if (auto* obj = std::get_if<DisplayObjectPtr>(&item.data_); obj && *obj) {
    canvas_->draw(**obj, m, {}, blend, &clip);
  }
}

}  // namespace qf
