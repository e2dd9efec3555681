/*
 * Records drawing calls as fill and stroke items in local coordinates and turns them into pixels
 * on request. Path calls gather points in open paths; a change of fill or line style flushes those
 * into items_ under the old style, the fill ahead of its stroke so that the line lies on top.
 * Bounds, hit tests and rendering read items(), which adds the still open paths without ending
 * them. Rendering maps items to target space, builds polygons and blends a colour, gradient or
 * picture through the rasteriser's coverage. Cleared items and paths go to spare lists for reuse.
 */
#include "platform/display/graphics.hpp"

#include <algorithm>
#include <numbers>
#include <cmath>

#include "platform/display/pixel_ops.hpp"
#include "platform/display/raster.hpp"
#include "platform/display/render.hpp"

namespace qf {

namespace {

// Rounds alpha to the nearest of 256 steps: 0.5 gives 128, or 0x80. A NaN or infinite alpha counts
// as opaque, which also keeps it out of the integer cast.
std::uint32_t argbOf(std::uint32_t rgb, double alpha) {
  if (!std::isfinite(alpha)) alpha = 1;
  auto a = static_cast<std::uint32_t>(std::clamp(alpha, 0.0, 1.0) * 255 + 0.5);
  return (a << 24) | (rgb & 0xFFFFFF);
}

// One segment covers about two units of arc length, so a full circle of radius 10 gets ceil(62.8 /
// 2) = 32.
int arcSegments(double rx, double ry, double sweep) {
  double r = std::max(std::abs(rx), std::abs(ry));
  int n = static_cast<int>(std::ceil(r * std::abs(sweep) / 2.0));
  return std::clamp(n, 4, 360);
}

// Adds n + 1 points, both ends included. A full turn therefore repeats its first point at the end,
// and callers drop it with pop_back.
void appendArc(std::vector<Point>& out, double cx, double cy, double rx, double ry, double a0, double a1) {
  int n = arcSegments(rx, ry, a1 - a0);
  for (int i = 0; i <= n; ++i) {
    double t = a0 + (a1 - a0) * i / n;
    out.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
  }
}

// Shoelace sum, whose sign gives the winding: (0,0), (1,0), (1,1) yields +0.5, and the same points
// reversed yield -0.5.
double signedArea(const Polygon& p) {
  double s = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Point& a = p[i];
    const Point& b = p[(i + 1) % p.size()];
    s += a.x * b.y - b.x * a.y;
  }
  return s / 2;
}

// The pieces of a stroke overlap and are filled with the non-zero rule, so they must all wind the
// same way. Opposite windings would cancel to zero and leave holes at the joins.
void addPositive(std::vector<Polygon>& out, Polygon p) {
  if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
  out.push_back(std::move(p));
}

// Outline polygons of a stroke (segments as quads, round joins and caps), in target space.
std::vector<Polygon> strokePolygons(const Graphics::Item& item, const Matrix& m) {
  // The root of the determinant is the geometric mean of the two axis scales: stretching x by 4
  // and y by 1 gives 2, so a thickness of 3 becomes 6 pixels.
  const double scale = item.line.scaleMode == LineScaleMode::None ? 1 : std::sqrt(std::abs(m.determinant()));
  // Below one pixel the width is held at one, so a hairline of thickness 0 gets hw = 0.5.
  double hw = std::max(item.line.thickness * scale, 1.0) / 2;
  const bool caps = item.line.caps == CapsStyle::Round;
  std::vector<Polygon> out;
  for (auto& pl : item.paths) {
    std::vector<Point> pts;
    for (auto& p : pl.points) pts.push_back(m.transformPoint(p));
    if (pl.closed && !pts.empty()) pts.push_back(pts.front());
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      Point a = pts[i], b = pts[i + 1];
      double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
      if (len < 1e-9) continue;
      double nx = -dy / len * hw, ny = dx / len * hw;
      addPositive(out, {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
    }
    // Dots of radius hw on the points make the round joins and caps. Lines of 1.5 pixels or less
    // go without them.
    if (hw > 0.75) {
      for (std::size_t i = 0; i < pts.size(); ++i) {
        // Without caps only the joins are rounded; a closed path has no ends.
        if (!caps && !pl.closed && (i == 0 || i + 1 == pts.size())) continue;
        const Point& p = pts[i];
        Polygon c;
        appendArc(c, p.x, p.y, hw, hw, 0, 2 * std::numbers::pi);
        c.pop_back();
        addPositive(out, std::move(c));
      }
    } else if (pts.size() == 1) {
      addPositive(out, {{pts[0].x - hw, pts[0].y - hw}, {pts[0].x + hw, pts[0].y - hw},
                        {pts[0].x + hw, pts[0].y + hw}, {pts[0].x - hw, pts[0].y + hw}});
    }
  }
  return out;
}

// Premultiplied colours of a gradient at 256 positions, colour-transformed.
std::vector<std::uint32_t> gradientTable(const FillStyle& f, const ColorTransform& ct) {
  std::vector<std::uint32_t> lut(256);
  std::size_t n = f.colors.size();
  for (int i = 0; i < 256; ++i) {
    std::uint32_t c;
    if (n == 0) {
      c = 0;
    } else if (i <= f.ratios.front()) {
      c = f.colors.front();
    } else if (i >= f.ratios.back()) {
      c = f.colors.back();
    } else {
      // Finds the first stop at or beyond i. The branches above guarantee that i lies strictly
      // between the first and last ratio, so k stops below n. With ratios 0, 100, 200 and i = 150,
      // k is 2 and t is 0.5.
      std::size_t k = 1;
      while (k < n && f.ratios[k] < i) ++k;
      double r0 = f.ratios[k - 1], r1 = f.ratios[k];
      double t = r1 > r0 ? (i - r0) / (r1 - r0) : 0;
      std::uint32_t a = f.colors[k - 1], b = f.colors[k];
      c = 0;
      for (int sh = 0; sh < 32; sh += 8) {
        double v = ((a >> sh) & 0xFF) * (1 - t) + ((b >> sh) & 0xFF) * t;
        c |= static_cast<std::uint32_t>(v + 0.5) << sh;
      }
    }
    lut[i] = ct.apply(BitmapData::premultiply(c));
  }
  return lut;
}

// Counts edge crossings to the right of the point over all paths together, so a path inside
// another makes a hole. Each path is treated as closed, since j starts at the last point.
bool pointInPolys(const std::vector<Graphics::Polyline>& paths, double x, double y) {
  bool inside = false;  // even-odd
  for (auto& pl : paths) {
    const auto& p = pl.points;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
      // The first test passes only if the edge's ends lie on different sides of y, so the division
      // never sees equal heights.
      if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
        inside = !inside;
    }
  }
  return inside;
}

double segDistance(Point p, Point a, Point b) {
  double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}
// Reads a picture along target rows through the target -> picture matrix, at the nearest
// pixel. Positions step in 16.16 fixed point and stay inside one tile, so wrapping is rare.
class BitmapSampler {
 public:
  // Keeps a reference to src, so the picture must outlive the sampler. It must also have at least
  // one pixel, because wrap divides by the tile size and clampTo needs a valid last index.
  BitmapSampler(const BitmapData& src, const Matrix& toBitmap, bool repeat)
      : src_(src), m_(toBitmap), repeat_(repeat), w_(src.width()), h_(src.height()) {}

