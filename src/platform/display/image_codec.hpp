#pragma once
// PNG and JPEG decoding into bitmaps, PNG and JPEG encoding of bitmaps.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/display/bitmap_data.hpp"

namespace qf {

using Bytes = std::vector<std::uint8_t>;

// Each returns nullptr when the data is not a valid image of that kind (never throws).
BitmapDataPtr decodePng(std::span<const std::uint8_t> bytes);
BitmapDataPtr decodeJpeg(std::span<const std::uint8_t> bytes);
// Picks the decoder by the file signature.
BitmapDataPtr decodeImage(std::span<const std::uint8_t> bytes);

// 8-bit RGBA PNG (straight alpha). Empty on failure.
Bytes encodePng(const BitmapData& bitmap);
// Baseline JPEG at quality 1..100; alpha is dropped (colour channels are written
// un-premultiplied). Empty on failure.
Bytes encodeJpeg(const BitmapData& bitmap, int quality = 80);

// Pictures larger than these are refused before any pixel is decoded (a hostile header
// could ask for gigabytes). The game's largest picture is a 3232 x 5010 monster sheet
// (16.2 M pixels, 65 MB decoded) and its widest a 12600-pixel strip: 24 M pixels (96 MB)
// and 16384 a side leave room for both.
inline constexpr std::int64_t kMaxDecodedPixels = 24LL * 1024 * 1024;
inline constexpr std::int64_t kMaxDecodedSide = 16384;

}  // namespace qf
