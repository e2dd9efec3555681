// The blur and shadow loops are built with full loop vectorisation (no fast-math, so the
// same values).
#pragma GCC optimize("O3")
#include "platform/fx/filters.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qf::fx {
namespace {

// Channel offsets within a Layer pixel. Colour loops rely on red, green and blue following alpha
// without a gap, as in kR + i or c running from 1 to 3.
constexpr int kA = 0, kR = 1, kG = 2, kB = 3;

// Premultiplied pixels as floats (0..255 per channel, 4 per pixel: a, r, g, b) so several
// passes do not lose precision to rounding.
struct Layer {
  int w = 0, h = 0;
  std::vector<float> px;
  // The buffer starts at zero, which is transparent black, so margins that readLayer does not fill
  // need no clearing.
  Layer(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width) * height * 4, 0.f) {}
  float* at(int x, int y) { return px.data() + (static_cast<std::size_t>(y) * w + x) * 4; }
  const float* at(int x, int y) const { return px.data() + (static_cast<std::size_t>(y) * w + x) * 4; }
};

// Pixels added on each side of a rectangle. The values are not negative: marginsOf uses them to
// grow what a filter writes, readMarginsOf to grow what it reads.
struct Margins {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Source region copied into a layer with empty margins around it.
Layer readLayer(const BitmapData& src, const IntRect& r, const Margins& m) {
  // r must already lie inside the source, because rows are read through raw pointers without
  // bounds checks; applyFilter clips it with clipSource first.
  Layer l(r.width + m.left + m.right, r.height + m.top + m.bottom);
  for (int y = 0; y < r.height; ++y) {
    const std::uint32_t* row = src.row(r.y + y) + r.x;
    for (int x = 0; x < r.width; ++x) {
      std::uint32_t p = row[x];
      float* d = l.at(x + m.left, y + m.top);
      d[kA] = static_cast<float>(p >> 24);
      d[kR] = static_cast<float>((p >> 16) & 0xFF);
      d[kG] = static_cast<float>((p >> 8) & 0xFF);
      d[kB] = static_cast<float>(p & 0xFF);
    }
  }
  return l;
}

// Nearest byte, halves up (as lround does for these non-negative values), without a library call.
std::uint32_t toByte(float v) {
  // Written as a negated comparison so that NaN also ends up as 0; converting NaN to an integer
  // below would be undefined.
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  const auto whole = static_cast<std::uint32_t>(v);
  // The comparison adds 0 or 1: 127.5 has whole 127 and a rest of 0.5, giving 128, while 127.4
  // stays at 127.
  return whole + (v - static_cast<float>(whole) >= 0.5f);
}

// Writes the part of the layer starting at (fromX, fromY), of size w by h, to the target at (dx, dy).
// A premultiplied float pixel as the bitmap keeps it: an opaque bitmap holds straight colour.
std::uint32_t packPixel(const float* s, bool opaque) {
  std::uint32_t a = toByte(s[kA]);
  std::uint32_t c[3];
  for (int i = 0; i < 3; ++i) {
    float v = s[kR + i];
    // Colour is divided by alpha to undo the premultiplication: alpha 127.5 with red 63.75 gives
    // 127.5, stored as 128. Zero alpha has no colour to recover and gives black.
    if (opaque) v = s[kA] > 0 ? v * 255.f / s[kA] : 0.f;
    // In a transparent bitmap no channel may exceed alpha, or the pixel would not be valid
    // premultiplied colour. Rounding, or a convolution that raises colour more than alpha, could
    // otherwise break that.
    c[i] = std::min(toByte(v), opaque ? 255u : a);
  }
  if (opaque) a = 255;
  return (a << 24) | (c[0] << 16) | (c[1] << 8) | c[2];
}

// Copies a w by h window of the layer, starting at (fromX, fromY), to (dx, dy) in the target, and
// returns the part that was written. The window must lie within the layer, since only the target
// side is clipped.
IntRect writeLayer(BitmapData& dst, const Layer& l, int fromX, int fromY, int w, int h, int dx, int dy) {
  IntRect out = IntRect{dx, dy, w, h}.intersect(dst.rect());
  if (out.empty()) return out;
  dst.markChanged(out);
  const bool opaque = !dst.transparent();
  for (int y = out.y; y < out.y + out.height; ++y) {
    std::uint32_t* row = dst.row(y);
    for (int x = out.x; x < out.x + out.width; ++x) {
      // Subtracting dx and dy turns a target position back into a layer position, so when the left
      // or top is clipped away the matching layer pixels are skipped too.
      row[x] = packPixel(l.at(fromX + x - dx, fromY + y - dy), opaque);
    }
  }
  return out;
}

// Quality is the number of blur passes. blurReach and blurPlanes must both go through this clamp,
// or the margins would no longer match how far the blur spreads.
int clampQuality(int q) { return std::clamp(q, 0, 15); }

// A box of width `blur` spreads ceil((blur - 1) / 2) pixels each way per pass.
int blurReach(double blur, int quality) {
  // A width of 1 or less blurs nothing, matching the tests in blurPlanes. Otherwise the reach per
  // pass is multiplied by the passes: blur 6 at quality 3 gives ceil(2.5) * 3 = 9 pixels.
  if (!(blur > 1)) return 0;
  return static_cast<int>(std::ceil((std::min(blur, 255.0) - 1) / 2)) * clampQuality(quality);
}

// One pass of a box of width `width` (fractional ends weighted) along a line of n values
// `stride` apart; values beyond the line read as 0.
void boxLine(float* line, int n, int stride, double width, std::vector<double>& prefix) {
  // The box is 2k + 1 whole pixels plus two end pixels of weight f, which add up to width. Width 4
  // gives r = 1.5, k = 1 and f = 0.5: three full pixels and two halves, divided by 4.
  double r = (width - 1) / 2;
  int k = static_cast<int>(std::floor(r));
  double f = r - k, inv = 1 / width;
  prefix.resize(static_cast<std::size_t>(n) + 1);
  prefix[0] = 0.0;
  // prefix[i] holds the sum of the first i values, so any run is one subtraction whatever the box
  // width. It also keeps the input values, which lets the results overwrite the line in place.
  // Doubles limit the rounding error of the long running sum.
  for (int i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + line[static_cast<std::size_t>(i) * stride];
  const double* p = prefix.data();
  auto value = [&](int i) { return (i < 0 || i >= n) ? 0.0 : p[i + 1] - p[i]; };
  auto at = [&](int i) {
    int lo = std::max(0, i - k), hi = std::min(n - 1, i + k);
    double sum = p[hi + 1] - p[lo];
    if (f > 0) sum += f * (value(i - k - 1) + value(i + k + 1));
    line[static_cast<std::size_t>(i) * stride] = static_cast<float>(sum * inv);
  };
  // Away from the ends both edges lie on the line: the same sums without the tests.
  const int from = std::min(n, k + 1), to = std::max(from, n - k - 2);
  // The first and last positions need the clamped version because their box, or its weighted end
  // pixels, can pass the end of the line. On a line shorter than the box this version handles
  // every position.
  for (int i = 0; i < from; ++i) at(i);
  if (f > 0) {
    for (int i = from; i < to; ++i) {
      // The two bracketed differences are the single pixels just outside the whole part of the
      // box, at i - k - 1 and i + k + 1, recovered from the prefix sums.
      const double sum = (p[i + k + 1] - p[i - k]) + f * ((p[i - k] - p[i - k - 1]) + (p[i + k + 2] - p[i + k + 1]));
      line[static_cast<std::size_t>(i) * stride] = static_cast<float>(sum * inv);
    }
  } else {
    for (int i = from; i < to; ++i)
      line[static_cast<std::size_t>(i) * stride] = static_cast<float>((p[i + k + 1] - p[i - k]) * inv);
  }
  for (int i = to; i < n; ++i) at(i);
}

// Blurs `channels` interleaved planes of w by h in place.
// boxLine down every column of one channel at once, row by row (the same sums in the same
// order, so the same values), which walks memory in order instead of a row apart. Only the
// prefix rows the box reaches are kept, in a ring, so they stay in the cache.
void boxColumns(float* data, int w, int h, int channels, int channel, double width, std::vector<double>& prefix) {
  // Same split into whole and fractional parts as in boxLine; the two must agree, or a blur with
  // equal widths would differ between the horizontal and vertical directions.
  const double r = (width - 1) / 2;
  const int k = static_cast<int>(std::floor(r));
  const double f = r - k, inv = 1 / width;
  const std::size_t cols = static_cast<std::size_t>(w), stride = cols * channels;
  // Row i reads the prefix rows i - k - 1 to i + k + 2.
  const int ring = std::min(2 * k + 4, h + 1);
  // The ring holds whole rows of prefix sums, one value per column. It never needs more than the h
  // + 1 rows that exist, so a short image uses a smaller ring without wrapping.
  prefix.resize(static_cast<std::size_t>(ring) * cols);
  auto at = [&](int i) { return prefix.data() + static_cast<std::size_t>(i % ring) * cols; };
  std::fill_n(at(0), cols, 0.0);
  int made = 0;  // prefix rows 0 to made are in the ring
  auto makeUpTo = [&](int j) {
    // Adds one source row at a time to the sums above it, stopping at h. Rows must be made in
    // order, as each builds on the previous one and replaces the oldest row in the ring.
    for (j = std::min(j, h); made < j; ++made) {
      const float* row = data + made * stride + channel;
      const double* above = at(made);
      double* below = at(made + 1);
      if (channels == 1)
        for (std::size_t x = 0; x < cols; ++x) below[x] = above[x] + row[x];
      else
        for (std::size_t x = 0; x < cols; ++x) below[x] = above[x] + row[x * channels];
    }
  };
  for (int i = 0; i < h; ++i) {
    // Reads source rows only up to i + k + 1 and must run before row i is written. Rows below i
    // still hold their input, and rows already overwritten were summed earlier, so blurring in
    // place works.
    makeUpTo(i + k + 2);
    const int lo = std::max(0, i - k), hi = std::min(h - 1, i + k);
    const double *top = at(lo), *bottom = at(hi + 1);
    // Whether the weighted end pixels above and below the box exist. Where one does not, it counts
    // as 0, as values beyond the line do in boxLine.
    const bool before = i - k - 1 >= 0, after = i + k + 1 < h;
    float* row = data + i * stride + channel;
    if (f > 0) {
      const double* b1 = before ? at(i - k) : nullptr;
      const double* b0 = before ? at(i - k - 1) : nullptr;
      const double* a1 = after ? at(i + k + 2) : nullptr;
      const double* a0 = after ? at(i + k + 1) : nullptr;
      for (std::size_t x = 0; x < cols; ++x) {
        double sum = bottom[x] - top[x];
        const double b = before ? b1[x] - b0[x] : 0.0;
        const double a = after ? a1[x] - a0[x] : 0.0;
        sum += f * (b + a);
        row[x * channels] = static_cast<float>(sum * inv);
      }
    } else if (channels == 1) {
      // The same sum as the strided branch below, with adjacent values. writeShadow's one-channel
      // mask takes this path when the box has no fractional ends.
      for (std::size_t x = 0; x < cols; ++x) row[x] = static_cast<float>((bottom[x] - top[x]) * inv);
    } else {
      for (std::size_t x = 0; x < cols; ++x) row[x * channels] = static_cast<float>((bottom[x] - top[x]) * inv);
    }
  }
}

// Repeats a horizontal and a vertical box pass per channel; repeated boxes approach a Gaussian
// shape. The data is changed in place and the prefix buffer is reused between passes. Pixels
// outside the data count as 0, so callers supply enough margin when that would show.
void blurPlanes(float* data, int w, int h, int channels, double blurX, double blurY, int quality) {
  std::vector<double> prefix;
  // The same cap of 255 as in blurReach, so that the blur cannot spread past the margins computed
  // there.
  blurX = std::min(blurX, 255.0);
  blurY = std::min(blurY, 255.0);
  for (int pass = 0; pass < clampQuality(quality); ++pass) {
    for (int c = 0; c < channels; ++c) {
      if (blurX > 1)
        for (int y = 0; y < h; ++y)
          boxLine(data + static_cast<std::size_t>(y) * w * channels + c, w, channels, blurX, prefix);
      if (blurY > 1) boxColumns(data, w, h, channels, c, blurY, prefix);
    }
  }
}

// Glow and drop shadow are one operation: a shifted, blurred, strengthened alpha mask.
struct Shadow {
  std::uint32_t color;
  double alpha, blurX, blurY, strength;
  int quality;
  bool inner, knockout, hideObject;
  int dx, dy;
};

// A glow is a shadow without an offset that never hides the object, so writeShadow needs no
// separate case for it.
Shadow shadowOf(const GlowFilter& g) {
  return {g.color, g.alpha, g.blurX, g.blurY, g.strength, g.quality, g.inner, g.knockout, false, 0, 0};
}

// The angle is in degrees, and since y grows downwards it turns clockwise on screen. The offset is
// rounded to whole pixels: distance 4 at 45 degrees gives 2.83 each way, so dx = dy = 3.
Shadow shadowOf(const DropShadowFilter& d) {
  double rad = d.angle * std::numbers::pi / 180;
  int dx = static_cast<int>(std::lround(d.distance * std::cos(rad)));
  int dy = static_cast<int>(std::lround(d.distance * std::sin(rad)));
  return {d.color, d.alpha,    d.blurX,      d.blurY, d.strength, d.quality,
          d.inner, d.knockout, d.hideObject, dx,      dy};
}

Margins marginsOf(const Shadow& s) {
  // An inner shadow is drawn only where the source has alpha, so its output does not grow.
  if (s.inner) return {};
  int rx = blurReach(s.blurX, s.quality), ry = blurReach(s.blurY, s.quality);
  // The blur grows all four sides, while the offset grows only the side it points to: reach 2 with
  // dx = 3 and dy = 0 gives left 2 and right 5.
  return {rx + std::max(0, -s.dx), ry + std::max(0, -s.dy), rx + std::max(0, s.dx), ry + std::max(0, s.dy)};
}

Margins marginsOf(const BitmapFilter& f) {
  if (auto* b = std::get_if<BlurFilter>(&f)) {
    int rx = blurReach(b->blurX, b->quality), ry = blurReach(b->blurY, b->quality);
    return {rx, ry, rx, ry};
  }
  if (auto* g = std::get_if<GlowFilter>(&f)) return marginsOf(shadowOf(*g));
  if (auto* d = std::get_if<DropShadowFilter>(&f)) return marginsOf(shadowOf(*d));
  // Colour matrices and convolutions write a result of the same size as their source region.
  return {};
}

// How far from a pixel the filter reads the source: the blur and the shadow's offset, inner
// or not, and a convolution's kernel.
Margins readMarginsOf(const BitmapFilter& f) {
  Shadow s{};
  if (auto* g = std::get_if<GlowFilter>(&f)) s = shadowOf(*g);
  if (auto* d = std::get_if<DropShadowFilter>(&f)) s = shadowOf(*d);
  if (auto* c = std::get_if<ConvolutionFilter>(&f)) {
    const int x = std::max(0, c->matrixX), y = std::max(0, c->matrixY);
    // The kernel's own reach plus one spare pixel on each side. An even width reaches further
    // right than left: 4 columns read 1 to the left and 2 to the right, giving margins 2 and 3.
    return {(x - 1) / 2 + 1, (y - 1) / 2 + 1, x / 2 + 1, y / 2 + 1};
  }
  if (std::holds_alternative<GlowFilter>(f) || std::holds_alternative<DropShadowFilter>(f)) {
    s.inner = false;
    return marginsOf(s);
  }
  return marginsOf(f);
}

// A shadow (or glow) of the source region grown by `out` margins, written into the target at
// (dx, dy) as writeLayer writes a layer. The source is read from its bytes and only the alpha
// mask is held in floats: a glow over a whole view reads and writes each pixel once.
IntRect writeShadow(BitmapData& dst, const BitmapData& source, const IntRect& r, const Shadow& s,
                    const Margins& out, int dx, int dy) {
  const int rx = blurReach(s.blurX, s.quality), ry = blurReach(s.blurY, s.quality);
  // The padding covers blur and offset on both sides. After the shift, an inner shadow therefore
  // still reads mask values that the blur's zeros beyond the mask edge have not darkened.
  const int px = rx + std::abs(s.dx), py = ry + std::abs(s.dy);
  const int w = r.width + 2 * px, h = r.height + 2 * py;
  // An inner shadow uses inverted alpha, so emptiness around the source is what casts it; an outer
  // one uses alpha itself, with nothing outside.
  const float outsideSource = s.inner ? 1.f : 0.f;  // the mask where the source is empty
  std::vector<float> mask(static_cast<std::size_t>(w) * h, outsideSource);
  for (int y = 0; y < r.height; ++y) {
    const std::uint32_t* row = source.row(r.y + y) + r.x;
    float* m = mask.data() + static_cast<std::size_t>(y + py) * w + px;
    for (int x = 0; x < r.width; ++x) {
      const float a = static_cast<float>(row[x] >> 24) / 255.f;
      m[x] = s.inner ? 1.f - a : a;
    }
  }
  blurPlanes(mask.data(), w, h, 1, s.blurX, s.blurY, s.quality);

  const int ox = dx - out.left, oy = dy - out.top;
  const IntRect area =
      IntRect{ox, oy, r.width + out.left + out.right, r.height + out.top + out.bottom}.intersect(dst.rect());
  if (area.empty()) return area;
  dst.markChanged(area);
  const float cr = static_cast<float>((s.color >> 16) & 0xFF), cg = static_cast<float>((s.color >> 8) & 0xFF),
              cb = static_cast<float>(s.color & 0xFF);
  // Strength multiplies the blurred mask before the clamp to 1, and alpha scales afterwards: mask
  // 0.25, strength 2 and alpha 0.8 give 0.4. However large strength is, the result cannot exceed
  // alpha.
  const float strength = static_cast<float>(std::clamp(s.strength, 0.0, 255.0));
  const float alpha = static_cast<float>(std::clamp(s.alpha, 0.0, 1.0));
  const float outside = s.inner ? 1.f : 0.f;
  const bool opaque = !dst.transparent();
  const bool keepsSource = !s.knockout && !s.hideObject;
  for (int ty = area.y; ty < area.y + area.height; ++ty) {
    std::uint32_t* drow = dst.row(ty);
    // Three coordinates for one pixel: wy is the row in the padded mask before the shift, my the
    // row the shifted shadow is read from, and sy the row in the source region. The x values below
    // work the same way.
    const int wy = ty - oy - out.top + py, my = wy - s.dy, sy = wy - py;
    const bool rowInSource = sy >= 0 && sy < r.height;
    const std::uint32_t* srow = rowInSource ? source.row(r.y + sy) + r.x : nullptr;
    const float* mrow = my >= 0 && my < h ? mask.data() + static_cast<std::size_t>(my) * w : nullptr;
    for (int tx = area.x; tx < area.x + area.width; ++tx) {
      const int wx = tx - ox - out.left + px, mx = wx - s.dx, sx = wx - px;
      const float mv = (!mrow || mx < 0 || mx >= w) ? outside : mrow[mx];
      const float m = std::clamp(mv * strength, 0.f, 1.f) * alpha;
      // Outside the source region the source counts as transparent, which leaves only the shadow
      // in the margins.
      const std::uint32_t p = srow && sx >= 0 && sx < r.width ? srow[sx] : 0u;
      // The shortcuts apply to transparent targets only; an opaque target also needs packPixel's
      // conversion to straight colour.
      if (!opaque) {
        // Most pixels of a glow are far from an edge: none of it there (the source, or
        // nothing), or inside an inner glow's empty parts. The values the sums below give.
        if (m == 0) {
          const std::uint32_t a = keepsSource ? p >> 24 : 0u;
          // Caps each channel at alpha just as packPixel does, so the shortcut stores the same
          // value as the full sum.
          auto ch = [&](int shift) { return std::min((p >> shift) & 0xFFu, a) << shift; };
          drow[tx] = a << 24 | ch(16) | ch(8) | ch(0);
          continue;
        }
        if (s.inner && (p >> 24) == 0) {
          drow[tx] = 0;
          continue;
        }
      }
      const float src[4] = {static_cast<float>(p >> 24), static_cast<float>((p >> 16) & 0xFF),
                            static_cast<float>((p >> 8) & 0xFF), static_cast<float>(p & 0xFF)};
      const float sa = src[kA] / 255.f;
      // The shadow colour premultiplied by its coverage m, in the same channel order as src.
      const float glow[4] = {255.f * m, cr * m, cg * m, cb * m};
      float d[4];
      for (int c = 0; c < 4; ++c) {
        float v;
        if (s.inner) {
          // The glow is confined to the source's alpha and replaces as much of the source as it
          // covers, so the alpha of the object stays the same unless the object is knocked out or
          // hidden.
          v = glow[c] * sa;
          if (!s.knockout && !s.hideObject) v += src[c] * (1 - m);
        } else if (s.knockout) {
          // Knockout is tested before hideObject, so with both set the area under the object is
          // still cut out. hideObject alone leaves the shadow whole beneath it.
          v = glow[c] * (1 - sa);
        } else if (s.hideObject) {
          v = glow[c];
        } else {
          // The source composited over the shadow: where the source is opaque, 1 - sa is 0 and
          // none of the shadow shows through.
          v = src[c] + glow[c] * (1 - sa);
        }
        d[c] = v;
      }
      drow[tx] = packPixel(d, opaque);
    }
  }
  return area;
}

Layer runBlur(const BitmapData& src, const IntRect& r, const BlurFilter& b, const Margins& m) {
  // The layer includes the margins the blur spreads into, so colour running past the region's edge
  // is kept. All four premultiplied channels are blurred alike, which keeps transparent pixels
  // from bleeding dark colour into edges.
  Layer l = readLayer(src, r, m);
  blurPlanes(l.px.data(), l.w, l.h, 4, b.blurX, b.blurY, b.quality);
  return l;
}

Layer runColorMatrix(const BitmapData& src, const IntRect& r, const ColorMatrixFilter& f) {
  Layer l = readLayer(src, r, {});
  const auto& m = f.matrix;
  for (std::size_t i = 0; i < l.px.size(); i += 4) {
    float* p = &l.px[i];
    double a = p[kA];
    // The matrix works on straight colour, so the premultiplication is undone first: red 64 at
    // alpha 128 becomes 127.5. A fully transparent pixel enters as zeros, though the offsets can
    // still make it visible.
    double s[4] = {0, 0, 0, a};  // straight r, g, b, a
    if (a > 0)
      for (int c = 0; c < 3; ++c) s[c] = p[kR + c] * 255.0 / a;
    double o[4];
    for (int row = 0; row < 4; ++row) {
      const double* k = &m[static_cast<std::size_t>(row) * 5];
      // Each row of five holds the weights for r, g, b and a, then an offset in 0..255 units.
      // Results are rounded and clamped before the new alpha is multiplied back in.
      o[row] =
          std::clamp(std::round(k[0] * s[0] + k[1] * s[1] + k[2] * s[2] + k[3] * s[3] + k[4]), 0.0, 255.0);
    }
    p[kA] = static_cast<float>(o[3]);
    for (int c = 0; c < 3; ++c) p[kR + c] = static_cast<float>(o[c] * o[3] / 255.0);
  }
  return l;
}

Layer runConvolution(const BitmapData& src, const IntRect& r, const ConvolutionFilter& f) {
  Layer in = readLayer(src, r, {});
  const int mx = std::max(0, f.matrixX), my = std::max(0, f.matrixY);
  // A kernel with no size or too few values leaves the picture unchanged. This must come before
  // the conversion to straight colour, because the caller writes the returned layer as
  // premultiplied.
  if (mx == 0 || my == 0 || f.matrix.size() < static_cast<std::size_t>(mx) * my) return in;
  if (f.preserveAlpha) {  // convolve straight colours
    for (std::size_t i = 0; i < in.px.size(); i += 4) {
      float a = in.px[i + kA];
      for (int c = 1; c < 4; ++c) in.px[i + c] = a > 0 ? in.px[i + c] * 255.f / a : 0.f;
    }
  }
  const float outA = static_cast<float>(std::clamp(f.alpha, 0.0, 1.0) * 255);
  float outside[4] = {outA, static_cast<float>((f.color >> 16) & 0xFF),
                      static_cast<float>((f.color >> 8) & 0xFF), static_cast<float>(f.color & 0xFF)};
  // The colour used beyond the edges must be in the same form as the layer: premultiplied here,
  // straight when alpha is preserved.
  if (!f.preserveAlpha)
    for (int c = 1; c < 4; ++c) outside[c] *= outA / 255.f;
  // A divisor of 0 counts as 1, which avoids dividing by zero.
  const double divisor = f.divisor == 0 ? 1 : f.divisor;
  // The kernel cell laid over the pixel being computed: the middle one for odd sizes, and the one
  // left of or above the middle for even sizes, so 4 gives 1.
  const int ax = (mx - 1) / 2, ay = (my - 1) / 2;

  // Results go to a second layer because neighbouring pixels still need the unfiltered values.
  Layer out(in.w, in.h);
  for (int y = 0; y < in.h; ++y) {
    for (int x = 0; x < in.w; ++x) {
      double sum[4] = {0, 0, 0, 0};
      for (int j = 0; j < my; ++j) {
        for (int i = 0; i < mx; ++i) {
          double k = f.matrix[static_cast<std::size_t>(j) * mx + i];
          if (k == 0) continue;
          int sx = x + i - ax, sy = y + j - ay;
          const float* p;
          if (sx >= 0 && sy >= 0 && sx < in.w && sy < in.h) {
            p = in.at(sx, sy);
          } else if (f.clamp) {
            // With clamp set, positions beyond the region repeat its nearest edge pixel. The edge
            // is that of the clipped source region, not of the whole bitmap.
            p = in.at(std::clamp(sx, 0, in.w - 1), std::clamp(sy, 0, in.h - 1));
          } else {
            p = outside;
          }
          for (int c = 0; c < 4; ++c) sum[c] += k * p[c];
        }
      }
      float* d = out.at(x, y);
      const float* self = in.at(x, y);
      for (int c = 0; c < 4; ++c)
        d[c] = static_cast<float>(std::clamp(std::round(sum[c] / divisor + f.bias), 0.0, 255.0));
      if (f.preserveAlpha) {
        // Discards the convolved alpha, takes the pixel's own one and premultiplies the straight
        // colours with it again.
        d[kA] = self[kA];
        for (int c = 1; c < 4; ++c) d[c] = d[c] * d[kA] / 255.f;
      }
    }
  }
  return out;
}

IntRect clipSource(const BitmapData& source, const IntRect& r) { return r.intersect(source.rect()); }

}  // namespace

IntRect generateFilterRect(const IntRect& sourceRect, const BitmapFilter& filter) {
  // Works for an empty rectangle too, which then yields just the filter's margins;
  // DisplayEffects::expandBounds uses this through generateFiltersRect.
  Margins m = marginsOf(filter);
  return {sourceRect.x - m.left, sourceRect.y - m.top, sourceRect.width + m.left + m.right,
          sourceRect.height + m.top + m.bottom};
}

IntRect generateFiltersRect(const IntRect& sourceRect, std::span<const BitmapFilter> filters) {
  IntRect r = sourceRect;
  // Each filter receives the grown output of the one before it, so the margins add up: two blurs
  // reaching 2 and 3 pixels grow each side by 5.
  for (const auto& f : filters) r = generateFilterRect(r, f);
  return r;
}

IntRect filtersReadRect(const IntRect& rect, std::span<const BitmapFilter> filters) {
  IntRect r = rect;
  for (const auto& f : filters) {
    Margins m = readMarginsOf(f);
    r = {r.x - m.left, r.y - m.top, r.width + m.left + m.right, r.height + m.top + m.bottom};
  }
  return r;
}

IntRect applyFilter(BitmapData& target, const BitmapData& source, const IntRect& sourceRect,
                    IntPoint destPoint, const BitmapFilter& filter) {
  // Clipping can move the region's origin, so the destination moves along with it: a sourceRect
  // starting at x = -5 and sent to 10 is clipped to 0 and lands at 15.
  IntRect r = clipSource(source, sourceRect);
  if (r.empty()) return {destPoint.x, destPoint.y, 0, 0};
  // Where the clipped region lands in the target.
  int dx = destPoint.x + (r.x - sourceRect.x), dy = destPoint.y + (r.y - sourceRect.y);
  Margins m = marginsOf(filter);
  // Glow and drop shadow write straight into the target; the other filters build a layer first.
  // The returned rectangle is the part of the target that was written, margins included.
  return std::visit(
      [&](const auto& f) -> IntRect {
        using F = std::decay_t<decltype(f)>;
        if constexpr (std::is_same_v<F, GlowFilter> || std::is_same_v<F, DropShadowFilter>) {
          return writeShadow(target, source, r, shadowOf(f), m, dx, dy);
        } else {
          Layer out = [&] {
            if constexpr (std::is_same_v<F, BlurFilter>)
              return runBlur(source, r, f, m);
            else if constexpr (std::is_same_v<F, ColorMatrixFilter>)
              return runColorMatrix(source, r, f);
            else
              return runConvolution(source, r, f);
          }();
          return writeLayer(target, out, 0, 0, out.w, out.h, dx - m.left, dy - m.top);
        }
      },
      filter);
}

FilteredImage applyFilters(const BitmapData& source, const IntRect& sourceRect,
                           std::span<const BitmapFilter> filters) {
  IntRect r = clipSource(source, sourceRect);
  if (filters.size() == 1) {  // straight from the source, without a copy of it
    IntRect g = generateFilterRect({0, 0, r.width, r.height}, filters[0]);
    // g.x and g.y are zero or negative, so negating them places the source inside the larger
    // bitmap. A blur reaching 2 pixels on a 10 by 10 region gives a 14 by 14 bitmap, the source at
    // (2, 2) and an offset of (-2, -2).
    FilteredImage img{BitmapData(g.width, g.height, true), {g.x, g.y}};
    applyFilter(img.bitmap, source, r, {-g.x, -g.y}, filters[0]);
    return img;
  }
  FilteredImage img{BitmapData(r.width, r.height, true), {0, 0}};
  // Starts the chain from a copy of the region; with an empty filter list that copy is the result,
  // at offset 0.
  for (int y = 0; y < r.height; ++y) std::copy_n(source.row(r.y + y) + r.x, r.width, img.bitmap.row(y));
  for (const auto& f : filters) {
    IntRect g = generateFilterRect(img.bitmap.rect(), f);
    BitmapData next(g.width, g.height, true);
    applyFilter(next, img.bitmap, img.bitmap.rect(), {-g.x, -g.y}, f);
    // Replaced only after the filter has finished reading the previous bitmap. The offsets add up,
    // so the final one is still relative to the top left of the clipped region.
    img.bitmap = std::move(next);
    img.offset.x += g.x;
    img.offset.y += g.y;
  }
  return img;
}

void paletteMap(BitmapData& target, const BitmapData& source, const IntRect& sourceRect, IntPoint destPoint,
                std::span<const std::uint32_t> red, std::span<const std::uint32_t> green,
                std::span<const std::uint32_t> blue, std::span<const std::uint32_t> alpha) {
  IntRect r = clipSource(source, sourceRect);
  if (r.empty()) return;
  int dx = destPoint.x + (r.x - sourceRect.x), dy = destPoint.y + (r.y - sourceRect.y);
  auto look = [](std::span<const std::uint32_t> table, std::uint32_t v, int shift) -> std::uint32_t {
    // An empty table leaves its channel as it is, while a value beyond a shorter table maps to 0.
    if (table.empty()) return v << shift;
    return v < table.size() ? table[v] : 0u;
  };
  // All results are collected before the first write, so target and source may be the same bitmap,
  // even with overlapping areas.
  std::vector<std::uint32_t> mapped(static_cast<std::size_t>(r.width) * r.height);
  for (int y = 0; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) {
      std::uint32_t p = source.getPixel32(r.x + x, r.y + y);
      // Table entries are whole 32-bit values that are added, so one channel's table can feed
      // another channel. Sums carry into the next higher channel and wrap at 32 bits.
      mapped[static_cast<std::size_t>(y) * r.width + x] = look(red, (p >> 16) & 0xFF, 16) +
                                                          look(green, (p >> 8) & 0xFF, 8) +
                                                          look(blue, p & 0xFF, 0) + look(alpha, p >> 24, 24);
    }
  }
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x)
      target.setPixel32(dx + x, dy + y, mapped[static_cast<std::size_t>(y) * r.width + x]);
}