  void sampleRow(int x0, int y, int n, std::uint32_t* out) const {
    // Only the centre of the row's first pixel is transformed. Each further pixel adds the
    // matrix's x column, (a, b), in fixed point.
    const Point p = m_.transformPoint({x0 + 0.5, y + 0.5});
    std::int64_t u = fixed(p.x), v = fixed(p.y);
    const std::int64_t du = fixed(m_.a), dv = fixed(m_.b);
    const std::int64_t tileW = static_cast<std::int64_t>(w_) << 16, tileH = static_cast<std::int64_t>(h_) << 16;
    if (!repeat_) {
      for (int i = 0; i < n; ++i, u += du, v += dv)
        out[i] = src_.row(clampTo(v >> 16, h_))[clampTo(u >> 16, w_)];
      return;
    }
    u = wrap(u, tileW);
    v = wrap(v, tileH);
    if (du == 1 << 16 && dv == 0) {  // unscaled rows: whole runs of the picture's row
      const std::uint32_t* srcRow = src_.row(static_cast<int>(v >> 16));
      int ix = static_cast<int>(u >> 16);
      for (int i = 0; i < n;) {
        // With a 4 pixel wide picture, ix = 3 and n = 10, the runs are 1, 4, 4 and 1 pixels long.
        const int run = std::min(n - i, w_ - ix);
        std::copy(srcRow + ix, srcRow + ix + run, out + i);
        i += run;
        ix = 0;
      }
      return;
    }
    if (dv == 0 && du > 0 && du < tileW) {  // scaled rows (a zoom): one picture row, u wraps once at most
      const std::uint32_t* srcRow = src_.row(static_cast<int>(v >> 16));
      for (int i = 0; i < n; ++i) {
        out[i] = srcRow[u >> 16];
        u += du;
        if (u >= tileW) u -= tileW;
      }
      return;
    }
    for (int i = 0; i < n; ++i) {
      out[i] = src_.row(static_cast<int>(v >> 16))[u >> 16];
      u = wrap(u + du, tileW);
      v = wrap(v + dv, tileH);
    }
  }

