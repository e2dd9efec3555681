#pragma once
// How the map's requests read a reply: success is `error` 0, and the error as a text.
#include <string>

#include "platform/core/value.hpp"

namespace qf::map_reply {

inline bool succeeded(const value::Json& reply) {
  return reply.is_object() && reply.contains("error") && value::looseEqualsZero(reply["error"]);
}

inline std::string errorText(const value::Json& reply) {
  if (!reply.is_object() || !reply.contains("error")) return "";
  const value::Json& e = reply["error"];
  return e.is_string() ? e.get<std::string>() : value::toText(e);
}

}  // namespace qf::map_reply