namespace colorMatrix {

namespace {
// The weights add up to 1, so saturation leaves greys unchanged.
constexpr double kLumR = 0.3086, kLumG = 0.6094, kLumB = 0.0820;
}

// Takes the default matrix of ColorMatrixFilter; brightness builds on it by replacing only the
// three colour offsets.
Matrix identity() { return ColorMatrixFilter{}.matrix; }

Matrix scale(double r, double g, double b, double a) {
  return {r, 0, 0, 0, 0, 0, g, 0, 0, 0, 0, 0, b, 0, 0, 0, 0, 0, a, 0};
}

Matrix brightness(double amount) {
  // Maps -100..100 to an offset of -255..255, enough at either end to turn every colour black or
  // white.
  double o = std::clamp(amount, -100.0, 100.0) * 2.55;
  Matrix m = identity();
  m[4] = m[9] = m[14] = o;
  return m;
}

Matrix contrast(double amount) {
  double k = 1 + std::clamp(amount, -100.0, 100.0) / 100;
  // Keeps 128 fixed while other values move away from it or towards it: amount 50 gives k = 1.5
  // and o = -64, so 128 stays 128 and 200 becomes 236.
  double o = 128 * (1 - k);
  return {k, 0, 0, 0, o, 0, k, 0, 0, o, 0, 0, k, 0, o, 0, 0, 0, 1, 0};
}

Matrix saturation(double amount) {
  // s blends between grey at 0 and double saturation at 2, with 1 leaving colours as they are. At
  // s = 0 the three colour rows are equal, so r, g and b all get the same weighted sum.
  double s = 1 + std::clamp(amount, -100.0, 100.0) / 100;
  double ir = (1 - s) * kLumR, ig = (1 - s) * kLumG, ib = (1 - s) * kLumB;
  return {ir + s, ig, ib, 0, 0, ir, ig + s, ib, 0, 0, ir, ig, ib + s, 0, 0, 0, 0, 0, 1, 0};
}

Matrix greyscale() { return saturation(-100); }

// Builds one matrix that acts as first followed by second, so the order of the arguments matters.
// Unlike running two filters, nothing is rounded or clamped in between.
Matrix concat(const Matrix& first, const Matrix& second) {
  Matrix out{};
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 5; ++col) {
      // The offset column acts as if there were a fifth row 0 0 0 0 1: second's own offset is
      // added to first's offsets after they pass through second's weights.
      double v = col == 4 ? second[static_cast<std::size_t>(row) * 5 + 4] : 0;
      for (int k = 0; k < 4; ++k)
        v += second[static_cast<std::size_t>(row) * 5 + k] * first[static_cast<std::size_t>(k) * 5 + col];
      out[static_cast<std::size_t>(row) * 5 + col] = v;
    }
  }
  return out;
}

}  // namespace colorMatrix

}  // namespace qf::fx