 private:
  // The clamp keeps the scaled value within about 6.6e16, well inside 64 bits. Non-finite input
  // becomes 0 because llround has no usable result for it.
  static std::int64_t fixed(double v) {
    if (!std::isfinite(v)) return 0;
    return std::llround(std::clamp(v, -1.0e12, 1.0e12) * 65536.0);
  }
  // The C++ remainder keeps the sign of u, so a negative one is moved up by a tile: with tile 10,
  // -3 becomes 7.
  static std::int64_t wrap(std::int64_t u, std::int64_t tile) {
    if (u >= 0 && u < tile) return u;
    u %= tile;
    return u < 0 ? u + tile : u;
  }
  static int clampTo(std::int64_t i, int size) { return static_cast<int>(std::clamp<std::int64_t>(i, 0, size - 1)); }

  const BitmapData& src_;
  Matrix m_;
  bool repeat_;
  int w_, h_;
};

}  // namespace

// Items give their paths to sparePaths_ and then wait in spareItems_ themselves. A parked item
// keeps its old fill, including any bitmap reference, until a flush reuses it.
void Graphics::clear() {
  for (Item& it : items_) {
    recycle(it.paths);
    spareItems_.push_back(std::move(it));
  }
  items_.clear();
  recycle(fillPaths_);
  recycle(strokePaths_);
  fill_ = {};
  line_ = {};
  startPathAtPen();
  pen_ = {};
  changes_.markAll();
}

// A reused item still holds its former fill and line, so the caller must set isFill, fill and
// line. Its paths are already empty. The reference lasts only until items_ grows again.
Graphics::Item& Graphics::newItem() {
  if (spareItems_.empty()) return items_.emplace_back();
  items_.push_back(std::move(spareItems_.back()));
  spareItems_.pop_back();
  return items_.back();
}

void Graphics::addPath(std::vector<Polyline>& to, const std::vector<Point>& points, bool closed) {
  if (sparePaths_.empty()) {
    to.push_back({points, closed});
    return;
  }
  Polyline& p = to.emplace_back(std::move(sparePaths_.back()));
  sparePaths_.pop_back();
  p.points.assign(points.begin(), points.end());
  p.closed = closed;
}

void Graphics::recycle(std::vector<Polyline>& paths) {
  for (Polyline& p : paths) {
    p.points.clear();
    sparePaths_.push_back(std::move(p));
  }
  paths.clear();
}

// The flushes must come before fill_ changes, since they store the pending paths with the style in
// force. The pen stays put, so a lineTo without a moveTo starts where the last one ended.
void Graphics::beginFill(std::uint32_t rgb, double alpha) {
  changes_.markAll();
  flushFill();
  flushStroke();
  fill_ = {};
  fill_.kind = FillStyle::Kind::Solid;
  fill_.color = argbOf(rgb, alpha);
  startPathAtPen();
}

void Graphics::beginGradientFill(GradientType type, const std::vector<std::uint32_t>& colors,
                                 const std::vector<double>& alphas, const std::vector<double>& ratios,
                                 const Matrix& matrix) {
  changes_.markAll();
  flushFill();
  flushStroke();
  fill_ = {};
  std::size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
  if (n == 0) return;
  fill_.kind = FillStyle::Kind::Gradient;
  fill_.gradient = type;
  fill_.gradientMatrix = matrix;
  double prev = 0;
  // gradientTable searches the stops in order, so ratios of 0, 200, 100 are stored as 0, 200, 200.
  for (std::size_t i = 0; i < n; ++i) {
    fill_.colors.push_back(argbOf(colors[i], alphas[i]));
    prev = std::max(prev, std::clamp(ratios[i], 0.0, 255.0));  // ratios must not decrease
    fill_.ratios.push_back(prev);
  }
  startPathAtPen();
}

