#include "platform/display/raster.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

namespace qf {

namespace {

// Accumulation rows kept from one fill to the next: a fresh block for every shape of every
// frame costs page faults. A nested fill (never, today) takes a block of its own.
struct AccumulatorRoom {
  std::deque<std::vector<float>> blocks;  // a deque: taking a block moves none
  std::size_t inUse = 0;
};
thread_local AccumulatorRoom accumulatorRoom;

struct Accumulator {
  int w, h;  // region size; rows are w + 2 wide
  std::vector<float>& a;
  // The blocks are kept clear between fills: the coverage pass clears each row it has read.
  Accumulator(int w_, int h_) : w(w_), h(h_), a(take()) {
    const std::size_t need = static_cast<std::size_t>(w_ + 2) * h_;
    if (a.size() < need) a.resize(need, 0.0f);
  }
  ~Accumulator() {
    if (!cleared) std::fill_n(a.begin(), static_cast<std::size_t>(w + 2) * h, 0.0f);
    --accumulatorRoom.inUse;
  }
  bool cleared = false;
  Accumulator(const Accumulator&) = delete;
  Accumulator& operator=(const Accumulator&) = delete;

  static std::vector<float>& take() {
    AccumulatorRoom& room = accumulatorRoom;
    if (room.inUse == room.blocks.size()) room.blocks.emplace_back();
    return room.blocks[room.inUse++];
  }

  // Adds the signed area of a segment whose x lies within [0, w].
  void line(Point p0, Point p1) {
    if (std::abs(p0.y - p1.y) <= 1e-9) return;
    double dir = 1;
    if (p0.y > p1.y) std::swap(p0, p1), dir = -1;
    double dxdy = (p1.x - p0.x) / (p1.y - p0.y);
    double x = p0.x;
    int y0 = static_cast<int>(std::floor(p0.y));
    if (y0 < 0) {
      x += (0 - p0.y) * dxdy;
      y0 = 0;
    }
    int yEnd = std::min(h, static_cast<int>(std::ceil(p1.y)));
    const int stride = w + 2;
    for (int y = y0; y < yEnd; ++y) {
      float* row = a.data() + static_cast<std::size_t>(y) * stride;
      double dy = std::min<double>(y + 1, p1.y) - std::max<double>(y, p0.y);
      if (dy <= 0) continue;
      double xnext = x + dxdy * dy;
      double d = dy * dir;
      double xa = std::min(x, xnext), xb = std::max(x, xnext);
      double xaf = std::floor(xa);
      int xai = static_cast<int>(xaf);
      double xbc = std::ceil(xb);
      int xbi = static_cast<int>(xbc);
      xai = std::clamp(xai, 0, w);
      if (xbi <= xai + 1) {
        double xmf = 0.5 * (x + xnext) - xaf;
        row[xai] += static_cast<float>(d - d * xmf);
        row[xai + 1] += static_cast<float>(d * xmf);
      } else {
        double s = 1.0 / (xb - xa);
        double x0f = xa - xaf;
        double a0 = 0.5 * s * (1 - x0f) * (1 - x0f);
        double x1f = xb - xbc + 1;
        double am = 0.5 * s * x1f * x1f;
        xbi = std::min(xbi, w + 1);
        row[xai] += static_cast<float>(d * a0);
        if (xbi == xai + 2) {
          row[xai + 1] += static_cast<float>(d * (1 - a0 - am));
        } else {
          double a1 = s * (1.5 - x0f);
          row[xai + 1] += static_cast<float>(d * (a1 - a0));
          for (int xi = xai + 2; xi < xbi - 1; ++xi) row[xi] += static_cast<float>(d * s);
          double a2 = a1 + (xbi - xai - 3) * s;
          row[xbi - 1] += static_cast<float>(d * (1 - a2 - am));
        }
        row[xbi] += static_cast<float>(d * am);
      }
      x = xnext;
    }
  }

