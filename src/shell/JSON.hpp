#pragma once
// The game's one JSON reader and writer: replies, structured form values and what the
// hosting page passes in.
#include <string>
#include <string_view>

#include "platform/core/json.hpp"

namespace qf {

class JSON {
 public:
  JSON() = delete;
  using Json = qf::json::Json;

  // Malformed text raises qf::json::DecodeError naming the position of the fault.
  static Json decode(std::string_view text) { return qf::json::decode(text); }
  // Compact text; a number that is not finite raises qf::json::EncodeError.
  static std::string encode(const Json& value) { return qf::json::encode(value); }
};

}  // namespace qf
