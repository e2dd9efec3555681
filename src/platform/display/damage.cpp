#include "platform/display/damage.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/display/display_object.hpp"
#include "platform/display/render.hpp"
#include "platform/display/bitmap_data.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

namespace {

// Pixels an item may touch beyond its rounded bounds (smoothing, strokes, text snapping).
constexpr int kMargin = 2;
// Past this share of the screen one pass over the whole is cheaper than several.
constexpr double kWholeShare = 0.6;

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

std::uint64_t mixMatrix(std::uint64_t h, const Matrix& m) {
  for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) h = mixKey(h, bits(v));
  return h;
}

std::uint64_t mixColor(std::uint64_t h, const ColorTransform& c) {
  for (double v : {c.redMultiplier, c.greenMultiplier, c.blueMultiplier, c.alphaMultiplier, c.redOffset,
                   c.greenOffset, c.blueOffset, c.alphaOffset})
    h = mixKey(h, bits(v));
  return h;
}

std::uint64_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

}  // namespace

IntRect touchedBy(const Rect& r) {
  if (r.empty()) return {};
  auto lim = [](double v) { return std::clamp(v, -1.0e8, 1.0e8); };
  double x0 = lim(std::floor(r.x)), y0 = lim(std::floor(r.y)), x1 = lim(std::ceil(r.right())),
         y1 = lim(std::ceil(r.bottom()));
  return {static_cast<int>(x0) - kMargin, static_cast<int>(y0) - kMargin, static_cast<int>(x1 - x0) + 2 * kMargin,
          static_cast<int>(y1 - y0) + 2 * kMargin};
}

namespace {

// Masks draw from where they sit in the tree, so their key holds their place too.
std::uint64_t maskKey(const DisplayObject& obj) {
  const auto& mk = obj.mask();
  if (!mk) return 0;
  return mixKey(mixMatrix(address(mk.get()), mk->concatenatedMatrix()), subtreeKey(*mk));
}

}  // namespace

std::uint64_t subtreeKey(const DisplayObject& obj) {
  std::uint64_t h = mixMatrix(address(&obj), obj.matrix());
  h = mixColor(h, obj.colorTransform());
  h = mixKey(h, (obj.visible() ? 1u : 0u) | (obj.isMask() ? 2u : 0u) | (static_cast<unsigned>(obj.blendMode()) << 2));
  h = mixKey(h, obj.contentKey());
  if (const auto& hook = obj.renderHook()) h = mixKey(mixKey(h, address(hook.get())), hook->contentKey());
  h = mixKey(h, maskKey(obj));
  if (const auto* c = obj.asContainer()) {
    h = mixKey(h, c->children().size());
    for (const auto& k : c->children()) h = mixKey(h, subtreeKey(*k));
  }
  return h;
}

DirtyRegion DamageTracker::collect(const DisplayObject& root, const IntRect& bounds) {
  items_.begin();
  bool whole = full_ || bounds != bounds_ || root.renderHook() || root.mask();
  bounds_ = bounds;
  full_ = false;
  // The root draws its content and children with no transform of its own.
  Rect self = root.selfBounds();
  if (!self.empty()) items_.add(root.drawnSlot(), touchedBy(self), root.contentKey());
  if (const auto* c = root.asContainer())
    for (const auto& k : c->children()) visit(*k, Matrix{}, ColorTransform{});
  DirtyRegion out;
  if (!whole) items_.diff(bounds, out);
  if (whole || out.area() > kWholeShare * double(bounds.area())) {
    out.clear();
    out.add(bounds);
  }
  return out;
}

