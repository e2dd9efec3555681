#pragma once
// Vector compositing loops (chosen at run time for the machine's instruction set). Each gives
// byte for byte what blendSpanReference gives for its mode.
#include <cstdint>

namespace qf {

// Source over destination, the source scaled by a256/256 first (a256 in 0..256).
void overSpanVector(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint32_t a256);
// The multiply blend, the source scaled by a256/256 first.
void multiplySpanVector(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint32_t a256);

// Sets every pixel's alpha to 255 (opaque bitmaps stay opaque after a draw).
void opaqueSpanVector(std::uint32_t* p, int n);

}  // namespace qf
