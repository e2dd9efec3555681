/*
 * Splits bitmap rows into runs by opacity and draws rows through them, at full or half size. The
 * constructor scans the pixels once into flat arrays; the two row functions then walk one row's
 * runs and skip, copy or blend each. Without runs, or in Alpha mode, they blend the whole row.
 */
#include "platform/display/pixel_runs.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/display/bitmap_data.hpp"
#include "platform/display/render.hpp"

namespace qf {

namespace {
// Clear means the whole word is zero; a pixel with zero alpha but colour bits left counts as
// Mixed.
PixelRuns::Kind kindOf(std::uint32_t p) {
  if (p == 0) return PixelRuns::Clear;
  return (p >> 24) == 0xFF ? PixelRuns::Opaque : PixelRuns::Mixed;
}
}  // namespace

PixelRuns::PixelRuns(const BitmapData& b) {
  rowStart_.reserve(static_cast<std::size_t>(b.height()) + 1);
  for (int y = 0; y < b.height(); ++y) {
    rowStart_.push_back(static_cast<std::uint32_t>(ends_.size()));
    const std::uint32_t* row = b.row(y);
    const int w = b.width();
    auto push = [&](int end, Kind k) {
      // Neighbouring runs of one kind join.
      if (ends_.size() > rowStart_.back() && kinds_.back() == k)
        ends_.back() = static_cast<std::uint32_t>(end);
      else
        ends_.push_back(static_cast<std::uint32_t>(end)), kinds_.push_back(k);
    };
    for (int x = 0; x < w;) {
      Kind k = kindOf(row[x]);
      int e = x + 1;
      while (e < w && kindOf(row[e]) == k) ++e;
      // A short run is stored as Mixed and so joins a mixed neighbour: 3 clear, 2 mixed and 15
      // opaque pixels become Mixed to 5 and Opaque to 20.
      push(e, (k != Mixed && e - x < kMinRun) ? Mixed : k);
      x = e;
    }
  }
  // The closing entry lets forEach read the last row's end as it does any other row's.
  rowStart_.push_back(static_cast<std::uint32_t>(ends_.size()));
}

void blendBitmapRow(std::uint32_t* dst, const BitmapData& src, const PixelRuns* runs, int sx, int sy, int n,
                    BlendMode mode, int alpha256) {
  const std::uint32_t* s = src.row(sy);
  if (!runs || mode == BlendMode::Alpha) {
    blendSpan(dst, s + sx, n, mode, alpha256);
    return;
  }
  // A copy equals the blend only for these modes at full strength; otherwise opaque runs are
  // blended too.
  const bool copyOpaque = (mode == BlendMode::Normal || mode == BlendMode::Layer) && alpha256 >= 256;
  runs->forEach(sy, sx, sx + n, [&](int a, int b, PixelRuns::Kind k) {
    if (k == PixelRuns::Clear) return;
    // Runs come in source columns, while dst already points at the pixel for column sx.
    std::uint32_t* d = dst + (a - sx);
    if (k == PixelRuns::Opaque && copyOpaque)
      std::memcpy(d, s + a, sizeof(std::uint32_t) * static_cast<std::size_t>(b - a));
    else
      blendSpan(d, s + a, b - a, mode, alpha256);
  });
}

namespace {
// The gathered pixels of one part of a row (a leaf of the drawing, never nested).
thread_local std::vector<std::uint32_t> halfRow;

void blendEveryOther(std::uint32_t* dst, const std::uint32_t* src, int n, BlendMode mode, int alpha256) {
  if (halfRow.size() < static_cast<std::size_t>(n)) halfRow.resize(static_cast<std::size_t>(n));
  everyOtherPixel(halfRow.data(), src, n);
  blendSpan(dst, halfRow.data(), n, mode, alpha256);
}
}  // namespace

void blendBitmapRowHalf(std::uint32_t* dst, const BitmapData& src, const PixelRuns* runs, int sx, int sy,
                        int n, BlendMode mode, int alpha256) {
  if (n <= 0) return;
  const std::uint32_t* s = src.row(sy) + sx;
  if (!runs || mode == BlendMode::Alpha) {
    blendEveryOther(dst, s, n, mode, alpha256);
    return;
  }
  const bool copyOpaque = (mode == BlendMode::Normal || mode == BlendMode::Layer) && alpha256 >= 256;
  // Pixel i of dst samples source column sx + 2i; a run [a, b) holds the i from
  // ceil((a - sx) / 2) up to ceil((b - sx) / 2).
  runs->forEach(sy, sx, sx + 2 * n - 1, [&](int a, int b, PixelRuns::Kind k) {
    if (k == PixelRuns::Clear) return;
    // With sx = 4, the run [7, 12) gives i0 = 2 and i1 = 4, that is columns 8 and 10. A run of one
    // unsampled column gives i0 == i1.
    const int i0 = (a - sx + 1) / 2, i1 = std::min(n, (b - sx + 1) / 2);
    if (i0 >= i1) return;
    if (k == PixelRuns::Opaque && copyOpaque)
      everyOtherPixel(dst + i0, s + 2 * i0, i1 - i0);
    else
      blendEveryOther(dst + i0, s + 2 * i0, i1 - i0, mode, alpha256);
  });
}

}  // namespace qf