// Mirrors renderDisplayObject: what it skips is not an item, what it draws through one
// layer is one item.
void DamageTracker::visit(const DisplayObject& obj, const Matrix& parent, const ColorTransform& parentColor) {
  if (!obj.visible() || obj.isMask()) return;
  ColorTransform ct = obj.colorTransform();
  ct.concat(parentColor);
  if (ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0) return;
  Matrix m = obj.matrix();
  m.concat(parent);
  const BlendMode blend = obj.blendMode();
  std::uint64_t key = mixKey(mixColor(mixMatrix(0, m), ct), static_cast<std::uint64_t>(blend));
  if (obj.mask() || obj.renderHook() || needsGroup(obj, blend)) {
    items_.add(obj.drawnSlot(), touchedBy(obj.boundsUnder(m)), mixKey(key, subtreeKey(obj)));
    return;
  }
  if (Rect self = obj.selfBounds(); !self.empty()) {
    const auto* bmp = dynamic_cast<const Bitmap*>(&obj);
    if (bmp && bmp->bitmapData()) {
      // Bitmaps are keyed without their pixels' version: a change in place redraws only
      // the part that changed.
      const BitmapData* data = bmp->bitmapData().get();
      items_.add(obj.drawnSlot(), touchedBy(m.transformRect(self)),
                 mixKey(mixKey(key, address(data)), bmp->smoothing()), data, m);
    } else {
      items_.add(obj.drawnSlot(), touchedBy(m.transformRect(self)), mixKey(key, obj.contentKey()));
    }
  }
  if (const auto* c = obj.asContainer())
    for (const auto& k : c->children()) visit(*k, m, ct);
}

void DrawnItems::begin() {
  std::swap(items_, last_);
  items_.clear();
  ++pass_;
}

void DrawnItems::add(DrawnSlot& slot, const IntRect& box, std::uint64_t key, const BitmapData* bitmap,
                     const Matrix& m) {
  int prev = slot.tracker == this && slot.pass + 1 == pass_ ? static_cast<int>(slot.index) : -1;
  slot = {this, pass_, static_cast<std::uint32_t>(items_.size())};
  items_.push_back({box, key, bitmap, bitmap ? bitmap->changes().version() : 0, m, prev});
}

void DrawnItems::diff(const IntRect& bounds, DirtyRegion& out) const {
  auto put = [&](const IntRect& r) { out.add(r.intersect(bounds)); };
  std::vector<char> seen(last_.size(), 0);
  // Items that kept their state; their drawing order must hold as well.
  std::vector<int> kept;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    if (it.prev < 0 || it.prev >= static_cast<int>(last_.size())) {
      put(it.box);
      continue;
    }
    const Item& was = last_[static_cast<std::size_t>(it.prev)];
    seen[static_cast<std::size_t>(it.prev)] = 1;
    if (was.key != it.key || was.box != it.box || was.bitmap != it.bitmap) {
      put(was.box);
      put(it.box);
      continue;
    }
    if (it.bitmap && was.bitmapVersion != it.bitmapVersion) {
      DirtyRegion changed;
      if (!it.bitmap->changes().changedSince(was.bitmapVersion, changed)) {
        put(it.box);
      } else {
        for (const IntRect& r : changed.rects()) {
          Rect local{double(r.x), double(r.y), double(r.width), double(r.height)};
          put(touchedBy(it.matrix.transformRect(local)).intersect(it.box));
        }
      }
    }
    kept.push_back(static_cast<int>(i));
  }
  for (std::size_t j = 0; j < last_.size(); ++j)
    if (!seen[j]) put(last_[j].box);

  // The longest run of kept items in their old order stays; the others moved in the
  // drawing order and are redrawn where they are.
  std::vector<int> tails, tailAt, before(kept.size(), -1);
  for (std::size_t n = 0; n < kept.size(); ++n) {
    int p = items_[static_cast<std::size_t>(kept[n])].prev;
    auto pos = std::lower_bound(tails.begin(), tails.end(), p);
    std::size_t at = static_cast<std::size_t>(pos - tails.begin());
    if (at > 0) before[n] = tailAt[at - 1];
    if (pos == tails.end()) {
      tails.push_back(p);
      tailAt.push_back(static_cast<int>(n));
    } else {
      *pos = p;
      tailAt[at] = static_cast<int>(n);
    }
  }
  std::vector<char> inOrder(kept.size(), 0);
  for (int n = tailAt.empty() ? -1 : tailAt.back(); n >= 0; n = before[static_cast<std::size_t>(n)])
    inOrder[static_cast<std::size_t>(n)] = 1;
  for (std::size_t n = 0; n < kept.size(); ++n)
    if (!inOrder[n]) put(items_[static_cast<std::size_t>(kept[n])].box);
}

}  // namespace qf
