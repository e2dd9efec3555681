/*
 * Resizes a bitmap by cutting it into a three by three grid and resampling each cell separately.
 * nineSlice has split place the cuts on each axis, then stretch fills each destination cell from
 * the matching source cell. ScaleBitmap holds the source, the centre rectangle and a whole-pixel
 * size; it builds the sliced picture on first request and drops it when a setter changes an input.
 */
#include "platform/fx/nine_slice.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/display/render.hpp"

namespace qf::fx {
namespace {

// Splits a destination length into (first, middle, last) for source parts a, m, b.
struct Split {
  int src[4];  // source edges
  int dst[4];  // destination edges
};

// Neighbouring parts share an edge, so the cells meet without gap or overlap. With 30 source
// pixels, a centre of 10 starting at 10 and a destination of 15, the corners shrink to 8 and 7,
// giving destination edges 0, 8, 8, 15 and an empty middle.
Split split(int srcLen, int innerPos, int innerLen, int dstLen) {
  int a = std::clamp(innerPos, 0, srcLen);
  int m = std::clamp(innerLen, 0, srcLen - a);
  int b = srcLen - a - m;
  int da = a, db = b;
  if (a + b > dstLen) {  // the corners do not fit: shrink them in proportion
    da = a + b > 0 ? static_cast<int>(std::lround(static_cast<double>(a) * dstLen / (a + b))) : 0;
    // Taking the remainder instead of rounding again makes the two corners sum to exactly dstLen.
    db = dstLen - da;
  }
  return {{0, a, a + m, srcLen}, {0, da, dstLen - db, dstLen}};
}

// Blends the four bytes separately; t within 0..1 keeps each result within 0..255, so none spills
// into the next byte.
std::uint32_t lerp(std::uint32_t p, std::uint32_t q, double t) {
  std::uint32_t out = 0;
  for (int sh = 0; sh < 32; sh += 8) {
    double a = (p >> sh) & 0xFF, b = (q >> sh) & 0xFF;
    out |= static_cast<std::uint32_t>(std::lround(a + (b - a) * t)) << sh;
  }
  return out;
}

// Stretches source rectangle s onto destination rectangle d, sampling only inside s.
void stretch(const BitmapData& src, const IntRect& s, BitmapData& dst, const IntRect& d, bool smooth) {
  if (s.empty() || d.empty()) return;
  const double kx = static_cast<double>(s.width) / d.width, ky = static_cast<double>(s.height) / d.height;
  for (int y = 0; y < d.height; ++y) {
    // Positions are taken at pixel centres: two pixels stretched to four are read at -0.25, 0.25,
    // 0.75 and 1.25, and the clamps below pull the outer two to 0 and 1. At equal sizes the
    // positions are whole numbers, so unshrunk corners copy exactly.
    double v = (y + 0.5) * ky - 0.5;
    std::uint32_t* out = dst.row(d.y + y) + d.x;
    for (int x = 0; x < d.width; ++x) {
      double u = (x + 0.5) * kx - 0.5;
      if (!smooth) {
        int sx = std::clamp(static_cast<int>(std::floor(u + 0.5)), 0, s.width - 1);
        int sy = std::clamp(static_cast<int>(std::floor(v + 0.5)), 0, s.height - 1);
        out[x] = src.row(s.y + sy)[s.x + sx];
        continue;
      }
      double cu = std::clamp(u, 0.0, s.width - 1.0), cv = std::clamp(v, 0.0, s.height - 1.0);
      int x0 = static_cast<int>(cu), y0 = static_cast<int>(cv);
      int x1 = std::min(x0 + 1, s.width - 1), y1 = std::min(y0 + 1, s.height - 1);
      double tx = cu - x0, ty = cv - y0;
      const std::uint32_t* r0 = src.row(s.y + y0) + s.x;
      const std::uint32_t* r1 = src.row(s.y + y1) + s.x;
      out[x] = lerp(lerp(r0[x0], r0[x1], tx), lerp(r1[x0], r1[x1], tx), ty);
    }
  }
}

}  // namespace

BitmapData nineSlice(const BitmapData& source, const IntRect& inner, int width, int height, bool smoothing) {
  width = std::max(0, width);
  height = std::max(0, height);
  BitmapData out(width, height, source.transparent());
  if (source.width() == 0 || source.height() == 0) return out;
  Split sx = split(source.width(), inner.x, inner.width, width);
  Split sy = split(source.height(), inner.y, inner.height, height);
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      IntRect s{sx.src[i], sy.src[j], sx.src[i + 1] - sx.src[i], sy.src[j + 1] - sy.src[j]};
      IntRect d{sx.dst[i], sy.dst[j], sx.dst[i + 1] - sx.dst[i], sy.dst[j + 1] - sy.dst[j]};
      stretch(source, s, out, d, smoothing);
    }
  }
  return out;
}

ScaleBitmap::ScaleBitmap(ConstBitmapDataPtr data, const IntRect& inner, bool smoothing)
    : data_(std::move(data)), inner_(inner), smoothing_(smoothing) {
  // Reads data_ because the argument has already been moved from.
  if (data_) {
    width_ = data_->width();
    height_ = data_->height();
  }
}

void ScaleBitmap::setBitmapData(ConstBitmapDataPtr d) {
  data_ = std::move(d);
  picture_.reset();
}

void ScaleBitmap::setScale9Grid(const IntRect& inner) {
  inner_ = inner;
  picture_.reset();
}

// w is the size after scaling: 200 at a scaleX of 2 sets an inner width of 100. A zero scale takes
// w as it is, avoiding a division by zero.
void ScaleBitmap::setWidth(double w) { setSize(scaleX() != 0 ? w / scaleX() : w, height_); }
void ScaleBitmap::setHeight(double h) { setSize(width_, scaleY() != 0 ? h / scaleY() : h); }

void ScaleBitmap::setSize(double w, double h) {
  w = std::max(0.0, std::round(w));
  h = std::max(0.0, std::round(h));
  // Compared after rounding, so asking for 100.4 at width 100 keeps the cached picture.
  if (w == width_ && h == height_) return;
  width_ = w;
  height_ = h;
  picture_.reset();
}

const BitmapData* ScaleBitmap::picture() const {
  // Tested before the cache, so a disposed source gives null even when a picture was built
  // earlier.
  if (!data_ || data_->disposed()) return nullptr;
  if (!picture_)
    picture_ = std::make_unique<BitmapData>(
        nineSlice(*data_, inner_, static_cast<int>(width_), static_cast<int>(height_), smoothing_));
  return picture_.get();
}

void ScaleBitmap::renderSelf(RenderContext& ctx) const {
  if (const BitmapData* p = picture()) ctx.drawBitmap(*p, smoothing_);
}

std::uint64_t ScaleBitmap::contentKey() const {
  // Mixes the inputs of the picture rather than its pixels, so computing the key does not build
  // it.
  std::uint64_t k = mixKey(reinterpret_cast<std::uintptr_t>(data_.get()), data_ ? data_->changes().version() : 0);
  for (std::uint64_t v : {std::uint64_t(inner_.x), std::uint64_t(inner_.y), std::uint64_t(inner_.width),
                          std::uint64_t(inner_.height), std::uint64_t(smoothing_), std::bit_cast<std::uint64_t>(width_),
                          std::bit_cast<std::uint64_t>(height_)})
    k = mixKey(k, v);
  return k;
}

Rect ScaleBitmap::selfBounds() const {
  if (!data_) return {};
  return {0, 0, width_, height_};
}

}  // namespace qf::fx
