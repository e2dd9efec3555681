#pragma once
// The chat wire format shared by the client library and the devserver's chat service (see
// FORMAT.md beside this file): frames of a 4-byte big-endian length and a JSON object, and the
// typed key and value objects that requests and responses carry as parameters.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/json.hpp"

namespace qf::chat::wire {

using Json = qf::json::Json;

// Longest JSON text one frame may carry.
inline constexpr std::size_t kMaxFrameBytes = 64u * 1024u;

// The type tags of a typed value.
inline constexpr const char* kUtf = "utf";
inline constexpr const char* kLong = "long";
inline constexpr const char* kBool = "bool";
inline constexpr const char* kArray = "array";
inline constexpr const char* kObject = "object";

// One typed value in its wire form, {"t": tag, "v": value}; a long travels as decimal text so
// no JSON reader rounds it.
Json utfValue(const std::string& text);
Json longValue(std::int64_t number);
Json boolValue(bool flag);
Json arrayValue(const std::vector<Json>& typedElements);

// A typed key and value object: names in the order they were put, each holding one typed
// value. Readers give none when the name is missing or holds another type.
class Params {
 public:
  Params() = default;

  Params& putUtf(const std::string& name, const std::string& text);
  Params& putLong(const std::string& name, std::int64_t number);
  Params& putBool(const std::string& name, bool flag);
  Params& putArray(const std::string& name, const std::vector<Json>& typedElements);
  Params& putObject(const std::string& name, const Params& object);
  // Puts every value of the other object, in its order.
  Params& merge(const Params& other);

  bool contains(const std::string& name) const;
  // The type tag under the name, or none.
  std::optional<std::string> typeOf(const std::string& name) const;
  std::optional<std::string> getUtf(const std::string& name) const;
  std::optional<std::int64_t> getLong(const std::string& name) const;
  std::optional<bool> getBool(const std::string& name) const;
  // The typed elements of an array.
  std::optional<std::vector<Json>> getArray(const std::string& name) const;
  std::optional<Params> getObject(const std::string& name) const;

  const Json& wire() const { return wire_; }
  // Checks every value's tag and form (recursively); none for anything malformed.
  static std::optional<Params> fromWire(const Json& wire);

  bool operator==(const Params&) const = default;

 private:
  const Json* typed(const std::string& name, const char* tag) const;
  Json wire_ = Json::object();
};

// The text of a typed UTF value, or none for any other value.
std::optional<std::string> utfOf(const Json& typedValue);
// The object of a typed object value, or none.
std::optional<Params> objectOf(const Json& typedValue);
// Whether a typed value is well formed.
bool validTyped(const Json& typedValue);

// The login password both sides compute: the MD5 of salt, name and the decimal digits of
// n × (n mod modulus), n in [0, 9,999,999) and modulus > 0.
std::string loginDigest(const std::string& salt, const std::string& name, std::int64_t n, std::int64_t modulus);

// One frame's bytes: the length prefix and the compact JSON text of the object. Throws
// std::length_error when the text is longer than a frame may be.
std::string encodeFrame(const Json& object);

// Cuts a byte stream into frames. A frame is handed out only when it has arrived whole; a
// length over the limit or a text that is not a JSON object with a text "k" is a fault, after
// which the reader hands out nothing more.
class FrameReader {
 public:
  enum class Status { Frame, NeedMore, Fault };
  struct Result {
    Status status = Status::NeedMore;
    Json frame;
    std::string fault;  // why, for Fault
  };
  void feed(std::string_view bytes);
  Result next();
  bool faulted() const { return faulted_; }

 private:
  std::string buffer_;
  std::size_t start_ = 0;
  bool faulted_ = false;
  std::string fault_;
};

}  // namespace qf::chat::wire