  // Clips a segment to 0 <= x <= w, turning the parts outside into vertical edges on the
  // border (which gives the same coverage inside).
  void clippedLine(Point p, Point q) {
    if (p.y == q.y) return;
    auto split = [&](double bx, Point& s, Point& e, std::vector<Point>& out) {
      if ((s.x - bx) * (e.x - bx) < 0) {
        double t = (bx - s.x) / (e.x - s.x);
        out.push_back({bx, s.y + t * (e.y - s.y)});
      }
    };
    std::vector<Point> pts{p};
    split(0, p, q, pts);
    split(static_cast<double>(w), p, q, pts);
    pts.push_back(q);
    if (pts.size() == 4 && ((pts[1].x - pts[2].x) * (q.x - p.x) > 0)) std::swap(pts[1], pts[2]);
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      Point s = pts[i], e = pts[i + 1];
      s.x = std::clamp(s.x, 0.0, static_cast<double>(w));
      e.x = std::clamp(e.x, 0.0, static_cast<double>(w));
      line(s, e);
    }
  }
};

// A lone rectangle on whole pixels covers its rows fully: its spans need no accumulation.
bool wholePixelRect(const std::vector<Polygon>& polys, IntRect& out) {
  if (polys.size() != 1) return false;
  const Polygon& p = polys[0];
  std::size_t n = p.size();
  if (n == 5 && p[4].x == p[0].x && p[4].y == p[0].y) n = 4;
  if (n != 4) return false;
  double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (std::size_t i = 0; i < 4; ++i) {
    const Point& a = p[i];
    const Point& b = p[(i + 1) % 4];
    if (a.x != b.x && a.y != b.y) return false;  // a slanted edge
    x0 = std::min(x0, a.x), x1 = std::max(x1, a.x), y0 = std::min(y0, a.y), y1 = std::max(y1, a.y);
  }
  for (double v : {x0, x1, y0, y1})
    if (v != std::floor(v) || std::abs(v) > 1e8) return false;
  out = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
  return true;
}

}  // namespace

void rasterize(const std::vector<Polygon>& polys, FillRule rule, const IntRect& clip,
               const std::function<void(int, int, const std::uint8_t*, int)>& span) {
  if (clip.empty()) return;
  if (IntRect rect; wholePixelRect(polys, rect)) {
    rect = rect.intersect(clip);
    if (rect.empty()) return;
    std::vector<std::uint8_t> full(static_cast<std::size_t>(rect.width), 255);
    for (int y = rect.y; y < rect.y + rect.height; ++y) span(y, rect.x, full.data(), rect.width);
    return;
  }
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (auto& poly : polys)
    for (auto& p : poly) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
  if (minX > maxX) return;
  int x0 = std::max(clip.x, static_cast<int>(std::floor(std::max(minX, -1e8))));
  int y0 = std::max(clip.y, static_cast<int>(std::floor(std::max(minY, -1e8))));
  int x1 = std::min(clip.x + clip.width, static_cast<int>(std::ceil(std::min(maxX, 1e8))));
  int y1 = std::min(clip.y + clip.height, static_cast<int>(std::ceil(std::min(maxY, 1e8))));
  if (x1 <= x0 || y1 <= y0) return;
  Accumulator acc(x1 - x0, y1 - y0);
  for (auto& poly : polys) {
    if (poly.size() < 2) continue;
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const Point& p = poly[i];
      const Point& q = poly[(i + 1) % poly.size()];
      acc.clippedLine({p.x - x0, p.y - y0}, {q.x - x0, q.y - y0});
    }
  }
  std::vector<std::uint8_t> cov(acc.w);
  const int stride = acc.w + 2;
  auto coverageOf = [rule](float sum) {
    float v = std::abs(sum);
    if (rule == FillRule::EvenOdd) {
      // v folded into 0..1 by its distance to the nearest even number (fmod(v, 2), mirrored);
      // a shape that does not cross itself stays below 2.
      if (v >= 2) {
        const float whole = std::floor(v), part = v - whole;
        v = static_cast<std::int64_t>(whole) % 2 ? 1 - part : part;
      } else if (v >= 1) {
        v = 1 - (v - 1);
      }
    } else {
      v = std::min(v, 1.0f);
    }
    return static_cast<std::uint8_t>(v * 255 + 0.5f);
  };
  for (int y = 0; y < acc.h; ++y) {
    float* row = acc.a.data() + static_cast<std::size_t>(y) * stride;
    float sum = 0;
    std::uint8_t c = 0;
    int first = -1, last = -1;
    for (int x = 0; x < acc.w;) {
      if (row[x] != 0) {
        sum += row[x];
        c = coverageOf(sum);
        cov[x] = c;
        if (c) {
          if (first < 0) first = x;
          last = x;
        }
        ++x;
        continue;
      }
      // Between edges nothing is added: the coverage holds.
      int end = x + 1;
      while (end < acc.w && row[end] == 0) ++end;
      std::memset(cov.data() + x, c, static_cast<std::size_t>(end - x));
      if (c) {
        if (first < 0) first = x;
        last = end - 1;
      }
      x = end;
    }
    std::fill_n(row, stride, 0.0f);
    if (first >= 0) span(y0 + y, x0 + first, cov.data() + first, last - first + 1);
  }
  acc.cleared = true;
}

}  // namespace qf
