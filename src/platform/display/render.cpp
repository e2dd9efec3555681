/*
 * Draws a tree of display objects into a target bitmap. renderDisplayObject joins each object's
 * matrix, colour and blend mode with those of its context, then draws it directly or through a
 * temporary layer that is masked and composited afterwards. Containers recurse through
 * drawContent, and bitmaps end in drawBitmap, which picks a whole-pixel, scaled or general
 * sampling path. Layers are leased from a shared arena and the row buffers are kept between draws,
 * so drawing code must respect the lease order and must not nest the sampling loops.
 */
#include "platform/display/render.hpp"

#include <cmath>
#include <span>
#include <vector>

#include "platform/display/display_object.hpp"
#include "platform/display/pixel_ops.hpp"
#include "platform/display/pixel_runs.hpp"

namespace qf {

namespace {

// Rounds outward, so a partly touched pixel is included: 2.3 to 5.6 becomes 2 to 6.
IntRect roundOut(const Rect& r) {
  if (r.empty()) return {};
  double x0 = std::floor(r.x), y0 = std::floor(r.y), x1 = std::ceil(r.right()), y1 = std::ceil(r.bottom());
  // Keep huge or non-finite bounds in int range; the clip cuts them down anyway.
  auto lim = [](double v) { return std::clamp(v, -1.0e8, 1.0e8); };
  x0 = lim(x0), y0 = lim(y0), x1 = lim(x1), y1 = lim(y1);
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

// Applies a colour transform to n premultiplied pixels.
void transformRow(const std::uint32_t* src, std::uint32_t* out, int n, const ColorTransform& ct) {
  bool noOffsets = ct.redOffset == 0 && ct.greenOffset == 0 && ct.blueOffset == 0 && ct.alphaOffset == 0;
  // Alpha alone scales all four premultiplied channels alike; 0.5 becomes 128 of 256, and 256
  // leaves a pixel unchanged.
  if (ct.isAlphaOnly()) {
    std::uint32_t a = static_cast<std::uint32_t>(std::clamp(ct.alphaMultiplier, 0.0, 1.0) * 256 + 0.5);
    for (int i = 0; i < n; ++i) out[i] = px::scale(src[i], a);
    return;
  }
  if (noOffsets && ct.alphaMultiplier <= 1 && ct.alphaMultiplier >= 0) {
    // Without offsets the premultiplied channels scale directly (capped at the new alpha).
    double am = ct.alphaMultiplier;
    // Factors are 16.16 fixed point. With alpha multiplier 0.5 and red multiplier 1.5, alpha 200
    // becomes 100 and premultiplied red 100 becomes 75.
    std::uint32_t fa = static_cast<std::uint32_t>(am * 65536 + 0.5);
    // Negative multipliers count as zero. The factor is 64 bits wide because a large multiplier
    // times a channel would overflow 32 bits.
    auto fx = [&](double m) { return static_cast<std::uint64_t>(std::max(0.0, m * am) * 65536 + 0.5); };
    std::uint64_t fr = fx(ct.redMultiplier), fg = fx(ct.greenMultiplier), fb = fx(ct.blueMultiplier);
    for (int i = 0; i < n; ++i) {
      std::uint32_t p = src[i];
      std::uint32_t a = ((p >> 24) * fa) >> 16;
      auto ch = [&](int sh, std::uint64_t f) {
        // The cap keeps each channel at or below alpha, as premultiplied pixels require.
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(a, (((p >> sh) & 0xFF) * f) >> 16));
      };
      out[i] = (a << 24) | (ch(16, fr) << 16) | (ch(8, fg) << 8) | ch(0, fb);
    }
    return;
  }
  // Offsets, or an alpha multiplier outside 0..1, need the full transform on each pixel. As in the
  // loops above, out[i] is written after src[i] is read, so src and out may be the same row.
  for (int i = 0; i < n; ++i) out[i] = ct.apply(src[i]);
}

inline std::uint32_t lerpPixel(std::uint32_t p, std::uint32_t q, std::uint32_t t /*0..256*/) {
  return px::lerp(p, q, t);
}

// Renders obj's own content and its children with ctx (ctx.matrix = obj local -> target).
void drawContent(const DisplayObject& obj, RenderContext& ctx) {
  // An object's own content goes first, so its children appear in front of it, in list order.
  obj.renderSelf(ctx);
  if (auto* c = obj.asContainer()) {
    RenderContext kids = ctx;
    // The blend mode belongs to this object's own drawing; children start from Normal and use
    // whatever mode they set themselves.
    kids.blend = BlendMode::Normal;
    for (auto& k : c->children()) renderDisplayObject(*k, kids);
  }
}

void drawWithHook(const DisplayObject& obj, RenderContext& ctx) {
  // A hook replaces the plain drawing. It receives a callback that draws the normal content into
  // whichever context it passes.
  if (auto& hook = obj.renderHook())
    hook->render(obj, ctx, [&obj](RenderContext& c) { drawContent(obj, c); });
  else
    drawContent(obj, ctx);
}

// The arena's bitmaps; the renderer runs on one thread, leases end in reverse order of taking.
struct ArenaSlot {
  // Held by pointer so that the bitmap stays put when the slot vector grows while a lease still
  // points to it.
  std::unique_ptr<BitmapData> bitmap = std::make_unique<BitmapData>();
  bool busy = false;
};
std::vector<ArenaSlot>& arenaSlots() {
  static std::vector<ArenaSlot> slots;
  return slots;
}

// Per-row scratch of the sampling loops (a leaf of the drawing, never nested).
template <class T>
T* scratch(std::vector<T>& v, int n) {
  // Grows but never shrinks, and old contents remain, so callers write each element before they
  // use it. A later growth of the same vector makes the returned pointer invalid, hence a separate
  // vector for each buffer in use at the same time.
  if (v.size() < static_cast<std::size_t>(n)) v.resize(static_cast<std::size_t>(n));
  return v.data();
}
thread_local std::vector<std::uint32_t> rowScratch;
thread_local std::vector<std::uint8_t> coverageScratch;
thread_local std::vector<int> columnScratchA, columnScratchB;
thread_local std::vector<std::uint32_t> weightScratch;

}  // namespace

// Decides whether an object must be flattened into a layer before blending. With children or a
// hook, several drawings may overlap, and blending them one by one would apply the mode repeatedly
// where they do. A childless object without a hook can blend straight onto the target, except in
// Layer mode, which always groups.
bool needsGroup(const DisplayObject& obj, BlendMode blend) {
  if (blend == BlendMode::Normal) return false;
  if (blend == BlendMode::Layer) return true;
  auto* c = obj.asContainer();
  return (c && c->numChildren() > 0) || obj.renderHook();
}

// Frees the slot by index, as the slot vector may have moved since the lease began. The bitmap
// keeps its memory for the next take.
LayerArena::Lease::~Lease() { arenaSlots()[slot_].busy = false; }

LayerArena::Lease LayerArena::take(int width, int height) {
  std::vector<ArenaSlot>& slots = arenaSlots();
  // Counted in pixels, like capacity(); a negative side counts as zero.
  const std::size_t need = static_cast<std::size_t>(std::max(0, width)) * std::max(0, height);
  // The smallest free bitmap that holds the layer, else the largest free one (which grows).
  std::size_t best = slots.size();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].busy) continue;
    if (best == slots.size()) {
      best = i;
      continue;
    }
    const std::size_t c = slots[i].bitmap->capacity(), b = slots[best].bitmap->capacity();
    const bool fits = c >= need, bestFits = b >= need;
    // For a need of 100 with 400, 120 and 80 free, 120 wins as the tightest fit. For a need of 500
    // nothing fits, so the 400 is chosen and grown.
    if ((fits && (!bestFits || c < b)) || (!fits && !bestFits && c > b)) best = i;
  }
  if (best == slots.size()) slots.emplace_back();
  ArenaSlot& slot = slots[best];
  slot.busy = true;
  // renderDisplayObject draws on its layers without clearing them itself, so their starting
  // contents are settled by this call.
  slot.bitmap->reuseAs(width, height);
  return Lease(best, slot.bitmap.get());
}

