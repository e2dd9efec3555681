#pragma once
// Bitmap filters of the 2D runtime: blur, glow, drop shadow, colour matrix and convolution,
// applied from a source region into a target bitmap, plus palette mapping.
// Blurs run on premultiplied pixels (so transparent neighbours do not darken edges); the
// colour matrix and palette map work on straight colours, as their tables are written for.
#include <array>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "platform/display/bitmap_data.hpp"

namespace qf::fx {

struct IntPoint {
  int x = 0, y = 0;
};

// Box blur of blurX by blurY pixels, repeated `quality` times (1 low, 2 medium, 3 high).
struct BlurFilter {
  double blurX = 4, blurY = 4;
  int quality = 1;
};

// A blurred copy of the source's alpha in one colour, outside the shape (or inside it when
// inner). knockout leaves only the glow.
struct GlowFilter {
  std::uint32_t color = 0xFF0000;  // RGB
  double alpha = 1;
  double blurX = 6, blurY = 6;
  double strength = 2;
  int quality = 1;
  bool inner = false;
  bool knockout = false;
};

// A glow moved by `distance` pixels along `angle` degrees (0 is right, 90 down).
// hideObject draws the shadow alone (uncut, unlike knockout).
struct DropShadowFilter {
  double distance = 4, angle = 45;
  std::uint32_t color = 0x000000;  // RGB
  double alpha = 1;
  double blurX = 4, blurY = 4;
  double strength = 1;
  int quality = 1;
  bool inner = false;
  bool knockout = false;
  bool hideObject = false;
};

// Rows for red, green, blue and alpha; each row is (r, g, b, a, offset) with offsets in 0..255.
struct ColorMatrixFilter {
  std::array<double, 20> matrix = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
};

// matrixX by matrixY kernel, row-major, anchored at ((matrixX - 1) / 2, (matrixY - 1) / 2).
// Each channel becomes sum / divisor + bias. preserveAlpha keeps alpha and convolves the
// straight colours; otherwise all four premultiplied channels are convolved. Pixels beyond the
// source region repeat the nearest edge pixel when clamp, else read as `color` at `alpha`.
struct ConvolutionFilter {
  int matrixX = 0, matrixY = 0;
  std::vector<double> matrix;
  double divisor = 1;  // 0 is taken as 1
  double bias = 0;
  bool preserveAlpha = true;
  bool clamp = true;
  std::uint32_t color = 0;  // RGB
  double alpha = 0;
};

using BitmapFilter =
    std::variant<BlurFilter, GlowFilter, DropShadowFilter, ColorMatrixFilter, ConvolutionFilter>;

// The region a filter of `source` region writes to, in source coordinates.
IntRect generateFilterRect(const IntRect& sourceRect, const BitmapFilter& filter);

// Filters `sourceRect` of `source` and writes the result into `target` so that the source
// region's corner lands at destPoint; the filter's growth (generateFilterRect) is written too.
// Pixels of `target` outside that area are untouched. source and target may be the same bitmap.
// Returns the written rectangle in target coordinates.
IntRect applyFilter(BitmapData& target, const BitmapData& source, const IntRect& sourceRect,
                    IntPoint destPoint, const BitmapFilter& filter);

// Applies several filters in order (the way a display object's filter list is drawn) and
// returns the result with its offset from the source region's corner (negative when it grew).
struct FilteredImage {
  BitmapData bitmap;
  IntPoint offset;
};
FilteredImage applyFilters(const BitmapData& source, const IntRect& sourceRect,
                           std::span<const BitmapFilter> filters);
IntRect generateFiltersRect(const IntRect& sourceRect, std::span<const BitmapFilter> filters);
// The source region that the filters' result over `rect` is made from: `rect` grown by how far
// each filter reads (its blur even when inner, its offset, its kernel).
IntRect filtersReadRect(const IntRect& rect, std::span<const BitmapFilter> filters);

// Each straight channel of the source indexes its table; the four looked-up values are added
// (with 32-bit wrap) into the result ARGB. An empty table copies that channel unchanged; a
// table shorter than 256 gives 0 past its end.
void paletteMap(BitmapData& target, const BitmapData& source, const IntRect& sourceRect, IntPoint destPoint,
                std::span<const std::uint32_t> red, std::span<const std::uint32_t> green,
                std::span<const std::uint32_t> blue, std::span<const std::uint32_t> alpha);

// Ready-made colour matrices; amounts run from -100 to 100 (0 changes nothing).
namespace colorMatrix {
using Matrix = std::array<double, 20>;
Matrix identity();
// Straight multiply of each channel (alpha too); offsets zero.
Matrix scale(double r, double g, double b, double a = 1);
// Adds amount * 2.55 to red, green and blue.
Matrix brightness(double amount);
// Stretches colours around mid-grey: factor 1 + amount / 100 (so -100 gives flat grey).
Matrix contrast(double amount);
// Mixes toward luminance grey: factor 1 + amount / 100 (so -100 gives grey, 100 doubles).
Matrix saturation(double amount);
Matrix greyscale();
// The matrix that applies `first` and then `second`.
Matrix concat(const Matrix& first, const Matrix& second);
}  // namespace colorMatrix

}  // namespace qf::fx
