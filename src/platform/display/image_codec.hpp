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

// Refuse images larger than this many pixels (protects against hostile headers).
inline constexpr std::int64_t kMaxDecodedPixels = 64LL * 1024 * 1024;

}  // namespace qf
