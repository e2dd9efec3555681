#pragma once
// Each row of a bitmap as runs of clear, partly clear and opaque pixels, so drawing it can
// skip the clear runs and copy the opaque ones instead of blending every pixel.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/display/dirty_region.hpp"
#include "platform/display/geometry.hpp"

namespace qf {

class BitmapData;

// A stretch [x0, x1) of target row y.
struct RowSpan {
  int y, x0, x1;
};

// Calls f(y, x0, x1) for every row of area, or, given `only`, for the parts of its spans
// inside area (a drawing told that every other pixel is painted over later).
template <class F>
void forEachRowPart(const IntRect& area, const std::span<const RowSpan>* only, F&& f) {
  if (!only) {
    for (int y = area.y; y < area.y + area.height; ++y) f(y, area.x, area.x + area.width);
    return;
  }
  for (const RowSpan& s : *only) {
    if (s.y < area.y || s.y >= area.y + area.height) continue;
    const int a = s.x0 > area.x ? s.x0 : area.x, b = s.x1 < area.x + area.width ? s.x1 : area.x + area.width;
    if (a < b) f(s.y, a, b);
  }
}

class PixelRuns {
 public:
  enum Kind : std::uint8_t { Clear, Mixed, Opaque };
  // Clear and opaque stretches shorter than this stay in the mixed runs around them: blending
  // them gives the same bytes, and short runs cost more than they save.
  static constexpr int kMinRun = 8;

  explicit PixelRuns(const BitmapData& b);
  // Calls f(x0, x1, kind) for the runs of row y that meet [x0, x1), cut to it.
  template <class F>
  void forEach(int y, int x0, int x1, F&& f) const;
  // Runs over all rows (a bitmap with many short runs is drawn without them).
  std::size_t count() const { return ends_.size(); }

 private:
  std::vector<std::uint32_t> rowStart_;  // first run of each row, height + 1 entries
  std::vector<std::uint32_t> ends_;      // where each run ends (exclusive)
  std::vector<Kind> kinds_;
};

template <class F>
void PixelRuns::forEach(int y, int x0, int x1, F&& f) const {
  std::uint32_t i = rowStart_[static_cast<std::size_t>(y)], end = rowStart_[static_cast<std::size_t>(y) + 1];
  // The first run that ends after x0: rows hold a few runs, so a scan beats a search, and
  // a draw from the row's start (the usual case) needs neither.
  std::uint32_t lo = i;
  if (x0 > 0) {
    std::uint32_t hi = end;
    if (hi - lo > 8) {
      while (lo < hi) {
        std::uint32_t mid = (lo + hi) / 2;
        if (ends_[mid] <= static_cast<std::uint32_t>(x0))
          lo = mid + 1;
        else
          hi = mid;
      }
    } else {
      while (lo < hi && ends_[lo] <= static_cast<std::uint32_t>(x0)) ++lo;
    }
  }
  int start = lo == i ? 0 : static_cast<int>(ends_[lo - 1]);
  for (std::uint32_t k = lo; k < end && start < x1; ++k) {
    int e = static_cast<int>(ends_[k]);
    int a = start < x0 ? x0 : start, b = e > x1 ? x1 : e;
    if (a < b) f(a, b, kinds_[k]);
    start = e;
  }
}

// Blends n pixels of src's row sy from sx onto dst, as blendSpan would, through src's runs
// (src.drawingRuns(), or null): clear runs are skipped (every mode but the alpha blend leaves
// the destination alone under a clear pixel), opaque runs copied when nothing scales them.
void blendBitmapRow(std::uint32_t* dst, const BitmapData& src, const PixelRuns* runs, int sx, int sy, int n,
                    BlendMode mode, int alpha256 = 256);
// As blendBitmapRow for a picture shown at half size: the n pixels take src's row sy at sx,
// sx + 2, sx + 4, ... (of each pair of pixels the first, as nearest sampling at half scale
// picks it).
void blendBitmapRowHalf(std::uint32_t* dst, const BitmapData& src, const PixelRuns* runs, int sx, int sy,
                        int n, BlendMode mode, int alpha256 = 256);
// dst[i] = src[2 * i] for i < n.
void everyOtherPixel(std::uint32_t* dst, const std::uint32_t* src, int n);

}  // namespace qf
