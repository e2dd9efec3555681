#include "platform/fx/display_filters.hpp"

#include <cmath>
#include <functional>

#include "platform/display/render.hpp"
#include "platform/display/sprite.hpp"

namespace qf::fx {
namespace {

// Larger cached pictures are not kept; such objects are drawn clipped every frame.
constexpr int kMaxCacheSide = 4096;

IntRect roundOut(const Rect& r) {
  if (r.empty()) return {};
  auto lim = [](double v) { return std::clamp(v, -1.0e7, 1.0e7); };
  double x0 = lim(std::floor(r.x)), y0 = lim(std::floor(r.y)), x1 = lim(std::ceil(r.right())),
         y1 = lim(std::ceil(r.bottom()));
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

void mix(std::size_t& h, std::size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); }
void mixD(std::size_t& h, double v) { mix(h, std::hash<double>{}(v)); }

void mixNode(std::size_t& h, const DisplayObject& o) {
  mix(h, std::hash<const void*>{}(&o));
  Matrix m = o.matrix();
  for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) mixD(h, v);
  const ColorTransform& ct = o.colorTransform();
  for (double v : {ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier, ct.alphaMultiplier, ct.redOffset,
                   ct.greenOffset, ct.blueOffset, ct.alphaOffset})
    mixD(h, v);
  mix(h, o.visible());
  mix(h, static_cast<std::size_t>(o.blendMode()));
  // Vector drawing and text changed since the picture was made.
  mix(h, static_cast<std::size_t>(o.contentKey()));
  if (const auto& hook = o.renderHook()) mix(h, static_cast<std::size_t>(hook->contentKey()));
  if (auto* b = dynamic_cast<const Bitmap*>(&o)) mix(h, std::hash<const void*>{}(b->bitmapData().get()));
  if (auto* c = o.asContainer()) {
    mix(h, c->children().size());
    for (const auto& k : c->children()) mixNode(h, *k);
  }
}

// Content (own drawing and children) of obj in the space m maps its local space to.
Rect contentBounds(const DisplayObject& obj, const Matrix& m, const RenderHook* inner) {
  Rect self = obj.selfBounds();
  if (inner) self = inner->expandBounds(self);
  Rect r = m.transformRect(self);
  if (auto* c = obj.asContainer()) {
    for (const auto& k : c->children()) {
      if (!k->visible()) continue;
      Matrix km = k->matrix();
      km.concat(m);
      r = r.united(k->boundsUnder(km));
    }
  }
  return r;
}

}  // namespace

void DisplayEffects::dropPicture() {
  if (!held_) cached_.reset();
}

void DisplayEffects::setFilters(std::vector<BitmapFilter> f) {
  filters_ = std::move(f);
  dropPicture();
  ++changes_;
}

void DisplayEffects::setFilter(const BitmapFilter& f) {
  filters_.assign(1, f);
  dropPicture();
  ++changes_;
}

void DisplayEffects::setCacheAsBitmap(bool on, CacheMoves moves) {
  cache_ = on;
  anyOffset_ = moves == CacheMoves::AnyOffset;
  if (!on) held_ = false;
  dropPicture();
  ++changes_;
}

void DisplayEffects::holdPicture(bool on) {
  on = on && cache_;
  if (on == held_) return;
  held_ = on;
  if (!on) {
    cached_.reset();
    keepNext_ = true;
  }
  ++changes_;
}

void DisplayEffects::drawInner(const DisplayObject& obj, RenderContext& ctx,
                               const std::function<void(RenderContext&)>& draw) const {
  if (inner_)
    inner_->render(obj, ctx, draw);
  else
    draw(ctx);
}

std::size_t DisplayEffects::signature(const DisplayObject& obj, const Matrix& m) const {
  std::size_t h = 0;
  for (double v : {m.a, m.b, m.c, m.d}) mixD(h, v);
  if (!anyOffset_)
    for (double v : {m.tx - std::floor(m.tx), m.ty - std::floor(m.ty)}) mixD(h, v);
  mix(h, static_cast<std::size_t>(obj.contentKey()));
  if (inner_) mix(h, static_cast<std::size_t>(inner_->contentKey()));
  if (auto* c = obj.asContainer()) {
    mix(h, c->children().size());
    for (const auto& k : c->children()) mixNode(h, *k);
  }
  if (auto* b = dynamic_cast<const Bitmap*>(&obj)) mix(h, std::hash<const void*>{}(b->bitmapData().get()));
  return h;
}

