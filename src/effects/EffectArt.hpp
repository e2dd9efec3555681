#pragma once
// The effect pictures, drawn from code at first use and shared: five splat frames, the scorch,
// the burn sheet, the gore bit, three debris frames and the smoke sheet.
#include "platform/display/bitmap_data.hpp"

namespace qf::effect_art {

// A splat frame is drawn around its own origin: its centre is the bitmap's centre.
constexpr int kSplatSide = 48;
constexpr int kSplatFrames = 5;
ConstBitmapDataPtr splat(int frame);  // 1..5; null otherwise
ConstBitmapDataPtr scorch(int kind);  // kind 0 (200 by 100); null otherwise
// Burn marks of 80 by 40 side by side in one row.
constexpr int kBurnW = 80, kBurnH = 40, kBurnCount = 3;
ConstBitmapDataPtr burns();
ConstBitmapDataPtr giblet();           // the gore blob, centred on its origin
ConstBitmapDataPtr debris(int frame);  // 1..3, centred on their origin
// 100 cells of 30 by 30, cell i holding a puff of side 5 + i/4 at its centre.
ConstBitmapDataPtr smokeSheet();

}  // namespace qf::effect_art
