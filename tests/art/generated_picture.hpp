#pragma once
// Pictures the art generator wrote into the build's content tree, decoded as the client would.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/display/image_codec.hpp"
#include "support/support.hpp"

namespace qf::test {

inline BitmapDataPtr decodedPicture(const std::string& bytes) {
  return decodeImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// None when the generator made no such file.
inline BitmapDataPtr generatedPicture(const std::string& key) {
  const std::filesystem::path file = std::filesystem::path(QF_CONTENT_DIR) / key;
  if (!std::filesystem::is_regular_file(file)) return nullptr;
  return decodedPicture(readFile(file));
}

// Every pixel of a picture, row by row: two pictures that look alike compare equal.
inline std::vector<std::uint32_t> pixelsOf(const BitmapData& b) {
  std::vector<std::uint32_t> out;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) out.push_back(b.getPixel32(x, y));
  return out;
}

}  // namespace qf::test
