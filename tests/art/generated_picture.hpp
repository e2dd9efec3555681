#pragma once
// Pictures the art generator wrote into the build's content tree, decoded as the client would.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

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

}  // namespace qf::test