void DisplayEffects::render(const DisplayObject& obj, RenderContext& ctx,
                            const std::function<void(RenderContext&)>& drawContent) {
  if ((filters_.empty() && !cache_) || !ctx.target) {
    drawInner(obj, ctx, drawContent);
    return;
  }
  const Matrix& m = ctx.matrix;
  if (held_ && cached_ && cachedKept_) {
    // Where the picture's pixels were on the target, taken back to the object's space and on
    // through its transform now.
    Matrix pm = Matrix::translation(std::floor(cachedMatrix_.tx) + cachedAt_.x,
                                    std::floor(cachedMatrix_.ty) + cachedAt_.y);
    Matrix back = cachedMatrix_;
    if (back.invert()) {
      pm.concat(back);
      pm.concat(m);
      RenderContext cc = ctx;
      if (pm.isTranslation()) pm.tx = std::floor(pm.tx), pm.ty = std::floor(pm.ty);
      cc.matrix = pm;
      cc.drawBitmap(*cached_, !pm.isTranslation());
      return;
    }
  }
  const double baseX = std::floor(m.tx), baseY = std::floor(m.ty);
  std::size_t sig = cache_ ? signature(obj, m) : 0;
  if (!(cache_ && cached_ && sig == cachedSig_ && !held_)) {
    cached_.reset();
    IntRect dev = roundOut(contentBounds(obj, m, inner_.get()));
    // Content that changes from frame to frame (a zoom, say) is not worth a whole picture;
    // a soft cache keeps one once the content has held still for a frame, or at once when
    // held or when a hold has just ended.
    const bool settled = !anyOffset_ || sig == lastSig_ || held_ || keepNext_;
    lastSig_ = sig;
    keepNext_ = false;
    bool keep = cache_ && settled && dev.width <= kMaxCacheSide && dev.height <= kMaxCacheSide;
    if (!keep) {
      // Only what the target's pixels are made from: its area grown by how far the filters
      // read (an inner glow too, or it would glow along the cut). Not the clip, so a redraw of
      // part of the screen filters exactly as a full one does.
      dev = dev.intersect(filtersReadRect(ctx.target->rect(), filters_));
    }
    if (dev.empty()) return;
    BitmapData off(dev.width, dev.height, true);
    RenderContext oc = ctx;
    oc.target = &off;
    oc.clip = off.rect();
    oc.matrix.concat(Matrix::translation(-dev.x, -dev.y));
    oc.color = ColorTransform{};
    oc.blend = BlendMode::Normal;
    drawInner(obj, oc, drawContent);
    ++renders_;
    lastArea_ = dev;
    FilteredImage img = applyFilters(off, off.rect(), filters_);
    cached_ = std::make_unique<BitmapData>(std::move(img.bitmap));
    cachedAt_ = {dev.x + img.offset.x - static_cast<int>(baseX),
                 dev.y + img.offset.y - static_cast<int>(baseY)};
    cachedSig_ = keep ? sig : 0;
    cachedKept_ = keep;
    cachedMatrix_ = m;
  }
  RenderContext cc = ctx;
  cc.matrix = Matrix::translation(baseX + cachedAt_.x, baseY + cachedAt_.y);
  cc.drawBitmap(*cached_, false);
  if (!cache_) cached_.reset();
}

Rect DisplayEffects::expandBounds(const Rect& contentBounds) const {
  Rect r = inner_ ? inner_->expandBounds(contentBounds) : contentBounds;
  if (r.empty() || filters_.empty()) return r;
  IntRect g = generateFiltersRect({0, 0, 0, 0}, filters_);
  return {r.x + g.x, r.y + g.y, r.width + g.width, r.height + g.height};
}

DisplayEffects& effectsOf(DisplayObject& obj) {
  if (auto fx = std::dynamic_pointer_cast<DisplayEffects>(obj.renderHook())) return *fx;
  auto fx = std::make_shared<DisplayEffects>();
  fx->inner_ = obj.renderHook();
  obj.setRenderHook(fx);
  return *fx;
}

namespace {
// Takes the hook away again once it does nothing, so plain objects draw on the fast path.
void dropIfIdle(DisplayObject& obj) {
  auto fx = std::dynamic_pointer_cast<DisplayEffects>(obj.renderHook());
  if (fx && fx->filters().empty() && !fx->cacheAsBitmap()) obj.setRenderHook(fx->innerHook());
}
}  // namespace

void setFilters(DisplayObject& obj, std::vector<BitmapFilter> filters) {
  effectsOf(obj).setFilters(std::move(filters));
  dropIfIdle(obj);
}

std::vector<BitmapFilter> filtersOf(const DisplayObject& obj) {
  if (auto fx = std::dynamic_pointer_cast<DisplayEffects>(obj.renderHook())) return fx->filters();
  return {};
}

void setCacheAsBitmap(DisplayObject& obj, bool on, CacheMoves moves) {
  effectsOf(obj).setCacheAsBitmap(on, moves);
  dropIfIdle(obj);
}

void invalidateCache(DisplayObject& obj) {
  if (auto fx = std::dynamic_pointer_cast<DisplayEffects>(obj.renderHook())) fx->invalidate();
}

}  // namespace qf::fx