// Counts busy and free slots alike, by the capacity they hold and not by their current size.
std::size_t LayerArena::heldBytes() {
  std::size_t sum = 0;
  for (const ArenaSlot& s : arenaSlots()) sum += s.bitmap->capacity() * sizeof(std::uint32_t);
  return sum;
}

IntRect drawnArea(const DisplayObject& obj, const Matrix& m, const IntRect& clip) {
  IntRect r = roundOut(obj.boundsUnder(m));
  return IntRect{r.x - 1, r.y - 1, r.width + 2, r.height + 2}.intersect(clip);
}

void RenderContext::drawBitmap(const BitmapData& src, bool smoothing) const { drawBitmap(src, src.rect(), smoothing); }

void RenderContext::drawBitmap(const BitmapData& src, const IntRect& srcRectIn, bool smoothing) const {
  if (!target || src.disposed()) return;
  IntRect sr = srcRectIn.intersect(src.rect());
  IntRect clipR = clip.intersect(target->rect());
  if (sr.empty() || clipR.empty()) return;
  // With neither a positive alpha multiplier nor a positive offset, no pixel can become visible.
  if (color.alphaMultiplier <= 0 && color.alphaOffset <= 0) return;
  smoothing = smoothing || forceSmoothing;
  bool identityColor = color.isIdentity();
  int alpha256 = 256;
  // A pure fade is passed on as alpha256, and the colour then counts as identity, which keeps the
  // faster paths open. Any other transform leaves alpha256 at 256 and goes through transformRow,
  // so alpha is never applied twice.
  if (!identityColor && color.isAlphaOnly()) {
    alpha256 = static_cast<int>(std::clamp(color.alphaMultiplier, 0.0, 1.0) * 256 + 0.5);
    identityColor = true;
  }
  // Without smoothing any translation amounts to a whole-pixel shift; with smoothing a fractional
  // offset has to be interpolated.
  bool integral = matrix.isTranslation() && (!smoothing || (matrix.tx == std::floor(matrix.tx) &&
                                                            matrix.ty == std::floor(matrix.ty)));
  if (integral) {
    // Nearest sampling at pixel centres is a whole-pixel offset.
    int ox = static_cast<int>(-std::floor(0.5 - matrix.tx)), oy = static_cast<int>(-std::floor(0.5 - matrix.ty));
    IntRect dr = IntRect{sr.x + ox, sr.y + oy, sr.width, sr.height}.intersect(clipR);
    if (dr.empty()) return;
    // Runs describe the untransformed pixels, and an offset can make a clear pixel visible, so the
    // whole row is transformed and blended here.
    if (!identityColor) {
      std::uint32_t* tmp = scratch(rowScratch, dr.width);
      for (int y = dr.y; y < dr.y + dr.height; ++y) {
        transformRow(src.row(y - oy) + (dr.x - ox), tmp, dr.width, color);
        blendSpan(target->row(y) + dr.x, tmp, dr.width, blend, alpha256);
      }
      return;
    }
    // A bitmap drawn onto itself changes during the draw, so it goes without runs. The shared
    // pointer keeps the runs alive until the loop ends.
    const std::shared_ptr<const PixelRuns> runs = &src == target ? nullptr : src.drawingRuns();
    // Reports the area in which the drawing kept to the spans of only. The other paths ignore only
    // and leave this unset.
    if (only && followedOnly) *followedOnly = dr;
    forEachRowPart(dr, only, [&](int y, int a, int b) {
      blendBitmapRow(target->row(y) + a, src, runs.get(), a - ox, y - oy, b - a, blend, alpha256);
    });
    return;
  }

  // Sampling runs backwards, from target pixel to source point. A matrix without an inverse
  // flattens the picture to no area, so there is nothing to draw.
  Matrix inv = matrix;
  if (!inv.invert()) return;
  Rect srcF{double(sr.x), double(sr.y), double(sr.width), double(sr.height)};
  const IntRect whole = roundOut(matrix.transformRect(srcF));
  IntRect dr = whole.intersect(clipR);
  if (dr.empty()) return;
  std::span<std::uint32_t> row(scratch(rowScratch, dr.width), static_cast<std::size_t>(dr.width));
  const double u0 = sr.x, v0 = sr.y, u1 = sr.x + sr.width, v1 = sr.y + sr.height;
  if (inv.b == 0 && inv.c == 0) {
    // Scaled, not turned (a zoom): each target row reads one or two source rows, and the
    // pixels that sample the source form one run, blended as a span. The same samples as below.
    // A column's sample (its source columns and weight) is the same on every row, so it is
    // worked out once for the draw.
    auto floorOf = [](double v) {
      // The cast truncates toward zero, so -0.5 first gives 0 and is then lowered to -1. Such
      // values occur in the first half pixel of the source.
      const int i = static_cast<int>(v);
      return i > v ? i - 1 : i;
    };
    const int skip = dr.x - whole.x;
    const double px0 = inv.transformPoint({whole.x + 0.5, dr.y + 0.5}).x;
    int first = dr.width, last = -1;
    int* colA = scratch(columnScratchA, dr.width);
    int* colB = scratch(columnScratchB, dr.width);
    std::uint32_t* colT = scratch(weightScratch, dr.width);
    for (int i = 0; i < dr.width; ++i) {
      const double u = px0 + (skip + i) * inv.a;
      if (u < u0 || u >= u1) {
        // Marks a column whose sample falls outside the source.
        colA[i] = -1;
        continue;
      }
      first = std::min(first, i), last = i;
      if (!smoothing) {
        colA[i] = static_cast<int>(u);
        continue;
      }
      const double fu = u - 0.5;
      int xa = floorOf(fu);
      // Source pixel centres lie at .5, so u = 3.25 gives fu = 2.75: columns 2 and 3 with weight
      // 192 of 256 on column 3.
      colT[i] = static_cast<std::uint32_t>((fu - xa) * 256);
      // The right neighbour must be found before xa is clamped. At u = 0.25 with sr.x = 0, xa is
      // -1 and both columns become 0, which repeats the edge pixel; clamping first would mix in
      // column 1.
      colB[i] = std::min(xa + 1, sr.x + sr.width - 1);
      colA[i] = std::max(xa, sr.x);
    }
    if (last < first) return;
    // Within first..last every column samples when the scale keeps its sign; else test each.
    bool gaps = false;
    for (int i = first; i <= last && !gaps; ++i) gaps = colA[i] < 0;
    for (int y = dr.y; y < dr.y + dr.height; ++y) {
      const double v = inv.transformPoint({whole.x + 0.5, y + 0.5}).y;
      if (v < v0 || v >= v1) continue;
      if (!smoothing) {
        const std::uint32_t* sRow = src.row(static_cast<int>(v));
        for (int i = first; i <= last; ++i)
          if (!gaps || colA[i] >= 0) row[i] = sRow[colA[i]];
      } else {
        const double fv = v - 0.5;
        int ya = floorOf(fv);
        const std::uint32_t ty = static_cast<std::uint32_t>((fv - ya) * 256);
        // As with the columns, the lower row is taken from ya before ya is clamped to the source's
        // top.
        const int yb = std::min(ya + 1, sr.y + sr.height - 1);
        ya = std::max(ya, sr.y);
        const std::uint32_t* ra = src.row(ya);
        const std::uint32_t* rb = src.row(yb);
        if (!gaps) {
          bilinearRow(row.data() + first, ra, rb, colA + first, colB + first, colT + first, ty, last - first + 1);
        } else {
          for (int i = first; i <= last; ++i) {
            if (colA[i] < 0) continue;
            const int xa = colA[i], xb = colB[i];
            const std::uint32_t tx = colT[i];
            row[i] = lerpPixel(lerpPixel(ra[xa], ra[xb], tx), lerpPixel(rb[xa], rb[xb], tx), ty);
          }
        }
      }
      const int n = last - first + 1;
      std::uint32_t* run = row.data() + first;
      if (!identityColor) transformRow(run, run, n, color);
      blendSpan(target->row(y) + dr.x + first, run, n, blend, alpha256);
    }
    return;
  }
  // A turned or skewed picture can enter and leave the source anywhere in a row, so each pixel
  // carries its own coverage of 0 or 255.
  std::uint8_t* cov = scratch(coverageScratch, dr.width);
  for (int y = dr.y; y < dr.y + dr.height; ++y) {
    // Sample points from the drawing's own left edge, so a clipped draw samples each pixel
    // exactly as an unclipped one does.
    const Point p = inv.transformPoint({whole.x + 0.5, y + 0.5});
    const int skip = dr.x - whole.x;
    bool any = false;
    for (int i = 0; i < dr.width; ++i) {
      // One step to the right in the target moves the source point by (inv.a, inv.b).
      const double u = p.x + (skip + i) * inv.a, v = p.y + (skip + i) * inv.b;
      if (u < u0 || v < v0 || u >= u1 || v >= v1) {
        cov[i] = 0;
        // The buffer still holds the previous row, so pixels outside must be reset as well as
        // given zero coverage.
        row[i] = 0;
        continue;
      }
      any = true;
      cov[i] = 255;
      if (!smoothing) {
        row[i] = src.row(static_cast<int>(v))[static_cast<int>(u)];
      } else {
        double fu = u - 0.5, fv = v - 0.5;
        int xa = static_cast<int>(std::floor(fu)), ya = static_cast<int>(std::floor(fv));
        std::uint32_t tx = static_cast<std::uint32_t>((fu - xa) * 256), ty = static_cast<std::uint32_t>((fv - ya) * 256);
        int xb = std::min(xa + 1, sr.x + sr.width - 1), yb = std::min(ya + 1, sr.y + sr.height - 1);
        xa = std::max(xa, sr.x), ya = std::max(ya, sr.y);
        const std::uint32_t* ra = src.row(ya);
        const std::uint32_t* rb = src.row(yb);
        row[i] = lerpPixel(lerpPixel(ra[xa], ra[xb], tx), lerpPixel(rb[xa], rb[xb], tx), ty);
      }
    }
    if (!any) continue;
    if (!identityColor) transformRow(row.data(), row.data(), dr.width, color);
    // blendSpanCoverage is given no alpha factor, so the fade goes into the pixels first.
    if (alpha256 < 256)
      for (auto& q : row) q = px::scale(q, static_cast<std::uint32_t>(alpha256));
    blendSpanCoverage(target->row(y) + dr.x, row.data(), cov, dr.width, blend);
  }
}

