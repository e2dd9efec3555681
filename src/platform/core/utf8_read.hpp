#pragma once
// Strict UTF-8, one code point at a time: the text layer shows malformed bytes as U+FFFD,
// the settings refuse them.
#include <cstddef>
#include <optional>
#include <string_view>

namespace qf {

// The code point that starts at s[i], moving i past it. None for a malformed form (a stray
// continuation byte, a form cut short, an overlong form, a surrogate, past U+10FFFF); i then
// moves past the bytes read so far, at least one.
std::optional<char32_t> readUtf8(std::string_view s, std::size_t& i);
bool isValidUtf8(std::string_view s);

}  // namespace qf