void Graphics::beginBitmapFill(std::shared_ptr<const BitmapData> bitmap, const Matrix& matrix, bool repeat) {
  changes_.markAll();
  flushFill();
  flushStroke();
  fill_ = {};
  // A missing or empty picture leaves the fill at None. BitmapSampler relies on both sides being
  // at least 1.
  if (!bitmap || bitmap->width() <= 0 || bitmap->height() <= 0) return;
  fill_.kind = FillStyle::Kind::Bitmap;
  fill_.bitmap = std::move(bitmap);
  fill_.bitmapMatrix = matrix;
  fill_.repeat = repeat;
  startPathAtPen();
}

void Graphics::endFill() {
  changes_.markAll();
  flushFill();
  flushStroke();
  fill_ = {};
  startPathAtPen();
}

void Graphics::lineStyle(double thickness, std::uint32_t rgb, double alpha, LineScaleMode scaleMode,
                         CapsStyle caps) {
  lineStyle(thickness, rgb, alpha);
  line_.scaleMode = scaleMode;
  line_.caps = caps;
}

// The open fill is flushed too. Its style stays in force, but paths drawn afterwards go into a new
// item and no longer combine with the earlier ones under the even-odd rule.
void Graphics::lineStyle(double thickness, std::uint32_t rgb, double alpha) {
  changes_.markAll();
  flushFill();
  flushStroke();
  line_ = {};
  if (std::isfinite(thickness) && thickness >= 0) {
    line_.thickness = thickness;
    line_.color = argbOf(rgb, alpha);
  }
  startPathAtPen();
}

// Leaves both paths empty; lineTo adds the pen position when a first segment arrives, so a bare
// moveTo draws nothing.
void Graphics::startPathAtPen() {
  current_.points.clear();
  current_.closed = false;
  strokeCurrent_.points.clear();
  strokeCurrent_.closed = false;
}

void Graphics::moveTo(double x, double y) {
  changes_.markAll();
  // Two points enclose no area and one point makes no line, so shorter paths are dropped. The rest
  // stay in the same pending item, which lets a later subpath cut a hole.
  if (current_.points.size() >= 3) addPath(fillPaths_, current_.points, current_.closed);
  if (strokeCurrent_.points.size() >= 2) addPath(strokePaths_, strokeCurrent_.points, strokeCurrent_.closed);
  startPathAtPen();
  pen_ = {x, y};
}

void Graphics::lineTo(double x, double y) {
  changes_.markAll();
  if (fill_.kind != FillStyle::Kind::None) {
    if (current_.points.empty()) current_.points.push_back(pen_);
    current_.points.push_back({x, y});
  }
  if (line_.thickness >= 0) {
    if (strokeCurrent_.points.empty()) strokeCurrent_.points.push_back(pen_);
    strokeCurrent_.points.push_back({x, y});
  }
  pen_ = {x, y};
}

void Graphics::curveTo(double cx, double cy, double ax, double ay) {
  changes_.markAll();
  Point p0 = pen_;
  double len = std::hypot(cx - p0.x, cy - p0.y) + std::hypot(ax - cx, ay - cy);
  int n = std::clamp(static_cast<int>(len / 3), 4, 100);
  for (int i = 1; i <= n; ++i) {
    double t = static_cast<double>(i) / n, u = 1 - t;
    lineTo(u * u * p0.x + 2 * u * t * cx + t * t * ax, u * u * p0.y + 2 * u * t * cy + t * t * ay);
  }
}

void Graphics::addClosedShape(const std::vector<Point>& pts) {
  if (pts.size() < 2) return;
  moveTo(pts.front().x, pts.front().y);
  if (fill_.kind != FillStyle::Kind::None) addPath(fillPaths_, pts, true);
  if (line_.thickness >= 0) addPath(strokePaths_, pts, true);
}