// Draws an object without its visibility, mask, matrix, colour or blend settings; the caller's
// context stands as it is. Masks need this entry, since renderDisplayObject skips them.
void renderContent(const DisplayObject& obj, RenderContext& ctx) { drawWithHook(obj, ctx); }

void renderDisplayObject(const DisplayObject& obj, RenderContext& ctx) {
  if (!obj.visible() || obj.isMask()) return;
  ColorTransform ct = obj.colorTransform();
  ct.concat(ctx.color);
  if (ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0) return;
  RenderContext c = ctx;
  c.matrix = obj.matrix();
  // The object's own matrix applies first, then the parent's, which takes local points to the
  // target.
  c.matrix.concat(ctx.matrix);
  c.color = ct;
  // An object set to Normal inherits the context's mode; any other mode of its own wins.
  BlendMode blend = obj.blendMode() == BlendMode::Normal ? ctx.blend : obj.blendMode();
  c.blend = blend;

  if (!obj.mask() && !needsGroup(obj, blend)) {
    drawWithHook(obj, c);
    return;
  }

  // Draw into a layer, clip it by the mask, then composite it with the blend mode.
  IntRect lr = drawnArea(obj, c.matrix, ctx.clip.intersect(ctx.target->rect()));
  // The mask's space mapped to the target: it sits where the tree puts it.
  Matrix maskToTarget;
  if (const auto& mk = obj.mask()) {
    // Goes from the mask's space up to the root, down into obj's space, then on to the target. The
    // detour is needed because the mask may sit elsewhere in the tree and the target may itself be
    // an offset layer.
    maskToTarget = mk->concatenatedMatrix();
    maskToTarget.concat(obj.concatenatedMatrix().inverted());
    maskToTarget.concat(c.matrix);
    lr = lr.intersect(drawnArea(*mk, maskToTarget, lr));  // nothing shows outside the mask
  }
  if (lr.empty()) return;
  LayerArena::Lease layerLease = LayerArena::take(lr.width, lr.height);
  BitmapData& layer = layerLease.bitmap();
  RenderContext lc = c;
  lc.target = &layer;
  lc.clip = layer.rect();
  // Moves the corner of lr to the layer's origin: with lr at (40, 10), target pixel (45, 12) is
  // layer pixel (5, 2).
  lc.matrix.concat(Matrix::translation(-lr.x, -lr.y));
  lc.blend = BlendMode::Normal;
  int groupAlpha = 256;
  // The fade is held back until the finished layer is composited. At alpha 0.5, two overlapping
  // children are drawn at full strength and faded once by 128/256, so the rear one does not show
  // through the front one. Other transforms stay in lc.color and reach each drawing inside.
  if (blend == BlendMode::Layer && ct.isAlphaOnly()) {
    groupAlpha = static_cast<int>(ct.alphaMultiplier * 256 + 0.5);
    lc.color = ColorTransform{};
  }
  drawWithHook(obj, lc);

  if (const auto& mk = obj.mask()) {
    // This lease lasts only for the block, so it ends before the layer's and keeps the reverse
    // order the arena expects.
    LayerArena::Lease coverLease = LayerArena::take(lr.width, lr.height);
    BitmapData& cover = coverLease.bitmap();
    // A fresh context, so neither the object's colour nor its blend mode affects the mask's shape.
    RenderContext mc;
    mc.target = &cover;
    mc.clip = cover.rect();
    mc.matrix = maskToTarget;
    mc.matrix.concat(Matrix::translation(-lr.x, -lr.y));
    renderContent(*mk, mc);
    for (int y = 0; y < lr.height; ++y) maskByAlpha(layer.row(y), cover.row(y), lr.width);
  }
  // Layer only asks for grouping, which is done by now, so the result goes down as Normal. Other
  // modes take effect here, once for the whole group.
  BlendMode out = blend == BlendMode::Layer ? BlendMode::Normal : blend;
  for (int y = 0; y < lr.height; ++y)
    blendSpan(ctx.target->row(lr.y + y) + lr.x, layer.row(y), lr.width, out, groupAlpha);
}

}  // namespace qf
