/*
 * Decodes UTF-8 strictly: the lead byte fixes how many continuation bytes follow and the smallest
 * value that length may carry, and validation simply decodes to the end or to the first failure.
 */
#include "platform/core/utf8_read.hpp"

#include <algorithm>

namespace qf {

// i must be below s.size(): the lead byte is read without a check.
std::optional<char32_t> readUtf8(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  int extra = 0;
  char32_t cp = 0, minimum = 0;
  if (b < 0x80) {
    ++i;
    return b;
  } else if ((b & 0xE0) == 0xC0) {
    extra = 1, cp = b & 0x1F, minimum = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2, cp = b & 0x0F, minimum = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3, cp = b & 0x07, minimum = 0x10000;
  } else {
    ++i;
    return std::nullopt;
  }
  std::size_t j = i + 1;
  for (int k = 0; k < extra; ++k, ++j) {
    if (j >= s.size() || (static_cast<unsigned char>(s[j]) & 0xC0) != 0x80) {
      // Stops at the byte that broke the form, so the next call reads it as a lead: E2 41 gives
      // none, then 'A'.
      i = std::max(j, i + 1);
      return std::nullopt;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
  }
  i = j;
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  return cp;
}

bool isValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    if (!readUtf8(s, i)) return false;
  }
  return true;
}

}  // namespace qf
