/*
 * Turns UTF-8 bytes into code points and back, and maps letters to their capitals. Decoding walks
 * the bytes through readUtf8, encoding goes one code point at a time through appendUtf8, and the
 * string form of upperCase chains the two, so malformed input comes out of it as U+FFFD.
 */
#include "platform/text/utf8.hpp"

#include <algorithm>

#include "platform/core/utf8_read.hpp"

namespace qf::text {

std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  appendDecodedUtf8(out, s);
  return out;
}

void appendDecodedUtf8(std::u32string& out, std::string_view s) {
  // The loop has no increment of its own: readUtf8 has to move i forward even on a bad byte, or
  // this would never end.
  for (std::size_t i = 0; i < s.size();) out.push_back(readUtf8(s, i).value_or(U'\uFFFD'));
}

void appendUtf8(std::string& out, char32_t c) {
  // Surrogates and values above 0x10FFFF have no UTF-8 form; 0xD800 is written as EF BF BD.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // For example 0xE9 gives C3 A9: the top bits 3, then the low six bits 0x29.
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string encodeUtf8(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) appendUtf8(out, c);
  return out;
}

char32_t upperCase(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c < 0xB5) return c;
  if (c == 0xB5) return 0x39C;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  if (c == 0xFF) return 0x178;
  // Latin Extended-A: capital and small letters alternate.
  if (c >= 0x100 && c <= 0x137) return c & ~1u;
  // Capitals are the odd codes here, so 0x13A becomes 0x139.
  if (c >= 0x139 && c <= 0x148) return (c & 1u) ? c : c - 1;
  if (c >= 0x14A && c <= 0x177) return c & ~1u;
  if (c == 0x17A || c == 0x17C || c == 0x17E) return c - 1;
  if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 0x20;
  // Both small sigmas share one capital; subtracting 0x20 would give 0x3A2, which is no letter.
  if (c == 0x3C2) return 0x3A3;
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

std::string upperCase(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char32_t c : decodeUtf8(utf8)) appendUtf8(out, upperCase(c));
  return out;
}

}  // namespace qf::text
