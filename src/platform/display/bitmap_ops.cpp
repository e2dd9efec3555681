// Copying, drawing, scrolling and colour transforms on bitmaps.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/display/bitmap_data.hpp"
#include "platform/display/blend_simd.hpp"
#include "platform/display/display_object.hpp"
#include "platform/display/pixel_ops.hpp"
#include "platform/display/pixel_runs.hpp"
#include "platform/display/render.hpp"

namespace qf {

namespace {
int toPixel(double v) { return static_cast<int>(std::floor(std::clamp(v, -1.0e9, 1.0e9))); }

// Opaque bitmaps keep alpha 255: after a draw, only the drawn area can need it again.
void keepOpaque(BitmapData& b, const IntRect& area) {
  IntRect c = area.intersect(b.rect());
  for (int y = c.y; y < c.y + c.height; ++y) opaqueSpanVector(b.row(y) + c.x, c.width);
}
// As keepOpaque, leaving out the pixels of inner outside the spans (sorted by row): they are
// painted over by an opaque picture later.
void keepOpaqueExcept(BitmapData& b, const IntRect& area, const IntRect& inner,
                      std::span<const RowSpan> spans) {
  const IntRect c = area.intersect(b.rect());
  const RowSpan* sp = spans.data();
  const RowSpan* const end = sp + spans.size();
  auto orPart = [&b](int y, int x0, int x1) {
    if (x0 < x1) opaqueSpanVector(b.row(y) + x0, x1 - x0);
  };
  for (int y = c.y; y < c.y + c.height; ++y) {
    if (inner.empty() || y < inner.y || y >= inner.y + inner.height) {
      orPart(y, c.x, c.x + c.width);
      continue;
    }
    const int i0 = std::max(c.x, inner.x), i1 = std::min(c.x + c.width, inner.x + inner.width);
    // Pieces that touch join into one pass: the edges outside inner and the spans in it.
    int from = 0, to = 0;
    auto add = [&](int a, int b) {
      if (a >= b) return;
      if (a != to) orPart(y, from, to), from = a;
      to = b;
    };
    add(c.x, i0);
    while (sp != end && sp->y < y) ++sp;
    for (; sp != end && sp->y == y; ++sp) add(std::max(sp->x0, i0), std::min(sp->x1, i1));
    add(std::max(i1, c.x), c.x + c.width);
    orPart(y, from, to);
  }
}
// Clears the part of area outside inner (what an alpha blend of clear pixels does).
void clearOutside(BitmapData& b, const IntRect& area, const IntRect& inner) {
  for (int y = area.y; y < area.y + area.height; ++y) {
    std::uint32_t* d = b.row(y);
    if (y < inner.y || y >= inner.y + inner.height || inner.empty()) {
      std::fill_n(d + area.x, area.width, 0u);
      continue;
    }
    std::fill(d + area.x, d + inner.x, 0u);
    std::fill(d + inner.x + inner.width, d + area.x + area.width, 0u);
  }
}
// The pixels a drawing with these bounds may touch: a pixel wider for sampling at the edges.
IntRect coveredBy(const Rect& b, const IntRect& clip) {
  if (b.empty()) return {};
  int x0 = toPixel(b.x) - 1, y0 = toPixel(b.y) - 1;
  int x1 = toPixel(std::ceil(std::clamp(b.right(), -1.0e9, 1.0e9))) + 1;
  int y1 = toPixel(std::ceil(std::clamp(b.bottom(), -1.0e9, 1.0e9))) + 1;
  return IntRect{x0, y0, x1 - x0, y1 - y0}.intersect(clip);
}
}  // namespace

void BitmapData::copyPixels(const BitmapData& src, const IntRect& srcRect, Point destPoint,
                            const BitmapData* alphaBitmap, Point alphaPoint, bool mergeAlpha) {
  if (disposed_ || src.disposed()) return;
  int dx = toPixel(destPoint.x), dy = toPixel(destPoint.y);
  IntRect sr = srcRect.intersect(src.rect());
  // Where the clipped source lands, clipped to this bitmap.
  IntRect dr =
      IntRect{dx + (sr.x - srcRect.x), dy + (sr.y - srcRect.y), sr.width, sr.height}.intersect(rect());
  if (dr.empty()) return;
  int sx = sr.x + (dr.x - (dx + (sr.x - srcRect.x)));
  int sy = sr.y + (dr.y - (dy + (sr.y - srcRect.y)));
  changes_.mark(dr);
  int ax = 0, ay = 0;
  if (alphaBitmap) {
    // The alpha bitmap is read at alphaPoint + the offset within the source rectangle.
    ax = toPixel(alphaPoint.x) + (sx - srcRect.x);
    ay = toPixel(alphaPoint.y) + (sy - srcRect.y);
  }
  std::vector<std::uint32_t> tmp(alphaBitmap ? dr.width : 0);
  const bool self = &src == this;
  std::vector<std::uint32_t> selfCopy;
  for (int i = 0; i < dr.height; ++i) {
    // Overlapping copies within one bitmap go bottom-up when moving down.
    int r = (self && dr.y > sy) ? dr.height - 1 - i : i;
    const std::uint32_t* s = src.row(sy + r) + sx;
    if (self) {
      selfCopy.assign(s, s + dr.width);
      s = selfCopy.data();
    }
    std::uint32_t* d = row(dr.y + r) + dr.x;
    if (alphaBitmap) {
      for (int x = 0; x < dr.width; ++x) {
        int mx = ax + x, my = ay + r;
        std::uint32_t m = (mx >= 0 && my >= 0 && mx < alphaBitmap->width() && my < alphaBitmap->height())
                              ? alphaBitmap->row(my)[mx]
                              : 0;
        tmp[x] = px::scale(s[x], px::alpha256(m));
      }
      s = tmp.data();
    }
    if (mergeAlpha && transparent_) {
      blendSpan(d, s, dr.width, BlendMode::Normal);
    } else if (!transparent_) {
      // Opaque targets stay opaque: a copy takes the source's straight colour, a merge
      // blends and then drops the alpha.
      for (int x = 0; x < dr.width; ++x) {
        std::uint32_t p = mergeAlpha ? px::over(d[x], s[x]) : s[x];
        d[x] = mergeAlpha ? (p | 0xFF000000u) : premultiply(unpremultiply(p) | 0xFF000000u);
      }
    } else {
      std::memcpy(d, s, sizeof(std::uint32_t) * dr.width);
    }
  }
}

void BitmapData::mergePixels(const BitmapData& src, const IntRect& srcRect, Point destPoint,
                             std::uint32_t alpha, const std::span<const RowSpan>* only) {
  if (disposed_ || src.disposed() || &src == this || alpha == 0) return;
  int dx = toPixel(destPoint.x), dy = toPixel(destPoint.y);
  IntRect sr = srcRect.intersect(src.rect());
  IntRect dr =
      IntRect{dx + (sr.x - srcRect.x), dy + (sr.y - srcRect.y), sr.width, sr.height}.intersect(rect());
  if (dr.empty()) return;
  int sx = sr.x + (dr.x - (dx + (sr.x - srcRect.x)));
  int sy = sr.y + (dr.y - (dy + (sr.y - srcRect.y)));
  // The mask path scales by alpha256 of the mask byte; over an opaque pixel the result stays
  // opaque, so opaque targets need no extra pass.
  changes_.mark(dr);
  int a256 =
      static_cast<int>(std::min<std::uint32_t>(alpha, 255) + (std::min<std::uint32_t>(alpha, 255) >> 7));
  const std::shared_ptr<const PixelRuns> runs = src.drawingRuns();
  forEachRowPart(dr, only, [&](int y, int a, int b) {
    blendBitmapRow(row(y) + a, src, runs.get(), sx + (a - dr.x), sy + (y - dr.y), b - a, BlendMode::Normal,
                   a256);
  });
}

void BitmapData::draw(const DisplayObject& source, const Matrix& matrix, const ColorTransform& ct,
                      BlendMode blend, const IntRect* clipRect, bool smoothing) {
  if (disposed_) return;
  RenderContext ctx;
  ctx.target = this;
  ctx.clip = clipRect ? clipRect->intersect(rect()) : rect();
  ctx.matrix = matrix;
  ctx.color = ct;
  ctx.forceSmoothing = smoothing;
  changes_.mark(coveredBy(source.boundsUnder(matrix), ctx.clip));
  bool leaf = !source.asContainer() || source.asContainer()->numChildren() == 0;
  // What the drawing can change: the object's own area, except that the alpha blend of a
  // group clears all the clip outside it too.
  IntRect touched = drawnArea(source, matrix, ctx.clip);
  const bool direct = blend == BlendMode::Normal || (leaf && !source.renderHook());
  if (touched.empty() && (direct || blend != BlendMode::Alpha)) return;
  if (direct) {
    ctx.blend = blend;
    renderContent(source, ctx);
  } else {
    // Blend the whole drawing as one layer, the size of the area it covers.
    LayerArena::Lease lease = LayerArena::take(touched.width, touched.height);
    BitmapData& layer = lease.bitmap();
    RenderContext lc = ctx;
    lc.target = &layer;
    lc.clip = layer.rect();
    lc.matrix.concat(Matrix::translation(-touched.x, -touched.y));
    lc.blend = BlendMode::Normal;
    renderContent(source, lc);
    for (int y = 0; y < touched.height; ++y)
      blendSpan(row(touched.y + y) + touched.x, layer.row(y), touched.width, blend);
    if (blend == BlendMode::Alpha) {
      clearOutside(*this, ctx.clip, touched);
      touched = ctx.clip;
    }
  }
  if (!transparent_) keepOpaque(*this, touched);
}

void BitmapData::draw(const BitmapData& source, const Matrix& matrix, const ColorTransform& ct,
                      BlendMode blend, const IntRect* clipRect, bool smoothing,
                      const std::span<const RowSpan>* only) {
  if (disposed_) return;
  RenderContext ctx;
  ctx.target = this;
  ctx.only = only;
  ctx.clip = clipRect ? clipRect->intersect(rect()) : rect();
  ctx.matrix = matrix;
  ctx.color = ct;
  ctx.blend = blend;
  IntRect followed;
  ctx.followedOnly = &followed;
  changes_.mark(
      coveredBy(matrix.transformRect({0, 0, double(source.width()), double(source.height())}), ctx.clip));
  if (&source == this) {
    BitmapData copy = source;
    ctx.drawBitmap(copy, smoothing);
  } else {
    ctx.drawBitmap(source, smoothing);
  }
  // Over an opaque pixel every blend but erase and alpha gives an opaque pixel (the blends'
  // result alpha is sa + da - sa * da), so only those two, or a colour transform that may
  // leave the premultiplied range, can need the alpha pass.
  const bool keepsOpaque = blend != BlendMode::Erase && blend != BlendMode::Alpha && ct.isAlphaOnly();
  if (!transparent_ && !keepsOpaque) {
    // The source's bounds under the matrix, a pixel wider for sampling at the edges.
    Rect b = matrix.transformRect({0, 0, double(source.width()), double(source.height())});
    int x0 = toPixel(b.x) - 1, y0 = toPixel(b.y) - 1;
    int x1 = toPixel(std::ceil(std::clamp(b.right(), -1.0e9, 1.0e9))) + 1;
    int y1 = toPixel(std::ceil(std::clamp(b.bottom(), -1.0e9, 1.0e9))) + 1;
    const IntRect area = IntRect{x0, y0, x1 - x0, y1 - y0}.intersect(ctx.clip);
    if (only && !followed.empty())
      keepOpaqueExcept(*this, area, followed, *only);
    else
      keepOpaque(*this, area);
  }
}

void BitmapData::colorTransform(const IntRect& r, const ColorTransform& ct) {
  IntRect c = r.intersect(rect());
  if (c.empty() || ct.isIdentity()) return;
  changes_.mark(c);
  for (int y = c.y; y < c.y + c.height; ++y) {
    std::uint32_t* d = row(y) + c.x;
    for (int x = 0; x < c.width; ++x) {
      d[x] = ct.apply(d[x]);
      if (!transparent_) d[x] = premultiply(unpremultiply(d[x]) | 0xFF000000u);
    }
  }
}

void BitmapData::scroll(int dx, int dy) {
  if (disposed_ || (dx == 0 && dy == 0)) return;
  BitmapData copy = *this;
  copyPixels(copy, rect(), {static_cast<double>(dx), static_cast<double>(dy)});
}

std::shared_ptr<BitmapData> BitmapData::clone() const { return std::make_shared<BitmapData>(*this); }

}  // namespace qf