void Graphics::drawRect(double x, double y, double w, double h) {
  changes_.markAll();
  shape_.assign({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
  addClosedShape(shape_);
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
  changes_.markAll();
  if (eh < 0) eh = ew;
  double rx = std::min(std::abs(ew) / 2, std::abs(w) / 2), ry = std::min(std::abs(eh) / 2, std::abs(h) / 2);
  if (rx <= 0 || ry <= 0) return drawRect(x, y, w, h);
  // The arcs assume that x, y is the top left corner, so a negative size is flipped first: x = 50,
  // w = -20 becomes x = 30, w = 20.
  if (w < 0) x += w, w = -w;
  if (h < 0) y += h, h = -h;
  std::vector<Point>& pts = shape_;
  pts.clear();
  appendArc(pts, x + w - rx, y + ry, rx, ry, -std::numbers::pi / 2, 0);
  appendArc(pts, x + w - rx, y + h - ry, rx, ry, 0, std::numbers::pi / 2);
  appendArc(pts, x + rx, y + h - ry, rx, ry, std::numbers::pi / 2, std::numbers::pi);
  appendArc(pts, x + rx, y + ry, rx, ry, std::numbers::pi, 1.5 * std::numbers::pi);
  addClosedShape(pts);
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
  changes_.markAll();
  std::vector<Point>& pts = shape_;
  pts.clear();
  appendArc(pts, x + w / 2, y + h / 2, w / 2, h / 2, 0, 2 * std::numbers::pi);
  pts.pop_back();
  addClosedShape(pts);
}

void Graphics::drawCircle(double cx, double cy, double r) { drawEllipse(cx - r, cy - r, 2 * r, 2 * r); }

void Graphics::flushFill() {
  if (current_.points.size() >= 3) addPath(fillPaths_, current_.points, current_.closed);
  current_.points.clear();
  current_.closed = false;
  if (fill_.kind != FillStyle::Kind::None && !fillPaths_.empty()) {
    Item& it = newItem();
    it.isFill = true;
    it.fill = fill_;
    it.line = {};
    std::swap(it.paths, fillPaths_);  // fillPaths_ takes the spare item's empty list
  }
  recycle(fillPaths_);
}

void Graphics::flushStroke() {
  if (strokeCurrent_.points.size() >= 2) addPath(strokePaths_, strokeCurrent_.points, strokeCurrent_.closed);
  strokeCurrent_.points.clear();
  strokeCurrent_.closed = false;
  if (line_.thickness >= 0 && !strokePaths_.empty()) {
    Item& it = newItem();
    it.isFill = false;
    it.fill = {};
    it.line = line_;
    std::swap(it.paths, strokePaths_);
  }
  recycle(strokePaths_);
}

// The returned reference points to items_ or snapshot_. Another call may rewrite snapshot_, and a
// drawing call may change items_, so don't hold it across them.
const std::vector<Graphics::Item>& Graphics::items() const {
  // The drawn items plus what is still open (the runtime shows an unfinished fill too).
  // With nothing open they are the items as drawn, without a copy.
  const bool fillOpen = fill_.kind != FillStyle::Kind::None && (!fillPaths_.empty() || current_.points.size() >= 3);
  const bool lineOpen = line_.thickness >= 0 && (!strokePaths_.empty() || strokeCurrent_.points.size() >= 2);
  if (!fillOpen && !lineOpen) return items_;
  snapshot_ = items_;
  auto fills = fillPaths_;
  if (current_.points.size() >= 3) fills.push_back(current_);
  // Same conditions and order as flushFill and flushStroke, so the snapshot matches what a flush
  // would store.
  if (fill_.kind != FillStyle::Kind::None && !fills.empty()) snapshot_.push_back({true, fill_, {}, fills});
  auto strokes = strokePaths_;
  if (strokeCurrent_.points.size() >= 2) strokes.push_back(strokeCurrent_);
  if (line_.thickness >= 0 && !strokes.empty()) snapshot_.push_back({false, {}, line_, strokes});
  return snapshot_;
}

Rect Graphics::bounds() const {
  Rect r;
  bool any = false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (auto& it : items()) {
    double pad = it.isFill ? 0 : std::max(it.line.thickness, 0.0) / 2;
    for (auto& pl : it.paths)
      for (auto& p : pl.points) {
        if (!any) x0 = x1 = p.x, y0 = y1 = p.y, any = true;
        x0 = std::min(x0, p.x - pad), x1 = std::max(x1, p.x + pad);
        y0 = std::min(y0, p.y - pad), y1 = std::max(y1, p.y + pad);
      }
  }
  if (any) r = {x0, y0, x1 - x0, y1 - y0};
  return r;
}

bool Graphics::hitTest(double x, double y) const {
  for (auto& it : items()) {
    if (it.isFill) {
      if (pointInPolys(it.paths, x, y)) return true;
      continue;
    }
    double hw = std::max(it.line.thickness, 1.0) / 2;
    for (auto& pl : it.paths) {
      const auto& p = pl.points;
      for (std::size_t i = 0; i + 1 < p.size(); ++i)
        if (segDistance({x, y}, p[i], p[i + 1]) <= hw) return true;
      if (pl.closed && p.size() > 2 && segDistance({x, y}, p.back(), p.front()) <= hw) return true;
    }
  }
  return false;
}

void Graphics::render(RenderContext& ctx) const {
  if (!ctx.target) return;
  IntRect clip = ctx.clip.intersect(ctx.target->rect());
  if (clip.empty()) return;
  // Shapes are rasterised against the whole target and cut to the clip afterwards, so a
  // clipped redraw gives exactly the pixels of a full one.
  const IntRect area = ctx.target->rect();
  // Cuts a span to the clip and advances the coverage by the same amount: x0 = 5, n = 10 against
  // clip columns 8 to 11 gives from = 8, cov + 3 and 4 pixels.
  auto clipped = [&clip](const std::function<void(int, int, const std::uint8_t*, int)>& span) {
    return [&clip, span](int y, int x0, const std::uint8_t* cov, int n) {
      if (y < clip.y || y >= clip.y + clip.height) return;
      const int from = std::max(x0, clip.x), to = std::min(x0 + n, clip.x + clip.width);
      if (from < to) span(y, from, cov + (from - x0), to - from);
    };
  };
  const auto& all = items();
  for (auto& it : all) {
    std::vector<Polygon> polys;
    FillRule rule = FillRule::NonZero;
    if (it.isFill) {
      rule = FillRule::EvenOdd;
      for (auto& pl : it.paths) {
        Polygon p;
        for (auto& q : pl.points) p.push_back(ctx.matrix.transformPoint(q));
        polys.push_back(std::move(p));
      }
    } else {
      polys = strokePolygons(it, ctx.matrix);
    }
    BitmapData& dst = *ctx.target;
    if (!it.isFill || it.fill.kind == FillStyle::Kind::Solid) {
      std::uint32_t color = ctx.color.apply(BitmapData::premultiply(it.isFill ? it.fill.color : it.line.color));
      // A fully transparent colour is skipped, except under Erase and Alpha, which still have to
      // run.
      if (!color && ctx.blend != BlendMode::Erase && ctx.blend != BlendMode::Alpha) continue;
      rasterize(polys, rule, area, clipped([&](int y, int x0, const std::uint8_t* cov, int n) {
                  blendSolidCoverage(dst.row(y) + x0, color, cov, n, ctx.blend);
                }));
      continue;
    }
    if (it.fill.kind == FillStyle::Kind::Bitmap) {
      // Chains picture to local to target and inverts the result, so target pixels can look up
      // their source. A matrix that can't be inverted skips only this item.
      Matrix toBitmap = it.fill.bitmapMatrix;
      toBitmap.concat(ctx.matrix);
      if (!toBitmap.invert()) continue;
      BitmapSampler sampler(*it.fill.bitmap, toBitmap, it.fill.repeat);
      std::vector<std::uint32_t> row;
      rasterize(polys, rule, area, clipped([&](int y, int x0, const std::uint8_t* cov, int n) {
        row.resize(n);
        sampler.sampleRow(x0, y, n, row.data());
        if (!ctx.color.isIdentity())
          for (auto& px : row) px = ctx.color.apply(px);
        blendSpanCoverage(dst.row(y) + x0, row.data(), cov, n, ctx.blend);
      }));
      continue;
    }
    // The table already carries ctx.color, so the spans below are blended without applying it
    // again.
    auto lut = gradientTable(it.fill, ctx.color);
    Matrix toGradient = it.fill.gradientMatrix;
    toGradient.concat(ctx.matrix);
    if (!toGradient.invert()) continue;
    bool radial = it.fill.gradient == GradientType::Radial;
    std::vector<std::uint32_t> row;
    rasterize(polys, rule, area, clipped([&](int y, int x0, const std::uint8_t* cov, int n) {
      row.resize(n);
      for (int i = 0; i < n; ++i) {
        Point g = toGradient.transformPoint({x0 + i + 0.5, y + 0.5});
        // Linear: g.x = -819.2 gives t = 0, 0 gives 0.5 and so entry 128, and 819.2 gives 1.
        // Radial: t grows from the centre and reaches 1 at distance 819.2.
        double t = radial ? std::hypot(g.x, g.y) / 819.2 : (g.x + 819.2) / 1638.4;
        row[i] = lut[static_cast<int>(std::clamp(t, 0.0, 1.0) * 255 + 0.5)];
      }
      blendSpanCoverage(dst.row(y) + x0, row.data(), cov, n, ctx.blend);
    }));
  }
}

}  // namespace qf
