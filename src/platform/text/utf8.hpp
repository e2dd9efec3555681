#pragma once
// UTF-8 <-> code points for the text layer. Malformed bytes become U+FFFD so outside text
// can never break layout or be cut into invalid sequences.
#include <string>
#include <string_view>

namespace qf::text {

std::u32string decodeUtf8(std::string_view s);
// Appends the code points of s to out.
void appendDecodedUtf8(std::u32string& out, std::string_view s);
std::string encodeUtf8(std::u32string_view s);
void appendUtf8(std::string& out, char32_t c);
// Capitals of the Latin, Greek and Cyrillic letters that have a one-letter capital; every
// other character stays as it is.
char32_t upperCase(char32_t c);
std::string upperCase(std::string_view utf8);

}  // namespace qf::text
