#pragma once
// The one JSON reader and writer. Objects keep the order they came in.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/value.hpp"

namespace qf::json {

using Json = qf::value::Json;

struct DecodeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
struct EncodeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kMaxBodyBytes = 64u * 1024u * 1024u;
inline constexpr int kMaxDepth = 128;

// Parses a JSON text. Malformed text, a body over 64 MiB or nesting deeper than 128
// raise DecodeError naming the position of the fault.
Json decode(std::string_view text);
// Compact JSON text. Non-finite numbers raise EncodeError; numbers are written in
// their shortest form (2 not 2.0).
std::string encode(const Json& value);

}  // namespace qf::json
