#pragma once
// Procedural fills for bitmaps. Every result is fully determined by
// the seed and the parameters, so a picture made from a saved seed looks the same each load.
#include <cstdint>
#include <span>

#include "platform/display/bitmap_data.hpp"
#include "platform/fx/filters.hpp"

namespace qf::fx {

// Channel bits for the fills.
enum Channel : unsigned { kRed = 1, kGreen = 2, kBlue = 4, kAlpha = 8 };

struct PerlinOptions {
  double baseX = 64, baseY = 64;  // feature size of the first octave, in pixels
  int numOctaves = 1;             // each further octave halves the size and the weight
  std::int32_t randomSeed = 0;
  bool stitch = false;       // adjust frequencies so the bitmap tiles seamlessly
  bool fractalNoise = true;  // false: turbulence (sum of absolute values, sharp ridges)
  unsigned channels = kRed | kGreen | kBlue;
  bool grayScale = false;                  // one value for red, green and blue (alpha keeps its own)
  std::span<const IntPoint> offsets = {};  // per-octave scroll, in pixels
};

// Fills the whole bitmap. Unselected colour channels are 0; alpha is 255 unless selected.
void perlinNoise(BitmapData& bmp, const PerlinOptions& options);

// Uniform random values in [low, high] per selected channel, same rules for unselected ones.
void noise(BitmapData& bmp, std::int32_t randomSeed, unsigned low = 0, unsigned high = 255,
           unsigned channels = kRed | kGreen | kBlue, bool grayScale = false);

}  // namespace qf::fx
